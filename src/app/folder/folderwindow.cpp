/*
 * Puts one folder into an MDI child window: it owns the core folder and the list view on it, and
 * answers the calls that both make back to their host. The constructor leaves the folder marked as
 * not set up; openFile() reads a file into it, and finishSetUp() restores the desktop and then
 * opens the window for closing and drops. Changes of rows and selection lead to refreshState(),
 * which renews title, count and move buttons and then tells the host. Destruction follows a fixed
 * order, because the list refers to the folder and the folder works in the scratch directory.
 */
#include "app/folder/folderwindow.h"

#include "app/editors/idocumenthost.h"
#include "app/editors/topiceditor.h"
#include "app/editors/topiceditoropener.h"
#include "app/editors/topiclistview.h"
#include "app/search/foldersearchcommands.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/desktoprestorer.h"
#include "core/folder/topiccopy.h"
#include "core/settings/preferences.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"
#include "resources/commandids.h"

#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace topicraft::app {

namespace {

QString controlName(int id) {
    return QString::number(id);
}

std::int16_t word16(int v) {
    // Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536. The
    // lower end is -32767, not -32768.
    return static_cast<std::int16_t>(std::clamp(v, -32767, 32767));
}

} // namespace

FolderWindow::FolderWindow(IDocumentHost& host, Registries& registries,
                           folder::ScratchDirectory scratch)
    : QzMDIChild(ChildKind::FolderWindow, host), m_registries(registries),
      m_scratch(std::move(scratch)) {
    // Built in the body from m_scratch, since the `scratch` argument has already been moved from.
    m_folder = std::make_unique<folder::Folder>(
        m_scratch.path(), folder::Folder::NewFolderDefaults(host.preferences().newFolderHeader));
    // Host, prompts and registries are connected before buildWidgets() hands the folder to the
    // list.
    m_folder->setHost(this);
    m_folder->setPrompts(&host.prompts());
    m_folder->setEditorRegistry(&m_registries.editors);
    m_folder->setFolderRegistry(&m_registries.folders);
    m_folder->setDesktopFile(&m_desktop);
    // Until set-up is over the window may not close.
    m_folder->setSetUp(false);
    buildWidgets();
    // Needs the count label and the buttons, so it has to follow buildWidgets().
    refreshState();
}

// Takes things down by hand because the default order does not fit: Qt deletes child widgets in
// the base destructor, after the members, so the list would outlive the folder it refers to.
FolderWindow::~FolderWindow() {
    // Editors still open (a window closed without questions) let go of their
    // topics before the folder goes.
    for (folder::ITopicEditor* editor : m_folder->editors())
        editor->close();
    m_search.reset();
    // The list refers to the folder's rows: it goes first, then the folder
    // clears its working copies, then the scratch directory.
    delete m_list;
    m_list = nullptr;
    m_folder.reset();
}

void FolderWindow::buildWidgets() {
    auto* body = new QWidget(this);
    body->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right clicks beside the list arrive here and ask for the folder's menu; those on the list
    // come through contextMenuRequested with its own flag.
    connect(body, &QWidget::customContextMenuRequested, this,
            [this, body](const QPoint& p) { showContextMenu(false, body->mapToGlobal(p)); });

    m_count = new QLabel(body);
    m_count->setObjectName(controlName(kCountLabel));

    m_list = new TopicListView(*m_folder, *this, body);
    m_list->setObjectName(controlName(kList));
    // The drag code measures against this window: it autoscrolls only inside it and ignores drops
    // on its other parts.
    m_list->setFolderWindow(this);
    connect(m_list, &TopicListView::openRequested, this, &FolderWindow::openRequested);
    connect(m_list, &TopicListView::contextMenuRequested, this,
            [this](QPoint globalPos, bool fromList) { showContextMenu(fromList, globalPos); });
    connect(m_list, &TopicListView::topicsDroppedHere, this, &FolderWindow::topicsDropped);
    // Every change of the rows or the selection brings the count, the
    // buttons and the tool bar up to date.
    QAbstractItemModel* rows = m_list->model();
    auto refresh = [this] { refreshState(); };
    connect(rows, &QAbstractItemModel::rowsInserted, this, refresh);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, refresh);
    connect(rows, &QAbstractItemModel::rowsMoved, this, refresh);
    connect(rows, &QAbstractItemModel::modelReset, this, refresh);
    // Selection changes come from the view's selection model, not from the row model, so they need
    // a connection of their own.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, refresh);

    auto* buttons = new QVBoxLayout;
    // Command 0 marks the help button, whose click shows a message instead of running a command.
    const struct {
        int id;
        int label;
        int command;
    } moves[] = {
        {kTopButton, msg::MoveToTopButton, cmd::MoveTopicsToTop},
        {kUpButton, msg::MoveUpButton, cmd::MoveTopicsUp},
        {kDownButton, msg::MoveDownButton, cmd::MoveTopicsDown},
        {kBottomButton, msg::MoveToBottomButton, cmd::MoveTopicsToBottom},
        {kMoveHelpButton, msg::MoveButtonsHelpButton, 0},
    };
    for (const auto& m : moves) {
        auto* b = new QPushButton(qtext(m.label), body);
        b->setObjectName(controlName(m.id));
        // A click leaves the keyboard focus where it is, so the list keeps it while topics are
        // moved.
        b->setFocusPolicy(Qt::NoFocus);
        // Copied by value, because the click comes long after the local `moves` table is gone.
        const int command = m.command;
        connect(b, &QPushButton::clicked, this, [this, command] {
            // Clicks during a long operation are dropped, not kept for later.
            if (messages().longOperation())
                return;
            if (command == 0) {
                messages().information(MessageService::programName(), msg::MoveButtonsHelp);
                return;
            }
            runCommand(command);
            m_list->setFocus();
        });
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(m_count, 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0);
    grid->addLayout(buttons, 1, 1);
    // The list's row and column take all the extra space, so the label and the buttons keep their
    // size when the window grows.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    setWidget(body);
    // Focus given to the window goes on to the list.
    setFocusProxy(m_list);
}

bool FolderWindow::openFile(const std::filesystem::path& file) {
    // The list hears one reset around the whole read; nothing is painted
    // before the last topic is in.
    m_list->setUpdatesEnabled(false);
    const bool ok = m_folder->open(file);
    m_list->setUpdatesEnabled(true);
    // Runs after a failed read too, so that title and count show whatever the folder now holds.
    refreshState();
    return ok;
}

void FolderWindow::openNamedTopic(const std::string& topic) {
    // The name comes from outside (a command line, a jump) in UTF-8.
    std::string name;
    // The open command works on the selection, so the topic is selected first. A name that cannot
    // be converted or is not in the folder opens nothing.
    if (ansi::fromUtf8(topic, name) && selectTopic(name))
        runCommand(cmd::OpenSelectedTopics);
}

void FolderWindow::finishSetUp() {
    m_list->applyListFont();
    m_list->setHorizontalScrolling(
        m_folder->header().word(folder::FolderHeader::HorizontalScrolling) != 0);
    // A selection that is already there is kept; otherwise the first topic is selected, provided
    // there is one.
    if (m_folder->list().count() > 0 && m_folder->list().selectedCount() == 0)
        m_folder->list().selectOnly(0);
    if (!m_folder->untitled())
        folder::DesktopRestorer::restore(
            *m_folder,
            {.applicationKeepsDesktops = recordAllDesktops(),
             .noRestoreFolder = host().programSettings().readFlag(settings::kNoRestoreFolder)});
    // Set only after the desktop is restored, so the window cannot be closed while its topics are
    // still being opened.
    m_folder->setSetUp(true);
    // From now on files dropped from the desktop are taken.
    setAcceptDrops(true);
    refreshState();
    // The pending name is emptied before the topic opens, so it cannot be opened a second time.
    if (!m_pendingTopic.empty())
        openNamedTopic(std::exchange(m_pendingTopic, {}));
}

QAbstractButton* FolderWindow::button(int id) const {
    // Found by object name, the id in decimal digits as set in buildWidgets(); null if there is no
    // such button.
    return findChild<QAbstractButton*>(controlName(id));
}

// The first that applies wins: the untitled name, the title from the header, then the file, with
// or without its path as the preferences say.
QString FolderWindow::titleText() const {
    if (m_folder->untitled())
        return qtext(msg::UntitledName);
    const std::string title = m_folder->header().title();
    if (!title.empty())
        return qtext(ansi::toUtf8(title));
    const std::filesystem::path& path = m_folder->path();
    return qtext(host().preferences().general.noPathInTitles ? path.filename().string()
                                                             : path.string());
}

std::filesystem::path FolderWindow::documentPath() const {
    return m_folder->untitled() ? std::filesystem::path() : m_folder->path();
}

bool FolderWindow::canClose() {
    return m_folder->canClose();
}

bool FolderWindow::hasUnsavedChanges() const {
    return m_folder->modified();
}

void FolderWindow::refreshState() {
    setWindowTitle(titleText());
    m_count->setText(
        qtext(formatText(StringTable::text(msg::TopicListLabel), m_folder->list().count())));
    const struct {
        int button;
        int command;
    } moves[] = {{kTopButton, cmd::MoveTopicsToTop},
                 {kUpButton, cmd::MoveTopicsUp},
                 {kDownButton, cmd::MoveTopicsDown},
                 {kBottomButton, cmd::MoveTopicsToBottom}};
    // A command without a state counts as disabled, and a button that is not found is skipped.
    for (const auto& m : moves)
        if (QAbstractButton* b = button(m.button))
            b->setEnabled(commandState(m.command).value_or(CommandState::on(false)).enabled);
    // Comes last, when the window's own title, count and buttons are already up to date.
    host().commandStatesChanged();
}

bool FolderWindow::selectTopic(std::string_view topic) {
    folder::QzAssociation* entry = m_folder->index().find(topic);
    if (!entry)
        return false;
    // Looks for the entry's own key by address, not for the text passed in. A topic that is in the
    // index but has no row gives false.
    const int row = m_folder->list().rowOf(&entry->key());
    if (row < 0)
        return false;
    m_list->selectOnlyAtTop(row);
    return true;
}

std::string_view FolderWindow::contextMenuFor(bool onList) const {
    // An empty name means no menu at all: during a long operation, or when the list has no topics.
    if (messages().longOperation() || m_folder->list().count() == 0)
        return {};
    return onList ? std::string_view("TOPICPOPUP") : std::string_view("FOLDERPOPUP");
}

void FolderWindow::showContextMenu(bool onList, const QPoint& globalPos) {
    const std::string_view name = contextMenuFor(onList);
    if (name.empty())
        return;
    bringToFront();
    // The row under the pointer is known only while the host shows the menu; before and after, and
    // for a click that hits no row, it is -1.
    m_contextRow =
        onList ? m_list->indexAt(m_list->viewport()->mapFromGlobal(globalPos)).row() : -1;
    host().showContextMenu(name, globalPos);
    m_contextRow = -1;
}

bool FolderWindow::editorOpen(const folder::QzAssociation& topic) const {
    // The cast is there because editorOf() takes a non-const window.
    return TopicEditorOpener::editorOf(const_cast<FolderWindow&>(*this), topic) != nullptr;
}

bool FolderWindow::opensAtLastPosition() const {
    return m_folder->header().word(folder::FolderHeader::OpenAtLastPosition) != 0;
}

bool FolderWindow::noConfirmReorder() const {
    return host().preferences().general.noConfirmReorder;
}

void FolderWindow::topicsDropped(const TopicDrop& drop) {
    if (!drop.source)
        return;
    folder::Folder& source = drop.source->folder();
    // A folder cannot be dropped on itself; reordering within one list is handled by the list
    // view.
    if (&source == m_folder.get())
        return;
    // The target comes forward while its topics arrive (its questions are
    // about it); the window that was active before is active again after.
    QMdiArea* area = mdiArea();
    // Read before bringToFront(), which would make this window the active one. QPointer turns null
    // if that window is destroyed while the topics arrive.
    QPointer<QMdiSubWindow> before = area ? area->activeSubWindow() : nullptr;
    bringToFront();
    // A link goes before a move: with both flags set the topics are linked, and the move flag is
    // not looked at.
    if (drop.link)
        folder::linkDroppedTopics(*m_folder, source);
    else
        folder::copyDroppedTopics(
            *m_folder, source,
            {.move = drop.move, .noConfirmMove = host().preferences().general.noConfirmMove});
    if (area && before)
        area->setActiveSubWindow(before);
    refreshState();
}

std::optional<Rect16> FolderWindow::windowRect() const {
    // A minimized or maximized window reports the place it would return to, not its icon or the
    // full area.
    const QRect r = isMinimized() || isMaximized() ? normalGeometry() : geometry();
    return Rect16{word16(r.x()), word16(r.y()), word16(r.width()), word16(r.height())};
}

void FolderWindow::folderOpened(const std::filesystem::path&) {
    // The title is renewed before the host hears of the new name.
    refreshState();
    host().documentRenamed(this);
}

void FolderWindow::folderClosed(const std::filesystem::path&, const std::string&) {}

void FolderWindow::bringToFront() {
    // Outside an MDI area there is nothing to activate, and the window is only raised.
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    raise();
}

void FolderWindow::activateFolderWindow() {
    // Restored first, since activating a minimized window would leave it an icon.
    if (isMinimized())
        showNormal();
    bringToFront();
}

void FolderWindow::topicRowChanged(const folder::QzAssociation& topic) {
    folder::TopicListModel& rows = m_folder->list();
    const int row = rows.rowOf(&topic.key());
    // A topic that has no row in the list is ignored.
    if (row >= 0)
        rows.refreshRow(row);
}

bool FolderWindow::recordAllDesktops() const {
    return host().preferences().general.restoreDesktop;
}

folder::ITopicEditor* FolderWindow::openRestoredTopic(folder::QzAssociation& topic,
                                                      const folder::EditorPlacement& placement) {
    QMdiArea* area = mdiArea();
    // Topic editors open inside the MDI area; without one the caller gets null and no editor.
    if (!area)
        return nullptr;
    return TopicEditorOpener(*this, host(), *area).open(topic, {.restored = placement});
}

void FolderWindow::minimizeWindow() {
    showMinimized();
}

void FolderWindow::titleChanged() {
    refreshState();
}

void FolderWindow::repaintList() {
    m_list->refreshTopicRow();
}

void FolderWindow::setNewFolderDefaults(
    std::span<const unsigned char, folder::FolderHeader::kNewFolderDefaultsSize> bytes) {
    host().setNewFolderDefaults(bytes);
}

void FolderWindow::setNewFolderWordWrap(bool on) {
    host().setNewFolderWordWrap(on);
}

void FolderWindow::closeWithoutQuestions() {
    // With the modified mark cleared, hasUnsavedChanges() answers no by the time the close runs.
    m_folder->setModified(false);
    m_folder->setForcedClose(true);
    // Not from inside the folder's own Save As: the window goes once it returns.
    QTimer::singleShot(0, this, [this] { closeApproved(); });
}

} // namespace topicraft::app
