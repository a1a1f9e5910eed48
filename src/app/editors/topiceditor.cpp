/*
 * Edits one topic of a folder as plain text and keeps the folder's records in step with its
 * window. An editor is built on a topic, entered in the owner's table, filled by loadText() and
 * told to start tracking, in that order; TopicEditorOpener does this. Text then moves between the
 * control and the working copy, while moves and resizes flow through noteGeometry() into the
 * topic's record and the folder header. Commands that belong to the folder are passed to the
 * owner. Closing ends in detach(), which clears m_topic, so methods that can run afterwards test
 * that pointer first.
 */
#include "app/editors/topiceditor.h"

#include "app/editors/idocumenthost.h"
#include "app/editors/ieditorjumps.h"
#include "app/editors/itopiceditorowner.h"
#include "app/editors/qttextbuffer.h"
#include "app/editors/topiceditoropener.h"
#include "app/options/fontchooser.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/editing/edittext.h"
#include "core/editing/textfile.h"
#include "core/editing/textfiledocument.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"
#include "core/folder/topicwindowplacement.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/print/printcommands.h"
#include "core/settings/logfont.h"
#include "core/settings/preferences.h"
#include "resources/commandids.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMdiArea>
#include <algorithm>
#include <limits>

namespace topicraft::app {

namespace {

// Clamps to -32767..32767, so a far-off coordinate sticks at the edge instead of wrapping: 40000
// becomes 32767, where a bare cast would give -25536.
std::int16_t word16(int v) {
    return static_cast<std::int16_t>(std::clamp<int>(
        v, std::numeric_limits<std::int16_t>::min() + 1, std::numeric_limits<std::int16_t>::max()));
}

folder::Rect16 rect16(const QRect& r) {
    return {word16(r.x()), word16(r.y()), word16(r.width()), word16(r.height())};
}

// Caps at 65535 instead of wrapping to a small offset. The text limit of 40767 fits below that cap
// but would not fit a signed 16-bit value.
std::uint16_t offset16(std::size_t at) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(at, 0xFFFF));
}

// A topic's saved text, or nothing after the message.
std::optional<std::string> savedText(const folder::Folder& folder,
                                     const folder::QzAssociation& topic) {
    auto reader = folder.openContent(topic);
    if (!reader)
        return std::nullopt;
    std::string bytes;
    // Both the result and the reader's error state are checked, so a partly read text is never
    // handed on as the whole topic.
    if (!reader->readAll(bytes) || reader->readError()) {
        messages().error(msg::CantReadFile, StringTable::text(msg::TemporaryFileKind),
                         displayName(topic.value().workingCopyName()));
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// Word wrap and auto indent come from the topic's own record, not from the folder's defaults. The
// setWordWrap() called here is this class's own, which writes the same value straight back to the
// record.
TopicEditor::TopicEditor(ITopicEditorOwner& owner, folder::QzAssociation& topic,
                         IDocumentHost& host, QWidget* parent)
    : QzMDIEditChild(ChildKind::TopicEditor, host, parent), m_owner(owner),
      m_folder(owner.folder()), m_topic(&topic) {
    setObjectName(QString::fromLatin1(kWindowClass.data(), kWindowClass.size()));
    editText().setTextLimit(kTopicTextLimit);
    const folder::TopicWindowRecord& record = topic.value().record();
    setWordWrap(record.wordWrap());
    setAutoIndent(record.autoIndent());
    // Taken once: changing the option later does not reach open editors.
    m_noSavePrompt = host.preferences().general.noConfirmSaveTopics;
    applyFolderFont();
    updateTitle();
}

TopicEditor::~TopicEditor() {
    detach();
}

std::string TopicEditor::topicName() const {
    return m_topic ? m_topic->name() : std::string();
}

void TopicEditor::updateTitle() {
    if (m_topic)
        setTopicName(m_topic->name());
}

// Qt shows its modified mark where the title holds "[*]", so each new title has to carry it. The
// name arrives in ANSI and is converted before it becomes a QString.
void TopicEditor::setTopicName(std::string_view name) {
    setWindowTitle(qtext(ansi::toUtf8(name)) + QStringLiteral("[*]"));
}

// The modified flag is cleared first, so canClose() finds nothing to ask about or save.
void TopicEditor::closeWithoutSaving() {
    setModified(false);
    closeApproved();
}

// Updates the control and this topic's record only. A switch that must also become the folder's
// default goes through wordWrapToggled().
void TopicEditor::setWordWrap(bool on) {
    QzMDIEditChild::setWordWrap(on);
    if (m_topic)
        m_topic->value().record().setWordWrap(on);
}

// The key is remembered only once the table has accepted it. After a refusal m_registeredAs stays
// empty, so detach() leaves the entry of the editor that already holds the name alone.
bool TopicEditor::enter() {
    if (!m_topic || !m_topic->value().hasWorkingCopy())
        return false;
    const std::string& name = m_topic->value().workingCopyName();
    if (!m_owner.topicEditors().add(name, this))
        return false;
    m_registeredAs = name;
    m_owner.topicRowChanged(*m_topic);
    return true;
}

bool TopicEditor::loadText() {
    if (!m_topic)
        return false;
    const std::optional<std::string> text = savedText(m_folder, *m_topic);
    if (!text)
        return false;
    buffer().setText(*text);
    // Filling the control must not count as an edit, so the flag is reset after the text is in.
    setModified(false);
    const folder::TopicWindowRecord& record = m_topic->value().record();
    // The stored selection may lie beyond a text that has since become shorter, so both ends are
    // clamped: 500 to 600 in a text of 550 becomes 500 to 550.
    const std::size_t length = buffer().length();
    editText().select(std::min<std::size_t>(record.selectionStart(), length),
                      std::min<std::size_t>(record.selectionEnd(), length));
    return true;
}

// Until this call noteGeometry() returns at once, so the moves made while the window is being
// placed leave no trace in the record. The closing call notes where the window ended up. `normal`
// matters for a window that is minimized or maximized now, since otherwise noteGeometry() replaces
// it with the current geometry.
void TopicEditor::startTracking(const std::optional<QRect>& normal) {
    m_tracking = true;
    if (normal)
        m_normalRect = rect16(*normal);
    noteGeometry();
}

void TopicEditor::applyFolderFont() {
    const folder::FolderHeader& header = m_folder.header();
    applyTopicFont(
        settings::LogFont::fromBytes(header.bytes().data() + folder::FolderHeader::TopicFont),
        header.word(folder::FolderHeader::FontPointSize));
    applyTabSize(header.word(folder::FolderHeader::TabSize));
}

// An empty face name falls back to the standard text face. The tab stops are set again because
// their distance in pixels depends on the font just changed.
void TopicEditor::applyTopicFont(const settings::LogFont& font, int pointSize) {
    settings::LogFont face = font;
    if (face.faceName.empty())
        face.faceName = settings::kStandardTextFace;
    editor()->setFont(FontChooser::toQFont(face, pointSize));
    // Tab stops are measured in the font's characters.
    applyTabSize(m_tabSize);
}

// Sizes from 2 to 16 are taken as they are and anything else becomes 8. With an average character
// width of 7.5, a size of 4 puts the stops 30 pixels apart, while 0 or 17 gives 60. The accepted
// value is kept so that a later font change can apply it again.
void TopicEditor::applyTabSize(int tabSize) {
    // A header that never went through the options dialog holds no tab
    // size; the control's own stops are eight characters apart.
    m_tabSize = tabSize >= 2 && tabSize <= 16 ? tabSize : 8;
    // Tab stops of tab size x 4 dialog units: a dialog unit is a quarter of
    // the average character width.
    editor()->setTabStopDistance(QFontMetricsF(editor()->font()).averageCharWidth() * m_tabSize);
}

bool TopicEditor::textHasAnsiForm() const {
    QString bad;
    if (QtTextBuffer::hasAnsiForm(editor()->toPlainText(), &bad))
        return true;
    messages().error(msg::NoAnsiForm, ansi::toUtf8(topicName()), utf8(bad));
    return false;
}

// True means that the working copy matches the control. The ANSI check comes before the text is
// converted to bytes, and the modified flag is cleared only after a successful write, so a failed
// save leaves the editor modified and canClose() answers false.
bool TopicEditor::saveTopic() {
    if (!modified())
        return true;
    if (!m_topic || !textHasAnsiForm())
        return false;
    const std::string bytes = buffer().text();
    // The new text reaches the folder file only when the folder is saved, so the folder has to
    // count as modified too.
    m_folder.setModified();
    if (!editing::TextFile::write(m_topic->value().workingCopyName(), bytes, false))
        return false;
    setModified(false);
    // A smart build keeps its own state, so it is told by name which topic's text has changed, and
    // only once the new text is written.
    if (helpgen::SmartBuildState* smart = m_owner.smartBuild())
        smart->topicTextChanged(m_topic->name());
    return true;
}

std::filesystem::path TopicEditor::recoveryDocument() const {
    return m_folder.path();
}

std::string TopicEditor::currentText() const {
    return buffer().text();
}

// The recovered text is not in the working copy yet, so it counts as an unsaved change.
void TopicEditor::restore(std::string_view text) {
    buffer().setText(text);
    setModified(true);
}

bool TopicEditor::discardChanges() {
    if (!m_topic)
        return false;
    // Read before the control is touched: if the saved text can't be had, the current text, its
    // undo steps and the modified flag all stay.
    std::optional<std::string> text = savedText(m_folder, *m_topic);
    if (!text)
        return false;
    if (!text->empty() && text->back() == '\r')
        text->pop_back();
    editText().forgetUndo();
    buffer().setText(*text);
    setModified(false);
    setCaret(0);
    return true;
}

// True lets the window close. With prompts switched off the text is saved unasked, and a failed
// save still keeps the window open. Otherwise Yes closes only if the save succeeds, No closes and
// drops the changes, and any other answer keeps the window open.
bool TopicEditor::canClose() {
    // Closed already (the window goes later): its answer was given.
    if (!m_topic || !modified())
        return true;
    if (m_noSavePrompt)
        return saveTopic();
    // Brings this editor to the front so that the user sees which text the question is about.
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
    const int answer = messages().question(StringTable::text(msg::TopicChangedTitle),
                                           msg::TopicChangedSave, ansi::toUtf8(topicName()));
    if (answer == platform::ResultYes)
        return saveTopic();
    return answer == platform::ResultNo;
}

int TopicEditor::row() const {
    return m_topic ? m_folder.list().rowOf(&m_topic->key()) : -1;
}

void TopicEditor::openNeighbour(int step) {
    const int here = row();
    // A topic without a row must stop here: with -1, a step of 1 would give row 0 and open the
    // first topic.
    if (here < 0 || !mdiArea())
        return;
    const int target = here + step;
    if (!m_folder.list().validRow(target))
        return;
    // Recorded only once the target row is known to exist, so a step past either end adds nothing
    // to the jump chain.
    recordPlace();
    TopicEditorOpener(m_owner, host(), *mdiArea()).openRow(target);
}

void TopicEditor::recordPlace() {
    if (IEditorJumps* jumps = m_owner.editorJumps())
        jumps->recordPlace(*this);
}

void TopicEditor::topicsDropped(const TopicDrop& drop) {
    if (IEditorJumps* jumps = m_owner.editorJumps())
        jumps->insertDroppedTopics(*this, drop);
}

bool TopicEditor::filesDropped(const std::vector<std::filesystem::path>& files) {
    IEditorJumps* jumps = m_owner.editorJumps();
    if (!jumps)
        return false;
    jumps->insertDroppedFiles(*this, files);
    return true;
}

bool TopicEditor::textDoubleClicked() {
    IEditorJumps* jumps = m_owner.editorJumps();
    return jumps && jumps->followAtCaret(*this);
}

void TopicEditor::runOnTopic(int id) {
    const int here = row();
    if (here < 0)
        return;
    // Making this topic the only selected one is what confines the folder command to it, whatever
    // was selected in the list before. That earlier selection is not put back.
    m_folder.list().selectOnly(here);
    m_owner.runFolderCommand(id);
}

namespace {

// How a command of the folder window is handed on from an editor.
enum class Forwarded { No, OnThisTopic, AsIs };

// Both commandState() and runCommand() ask this first, so a forwarded command is enabled and run
// by the same rule. Adding a folder command to the editor takes a case here.
Forwarded forwarded(int id) {
    switch (id) {
    case cmd::DeleteTopic:
    case cmd::RenameTopic:
    case cmd::ExportToTextFile:
    case cmd::CopyTopicName:
    case cmd::CopyJumpStatement:
    case cmd::CopyRefStatement:
    case cmd::LocateHelpTopic:
        return Forwarded::OnThisTopic;
    case cmd::AddTopic:
    case cmd::SaveFolder:
    case cmd::SaveFolderAs:
    case cmd::CloseFolder:
    case cmd::CreateHelp:
    case cmd::TestHelp:
    case cmd::ShowNoHelpTopic:
    case cmd::LocateGlobalHelpOptions:
    case cmd::FolderDesktopOptions:
    case cmd::PrepareDistributable:
    case cmd::ShowInQxnViewer:
        return Forwarded::AsIs;
    default:
        return Forwarded::No;
    }
}

} // namespace

std::optional<CommandState> TopicEditor::commandState(int id) const {
    switch (forwarded(id)) {
    case Forwarded::OnThisTopic:
        // The editor's own topic is always there to act on.
        return CommandState::on(m_topic != nullptr);
    case Forwarded::AsIs:
        return CommandState::on(m_owner.folderCommandEnabled(id));
    case Forwarded::No:
        break;
    }
    switch (id) {
    case cmd::SaveFile:
    case cmd::SaveFileAs:
    case cmd::DiscardChanges:
    case cmd::LocateSelfInParent:
    case cmd::GoToParentFolder:
        return CommandState::on(m_topic != nullptr);
    case cmd::NextTopic:
        // The test for row 0 or above is needed because a missing row, -1, plus one would pass as
        // the valid row 0.
        return CommandState::on(row() >= 0 && m_folder.list().validRow(row() + 1));
    case cmd::PreviousTopic:
        return CommandState::on(row() > 0);
    default:
        return QzMDIEditChild::commandState(id);
    }
}

DesktopPrinting::TextJob TopicEditor::printJob() const {
    DesktopPrinting::TextJob job = QzMDIEditChild::printJob();
    job.title = qtext(ansi::toUtf8(topicName()));
    job.font = print::folderPrintFont(m_folder);
    job.tabSize = m_folder.header().word(folder::FolderHeader::TabSize);
    job.folder = &m_folder;
    return job;
}

// True means that the command was handled here, not that it succeeded: a failed save still returns
// true. Commands not dealt with here go to the base class.
bool TopicEditor::runCommand(int id) {
    switch (forwarded(id)) {
    case Forwarded::OnThisTopic:
        // The folder may close this window while it runs the command.
        runOnTopic(id);
        return true;
    case Forwarded::AsIs:
        m_owner.runFolderCommand(id);
        return true;
    case Forwarded::No:
        break;
    }
    switch (id) {
    // Setting the flag gets past saveTopic()'s early return for unmodified text.
    case cmd::SaveFile:
        // A special topic's text is what tables are built from: saving it
        // on request writes it even unchanged.
        if (m_topic && m_topic->name().starts_with('~'))
            setModified(true);
        saveTopic();
        return true;
    case cmd::DiscardChanges:
        discardChanges();
        return true;
    case cmd::SaveFileAs:
        editing::TextFileDocument::saveTopicToTextFile(buffer(), host().prompts());
        return true;
    case cmd::NextTopic:
        openNeighbour(1);
        return true;
    case cmd::PreviousTopic:
        openNeighbour(-1);
        return true;
    case cmd::LocateSelfInParent:
        recordPlace();
        if (row() >= 0)
            m_folder.list().selectOnly(row());
        m_owner.activateFolderWindow();
        return true;
    case cmd::GoToParentFolder:
        recordPlace();
        m_owner.activateFolderWindow();
        return true;
    case cmd::FindNext:
        // A search running in the folder window takes Find Next over; without one, the command
        // searches in this editor's text.
        if (m_owner.folderSearchRunning()) {
            m_owner.activateFolderWindow();
            m_owner.runFolderCommand(id);
            return true;
        }
        return QzMDIEditChild::runCommand(id);
    default:
        return QzMDIEditChild::runCommand(id);
    }
}

// The user's switch also becomes the folder's default, besides going into this topic's record, and
// both changes need the folder to be saved.
void TopicEditor::wordWrapToggled(bool on) {
    if (!m_topic)
        return;
    m_topic->value().record().setWordWrap(on);
    m_folder.header().setWord(folder::FolderHeader::WordWrapDefault, on ? 1 : 0);
    m_folder.setModified();
}

void TopicEditor::autoIndentToggled(bool on) {
    if (!m_topic)
        return;
    m_topic->value().record().setAutoIndent(on);
    m_folder.header().setWord(folder::FolderHeader::AutoIndentDefault, on ? 1 : 0);
    m_folder.setModified();
}

folder::EditorPlacement TopicEditor::placement() const {
    folder::EditorPlacement out;
    // A minimized or maximized window's geometry is not its normal place, so the last normal
    // rectangle seen stands in for it.
    out.rect = isMinimized() || isMaximized() ? m_normalRect : rect16(geometry());
    const auto [start, end] = selectionForRecord();
    out.selectionStart = start;
    out.selectionEnd = end;
    out.minimized = isMinimized();
    if (out.minimized) {
        out.iconX = word16(geometry().x());
        out.iconY = word16(geometry().y());
    }
    return out;
}

std::pair<std::uint16_t, std::uint16_t> TopicEditor::selectionForRecord() const {
    // The selection in the record's 16-bit offsets of the topic's bytes.
    const editing::ITextBuffer& text = const_cast<TopicEditor*>(this)->buffer();
    return {offset16(text.selectionStart()), offset16(text.selectionEnd())};
}

bool TopicEditor::isActive() const {
    return mdiArea() && mdiArea()->activeSubWindow() == this;
}

void TopicEditor::activate() {
    if (isMinimized())
        showNormal();
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
}

void TopicEditor::placeAnew() {
    if (!m_topic)
        return;
    const std::optional<folder::Rect16> rect =
        folder::topicOpenRect(m_folder.header(), m_topic->value().record());
    if (!rect)
        return;
    // Back to normal first, because the rectangle is meant for the normal window and not for its
    // icon or maximized state. Once tracking is on, the resulting move and resize events write the
    // new place to the record.
    if (isMinimized() || isMaximized())
        showNormal();
    setGeometry(rect->x, rect->y, rect->width, rect->height);
}

// Runs on each move and resize but records only normal geometry. The folder's previous rectangle
// is offered every time, while the topic's record, with the selection of that moment, is rewritten
// only when the rectangle differs from the last one written.
void TopicEditor::noteGeometry() {
    if (!m_tracking || !m_topic || isMinimized() || isMaximized())
        return;
    const folder::Rect16 now = rect16(geometry());
    m_normalRect = now;
    if (folder::notePreviousTopicRect(m_folder.header(), now))
        m_folder.setDesktopChanged();
    if (now == m_lastRect)
        return;
    m_lastRect = now;
    folder::TopicWindowRecord& record = m_topic->value().record();
    record.setRect(now);
    const auto [start, end] = selectionForRecord();
    record.setSelection(start, end);
    m_owner.topicRowChanged(*m_topic);
}

void TopicEditor::moveEvent(QMoveEvent* event) {
    QzMDIEditChild::moveEvent(event);
    noteGeometry();
}

void TopicEditor::resizeEvent(QResizeEvent* event) {
    QzMDIEditChild::resizeEvent(event);
    noteGeometry();
    // A smaller window can leave the caret outside the visible text.
    editor()->ensureCursorVisible();
}

void TopicEditor::closeEvent(QCloseEvent* event) {
    QzMDIEditChild::closeEvent(event);
    // The base class decides whether the window may close. After a refusal the editor has to keep
    // its topic and its entry in the table.
    if (event->isAccepted())
        detach();
}

// Runs on an accepted close and again from the destructor, where the cleared m_topic makes it
// return at once. The pointer is cleared before the owner is called, so a call back into this
// editor already finds it closed. The entry is removed only if it still points to this editor, and
// the owner hears of the change after that.
void TopicEditor::detach() {
    if (!m_topic)
        return;
    folder::QzAssociation& topic = *m_topic;
    m_topic = nullptr;
    m_tracking = false;
    folder::NameRegistry<folder::ITopicEditor>& editors = m_owner.topicEditors();
    if (!m_registeredAs.empty() &&
        editors.find(m_registeredAs) == static_cast<folder::ITopicEditor*>(this))
        editors.remove(m_registeredAs);
    m_registeredAs.clear();
    m_owner.topicRowChanged(topic);
    if (folder::isSpecialTopicName(topic.name()))
        m_owner.specialTopicClosed(topic);
}

} // namespace topicraft::app
