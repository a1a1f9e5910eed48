/*
 * Joins a text control, its byte buffer and the editing rules into one edit window and carries out
 * the commands on them. Commands arrive at runCommand, which calls the rules in m_text, the
 * control itself or the search in m_search; commandState tells which of them are enabled. Mouse,
 * drag and context menu events of the viewport pass through eventFilter before the control sees
 * them. The modified flag lives in the control's document, which the window title follows. The
 * search settings are shared through the host's services, with a window id telling the editors
 * apart.
 */
#include "app/editors/qzmdieditchild.h"

#include "app/editors/editorservices.h"
#include "app/editors/idocumenthost.h"
#include "app/editors/qttextbuffer.h"
#include "app/editors/qztextcontrol.h"
#include "app/editors/searchdialog.h"
#include "app/options/fontchooser.h"
#include "core/datetime/datetimetext.h"
#include "core/editing/editorsearch.h"
#include "core/editing/edittext.h"
#include "core/settings/generaloptions.h"
#include "core/settings/logfont.h"
#include "core/settings/preferences.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QUrl>
#include <algorithm>

namespace topicraft::app {

// Built from the inside out: the buffer wraps the control and the rules wrap the buffer, so each
// needs the one before it to exist.
QzMDIEditChild::QzMDIEditChild(ChildKind kind, IDocumentHost& host, QWidget* parent)
    : QzMDIChild(kind, host, parent), m_edit(new QzTextControl(this)),
      m_buffer(std::make_unique<QtTextBuffer>(m_edit)),
      m_text(std::make_unique<editing::EditText>(*m_buffer)) {
    setWidget(m_edit);
    m_edit->setEditText(m_text.get());
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Mouse and drop events of a scrolling text widget go to its viewport, so a filter on m_edit
    // itself would miss them.
    m_edit->viewport()->installEventFilter(this);
    m_text->setNoScrollAfterSelect(host.programSettings().readFlag(settings::kTryFix2));
    m_buffer->setBoxPlacer(
        [&host](int lineTop, int lineBottom) { host.placeNextBoxBelow(lineTop, lineBottom); });
    EditorServices& services = host.editorServices();
    // The counter belongs to the shared services, so each editor built on them takes the next
    // number and hands it to its search.
    m_windowId = services.nextWindowId++;
    m_search = std::make_unique<editing::EditorSearch>(services.search, m_windowId);
    connect(m_edit->document(), &QTextDocument::modificationChanged, this,
            [this] { setWindowModified(modified()); });
}

QzMDIEditChild::~QzMDIEditChild() {
    // The control outlives this part of the window; it must not reach the
    // rules once they are gone.
    m_edit->setEditText(nullptr);
}

editing::ITextBuffer& QzMDIEditChild::buffer() {
    return *m_buffer;
}

const editing::ITextBuffer& QzMDIEditChild::buffer() const {
    return *m_buffer;
}

bool QzMDIEditChild::modified() const {
    return m_edit->document()->isModified();
}

void QzMDIEditChild::setModified(bool modified) {
    m_edit->document()->setModified(modified);
}

bool QzMDIEditChild::wordWrap() const {
    return m_edit->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void QzMDIEditChild::setWordWrap(bool on) {
    // The widget changes its wrapping in place, so the text, selection,
    // modified flag, font and undo all stay as they were.
    m_edit->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Wrapped lines fit the width, so the horizontal bar goes; without wrapping it appears when a
    // line is too long. Rewrapping moves lines about, so the caret is brought back into view
    // afterwards.
    m_edit->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_edit->ensureCursorVisible();
}

bool QzMDIEditChild::autoIndent() const {
    return m_text->autoIndent();
}

void QzMDIEditChild::setAutoIndent(bool on) {
    m_text->setAutoIndent(on);
}

// Returns false when the wanted font could not be created and a plain one with the same face was
// set instead; the text has a usable font description either way. An empty face name takes the
// standard face before that test.
bool QzMDIEditChild::applyTextFont(const settings::LogFont& font, int pointSize, int tabSize) {
    settings::LogFont described = font;
    if (described.faceName.empty())
        described.faceName = settings::kStandardTextFace;
    const bool creatable = described.creatable();
    if (!creatable) {
        settings::LogFont plain;
        plain.faceName = described.faceName;
        // Only the face survives from the rejected description; the point size is passed
        // separately and still applies.
        described = plain;
    }
    const QFont qfont = FontChooser::toQFont(described, pointSize);
    m_edit->setFont(qfont);
    // A tab size outside the allowed range is replaced by the default, not moved to the nearest
    // limit.
    if (tabSize < settings::GeneralOptions::kMinTabSize ||
        tabSize > settings::GeneralOptions::kMaxTabSize)
        tabSize = kDefaultTabSize;
    // A dialog unit across is a quarter of the average character width, so
    // tab size x 4 of them is tab size characters.
    m_edit->setTabStopDistance(QFontMetricsF(qfont).averageCharWidth() * tabSize);
    return creatable;
}

void QzMDIEditChild::setCaret(long position) {
    const long last = static_cast<long>(m_buffer->length());
    // The position is a byte offset as the rules count it, with CR LF as two. For "ab\r\ncd",
    // which is 6 bytes long, -3 becomes 0 and 50 becomes 6.
    const auto at = static_cast<std::size_t>(std::clamp<long>(position, 0, last));
    m_text->select(at, at);
    m_edit->ensureCursorVisible();
}

void QzMDIEditChild::continueFolderSearch(const editing::SearchRecord& record) {
    m_search->continueFolderSearch(*m_text, record);
    m_edit->ensureCursorVisible();
}

bool QzMDIEditChild::folderSearchHandedOver() const {
    return m_search->folderSearchHandedOver();
}

void QzMDIEditChild::endFolderSearch() {
    m_search->endFolderSearch();
}

// Gives nothing for an unknown id, which differs from a disabled command: the id is then not this
// class's to answer.
std::optional<CommandState> QzMDIEditChild::commandState(int id) const {
    // The clipboard may have no data object at all, so the pointer is tested before its text is
    // asked for.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const editing::EditMenuState edit = m_text->menuState(data && data->hasText());
    switch (id) {
    case cmd::Paste:
        return CommandState::on(edit.paste);
    case cmd::Copy:
    case cmd::Cut:
    case cmd::Delete:
    case cmd::ConvertIntoParagraph:
    case cmd::LowerCase:
    case cmd::UpperCase:
        return CommandState::on(edit.selectionCommands);
    case cmd::Undo:
        return CommandState::on(edit.undo);
    case cmd::SelectAll:
    case cmd::ClearAll:
        return CommandState::on(edit.wholeTextCommands);
    case cmd::WordWrap:
        return CommandState::check(wordWrap());
    case cmd::AutoIndent:
        return CommandState::check(autoIndent());
    case cmd::InsertDate:
    case cmd::InsertDateTime:
    case cmd::WordCount:
    case cmd::Find:
    case cmd::Replace:
    case cmd::FindNext:
    case cmd::Print:
        return CommandState::on();
    case cmd::ZestMenu:
        // The command is enabled only if the host offers the menu service, the same condition
        // under which showZestMenu does anything.
        return CommandState::on(host().zestMenu() != nullptr);
    default:
        return std::nullopt;
    }
}

DesktopPrinting::TextJob QzMDIEditChild::printJob() const {
    const settings::GeneralOptions& general = host().preferences().general;
    DesktopPrinting::TextJob job;
    job.title = windowTitle();
    job.text = m_edit->toPlainText();
    job.wordWrap = wordWrap();
    // The job takes the font and tab size from the general options, not from the control. Without
    // a face name, or with a font that cannot be created, it keeps its default font.
    if (!general.editorFont.faceName.empty() && general.editorFont.creatable())
        job.font = general.editorFont;
    job.tabSize = general.editorTabSize;
    return job;
}

void QzMDIEditChild::printText() {
    IPrintDialog* dialog = host().printDialog();
    if (!dialog)
        return;
    DesktopPrinting(*dialog, host().preferences(), host().programSettings(), this)
        .printText(printJob());
}

// Returns true for each id it knows, even if a dialog was cancelled or nothing changed, and gives
// the focus back to the text. It does not test commandState, so a caller that respects disabled
// commands has to ask first. An unknown id returns false before the focus is touched.
bool QzMDIEditChild::runCommand(int id) {
    const bool longDate = host().preferences().general.longDateFormat;
    switch (id) {
    case cmd::Print:
        printText();
        break;
    case cmd::ZestMenu: {
        // Half across and an eighth down the text.
        const QWidget* view = m_edit->viewport();
        // A text area 800 wide and 400 high puts the menu at (400, 50), mapped to the screen.
        showZestMenu(view->mapToGlobal(QPoint(view->width() / 2, view->height() / 8)));
        break;
    }
    case cmd::Undo:
        m_text->undo();
        break;
    case cmd::Cut:
        // Cut and paste are done by the control, not by the rules, so the rules are told to forget
        // their undo before the text changes under them.
        m_text->forgetUndo();
        m_edit->cut();
        break;
    case cmd::Copy:
        m_edit->copy();
        break;
    case cmd::Paste:
        m_text->forgetUndo();
        m_edit->paste();
        break;
    case cmd::Delete:
        m_text->deleteSelection();
        break;
    case cmd::SelectAll:
        m_text->selectAll();
        break;
    case cmd::ClearAll:
        m_text->clearAll();
        break;
    case cmd::InsertDate:
        m_text->insertDate(datetime::DateTimeText(), longDate);
        break;
    case cmd::InsertDateTime:
        m_text->insertDateTime(datetime::DateTimeText(), longDate,
                               host().programSettings().readFlag(settings::kInsertTimeOnly));
        break;
    case cmd::WordWrap:
        // The switch comes first, so the call after it reports the new state; auto indent below
        // keeps the same order.
        setWordWrap(!wordWrap());
        wordWrapToggled(wordWrap());
        break;
    case cmd::AutoIndent:
        setAutoIndent(!autoIndent());
        autoIndentToggled(autoIndent());
        break;
    case cmd::WordCount:
        m_text->showWordCount();
        break;
    case cmd::ConvertIntoParagraph:
        // Only the 16-bit edit control broke on paragraphs over 8K.
        m_text->convertIntoParagraph(wordWrap(), false);
        break;
    case cmd::LowerCase:
        m_text->toLowerCase();
        break;
    case cmd::UpperCase:
        m_text->toUpperCase();
        break;
    case cmd::Find:
        showSearchDialog(false);
        break;
    case cmd::Replace:
        showSearchDialog(true);
        break;
    case cmd::FindNext:
        findNext();
        break;
    default:
        return false;
    }
    m_edit->setFocus();
    return true;
}

void QzMDIEditChild::showSearchDialog(bool replace) {
    SearchDialog dialog(replace ? SearchDialog::Mode::Replace : SearchDialog::Mode::Find,
                        m_search->dialogRecord(), this);
    // A cancelled dialog starts no search or replacement.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (replace)
        m_search->replace(*m_text, dialog.record());
    else
        m_search->find(*m_text, dialog.record());
}

void QzMDIEditChild::findNext() {
    // The search decides the step: it may ask for one of the dialogs, which then starts the search
    // when accepted. In the other two cases nothing is left to do here.
    switch (m_search->findNext(*m_text)) {
    case editing::FindNextStep::OpenFindDialog:
        showSearchDialog(false);
        break;
    case editing::FindNextStep::OpenReplaceDialog:
        showSearchDialog(true);
        break;
    case editing::FindNextStep::Searched:
    case editing::FindNextStep::FolderContinues:
        break;
    }
}

ZestMenuService::Target QzMDIEditChild::zestMenuTarget() {
    ZestMenuService::Target target;
    target.owner = this;
    target.text = m_text.get();
    // The callbacks hold `this` and the target a bare pointer to the rules, so a target must not
    // be used after the window is gone. A command without a state counts as disabled.
    target.enabled = [this](int id) {
        const std::optional<CommandState> state = commandState(id);
        return state && state->enabled;
    };
    target.run = [this](int id) { runCommand(id); };
    return target;
}

void QzMDIEditChild::showZestMenu(const QPoint& global) {
    ZestMenuService* service = host().zestMenu();
    if (!service)
        return;
    // The menu's commands act on this window, so it is made the active one before the menu opens.
    // A window outside an MDI area skips this.
    if (QMdiArea* area = mdiArea(); area && area->activeSubWindow() != this)
        area->setActiveSubWindow(this);
    service->show(zestMenuTarget(), global);
}

// The order matters: the context menu is looked at first, then the activating click, and only then
// the drops and double-clicks. Returning true keeps the event from the control.
bool QzMDIEditChild::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit->viewport() && event->type() == QEvent::ContextMenu) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const ZestMenuService* service = host().zestMenu();
        // The service decides from the Shift key whether a right click shows its menu; if it
        // declines, the event goes on.
        if (service && service->rightClickShows(menuEvent->modifiers() & Qt::ShiftModifier)) {
            showZestMenu(menuEvent->globalPos());
            return true;
        }
    }
    // The click that activates a window must not move its caret.
    if (watched == m_edit->viewport() && event->type() == QEvent::MouseButtonPress &&
        freshlyActivated()) {
        // Clearing the flag limits this to one press, with whichever button. As the press ends
        // here, the focus is set by hand.
        setFreshlyActivated(false);
        m_edit->setFocus();
        return true;
    }
    if (watched == m_edit->viewport() && filterTextEvent(event))
        return true;
    return QzMDIChild::eventFilter(watched, event);
}

// True means the event is used up; false leaves it to the control's usual handling, such as
// dragged text without URLs.
bool QzMDIEditChild::filterTextEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag enter event derives from the drag move event, so one cast serves both.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasUrls())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls())
            return false;
        std::vector<std::filesystem::path> files;
        // The drag was accepted for any URL, but only local files count at the drop. With none
        // left, or when filesDropped declines, the drop passes on to the control.
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                files.emplace_back(url.toLocalFile().toStdString());
        if (files.empty() || !filesDropped(files))
            return false;
        drop->acceptProposedAction();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() != Qt::LeftButton)
            return false;
        // The caret goes where the click was before the statement under it
        // is looked for.
        m_edit->setTextCursor(m_edit->cursorForPosition(click->position().toPoint()));
        if (textDoubleClicked())
            return true;
        // At the start of a line the whole line is selected; elsewhere the
        // control selects the word.
        QTextCursor cursor = m_edit->textCursor();
        // The start of a block is the start of a paragraph: with word wrap on, a double-click at
        // the start of a continuation row still selects a word.
        if (!cursor.atBlockStart())
            return false;
        // The selection stops before the line break, so replacing it leaves the break in place. On
        // an empty line nothing is selected, yet the click is used up.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        m_edit->setTextCursor(cursor);
        return true;
    }
    default:
        return false;
    }
}

} // namespace topicraft::app
