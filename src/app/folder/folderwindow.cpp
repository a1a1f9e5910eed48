#include "app/folder/folderwindow.h"

#include "app/editors/idocumenthost.h"
#include "app/editors/qtext.h"
#include "app/folder/folderlistmodel.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/settings/preferences.h"
#include "resources/commandids.h"

#include <QGridLayout>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace topicraft::app {

namespace {

QString controlName(int id) {
    return QString::number(id);
}

std::int16_t word16(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32767, 32767));
}

} // namespace

FolderWindow::FolderWindow(IDocumentHost& host, Registries& registries,
                           folder::ScratchDirectory scratch)
    : QzMDIChild(ChildKind::FolderWindow, host), m_registries(registries),
      m_scratch(std::move(scratch)) {
    m_folder = std::make_unique<folder::Folder>(
        m_scratch.path(), folder::Folder::NewFolderDefaults(host.preferences().newFolderHeader));
    m_folder->setHost(this);
    m_folder->setPrompts(&host.prompts());
    m_folder->setEditorRegistry(&m_registries.editors);
    m_folder->setFolderRegistry(&m_registries.folders);
    // Until set-up is over the window may not close.
    m_folder->setSetUp(false);
    buildWidgets();
    refreshState();
}

FolderWindow::~FolderWindow() {
    // Editors still open (a window closed without questions) let go of their
    // topics before the folder goes.
    for (folder::ITopicEditor* editor : m_folder->editors())
        editor->close();
    // The view and its adapter refer to the folder's rows: they go first,
    // then the folder clears its working copies, then the scratch directory.
    delete m_list;
    m_list = nullptr;
    delete m_model;
    m_model = nullptr;
    m_folder.reset();
}

void FolderWindow::buildWidgets() {
    auto* body = new QWidget(this);
    body->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(body, &QWidget::customContextMenuRequested, this,
            [this, body](const QPoint& p) { showContextMenu(false, body->mapToGlobal(p)); });

    m_count = new QLabel(body);
    m_count->setObjectName(controlName(kCountLabel));

    m_model = new FolderListModel(m_folder->list(), this);
    m_list = new QListView(body);
    m_list->setObjectName(controlName(kList));
    m_list->setModel(m_model);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of one font: the view need not measure 100,000
    // of them to lay itself out.
    m_list->setUniformItemSizes(true);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->installEventFilter(this);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { showContextMenu(true, m_list->viewport()->mapToGlobal(p)); });
    connect(m_list, &QListView::doubleClicked, this, [this] {
        if (!messages().longOperation())
            runCommand(cmd::OpenSelectedTopics);
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FolderWindow::viewSelectionChanged);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!m_takingCoreSelection)
                    m_folder->list().setCaretRow(current.isValid() ? current.row() : -1);
            });
    // The core's selection is the one shown, after rows came, went or moved too.
    connect(m_model, &FolderListModel::coreSelectionChanged, this, [this] {
        takeCoreSelection();
        refreshState();
    });

    auto* buttons = new QVBoxLayout;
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
        b->setFocusPolicy(Qt::NoFocus);
        const int command = m.command;
        connect(b, &QPushButton::clicked, this, [this, command] {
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
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    setWidget(body);
    applyListFont();
    setFocusProxy(m_list);
}

bool FolderWindow::openFile(const std::filesystem::path& file) {
    // The list hears one reset around the whole read; nothing is painted
    // before the last topic is in.
    m_list->setUpdatesEnabled(false);
    const bool ok = m_folder->open(file);
    m_list->setUpdatesEnabled(true);
    if (ok)
        applyListFont();
    refreshState();
    return ok;
}

void FolderWindow::finishSetUp() {
    if (m_folder->list().count() > 0 && m_folder->list().selectedRows().empty())
        m_folder->list().selectOnly(0);
    m_folder->setSetUp(true);
    takeCoreSelection();
    refreshState();
}

QAbstractButton* FolderWindow::button(int id) const {
    return findChild<QAbstractButton*>(controlName(id));
}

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
    for (const auto& m : moves)
        if (QAbstractButton* b = button(m.button))
            b->setEnabled(commandState(m.command).value_or(CommandState::on(false)).enabled);
    host().commandStatesChanged();
}

void FolderWindow::takeCoreSelection() {
    const folder::TopicListModel& rows = m_folder->list();
    QItemSelection selection;
    int start = -1;
    int previous = -2;
    auto close = [&] {
        if (start >= 0)
            selection.select(m_model->index(start), m_model->index(previous));
    };
    for (int row : rows.selectedRows()) {
        if (row != previous + 1) {
            close();
            start = row;
        }
        previous = row;
    }
    close();
    m_takingCoreSelection = true;
    QItemSelectionModel* model = m_list->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    if (rows.validRow(rows.caretRow()))
        model->setCurrentIndex(m_model->index(rows.caretRow()), QItemSelectionModel::NoUpdate);
    m_takingCoreSelection = false;
}

void FolderWindow::viewSelectionChanged(const QItemSelection& selected,
                                        const QItemSelection& deselected) {
    if (m_takingCoreSelection)
        return;
    folder::TopicListModel& rows = m_folder->list();
    // The core hears of each row; the view already shows them all.
    m_takingCoreSelection = true;
    for (const QItemSelectionRange& r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (rows.validRow(row))
                rows.setSelected(row, false);
    for (const QItemSelectionRange& r : selected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (rows.validRow(row))
                rows.setSelected(row, true);
    m_takingCoreSelection = false;
    refreshState();
}

bool FolderWindow::selectTopic(std::string_view topic) {
    folder::QzAssociation* entry = m_folder->index().find(topic);
    if (!entry)
        return false;
    const int row = m_folder->list().rowOf(&entry->key());
    if (row < 0)
        return false;
    m_folder->list().selectOnly(row);
    m_list->scrollTo(m_model->index(row));
    return true;
}

std::string_view FolderWindow::contextMenuFor(bool onList) const {
    if (messages().longOperation() || m_folder->list().count() == 0)
        return {};
    return onList ? std::string_view("TOPICPOPUP") : std::string_view("FOLDERPOPUP");
}

void FolderWindow::showContextMenu(bool onList, const QPoint& globalPos) {
    const std::string_view name = contextMenuFor(onList);
    if (name.empty())
        return;
    bringToFront();
    host().showContextMenu(name, globalPos);
}

bool FolderWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!messages().longOperation())
                runCommand(cmd::OpenSelectedTopics);
            return true;
        }
    }
    return QzMDIChild::eventFilter(watched, event);
}

std::optional<Rect16> FolderWindow::windowRect() const {
    const QRect r = isMinimized() || isMaximized() ? normalGeometry() : geometry();
    return Rect16{word16(r.x()), word16(r.y()), word16(r.width()), word16(r.height())};
}

void FolderWindow::folderOpened(const std::filesystem::path&) {
    refreshState();
    host().documentRenamed(this);
}

void FolderWindow::folderClosed(const std::filesystem::path&, const std::string&) {}

void FolderWindow::bringToFront() {
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    raise();
}

void FolderWindow::activateFolderWindow() {
    if (isMinimized())
        showNormal();
    bringToFront();
}

void FolderWindow::topicRowChanged(const folder::QzAssociation& topic) {
    folder::TopicListModel& rows = m_folder->list();
    const int row = rows.rowOf(&topic.key());
    if (row >= 0)
        rows.refreshRow(row);
}

void FolderWindow::closeWithoutQuestions() {
    m_folder->setModified(false);
    m_folder->setForcedClose(true);
    // Not from inside the folder's own Save As: the window goes once it returns.
    QTimer::singleShot(0, this, [this] { closeApproved(); });
}

} // namespace topicraft::app
