/*
 * Connects a text file document to an edit window and follows the links in its text. The document
 * does not touch the widget: it works through m_fileSide, a LineEndBuffer laid over the window's
 * buffer, and recovery uses the same path. Saving first checks that the text has an ANSI form,
 * then lets the document write, then has followName() update the title and the host if the path
 * changed. Word wrap and auto indent defaults live in the host's editor services, where the
 * toggles write them and the next new window reads them.
 */
#include "app/editors/textfileeditor.h"

#include "app/editors/editorservices.h"
#include "app/editors/idocumenthost.h"
#include "app/editors/lineendbuffer.h"
#include "app/editors/qttextbuffer.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/editing/editorsearch.h"
#include "core/editing/edittext.h"
#include "core/editing/itextbuffer.h"
#include "core/editing/textfiledocument.h"
#include "core/jumps/htmllink.h"
#include "core/jumps/jumpchain.h"
#include "core/settings/preferences.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>

namespace topicraft::app {

// m_document is built on *m_fileSide, so m_fileSide has to stay declared first in the class;
// members are initialized in declaration order and destroyed in reverse.
TextFileEditor::TextFileEditor(IDocumentHost& host, QWidget* parent)
    : QzMDIEditChild(ChildKind::TextEditor, host, parent),
      m_fileSide(std::make_unique<LineEndBuffer>(buffer())),
      m_document(std::make_unique<editing::TextFileDocument>(*m_fileSide, host.prompts())) {
    setObjectName(QString::fromLatin1(kWindowClass.data(), kWindowClass.size()));
    const EditorServices& services = host.editorServices();
    setWordWrap(services.textWordWrap);
    setAutoIndent(services.textAutoIndent);
    // The general desktop options as they are when the window opens.
    const settings::GeneralOptions& general = host.preferences().general;
    // A failure is only reported; the window still opens, with the simpler font that
    // applyTextFont() falls back to.
    if (!applyTextFont(general.editorFont, general.editorFontPointSize, general.editorTabSize))
        messages().error(msg::CantCreateEditorFont);
    updateTitle();
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
TextFileEditor::~TextFileEditor() = default;

bool TextFileEditor::load(const std::filesystem::path& file) {
    // Made absolute so that a later change of the working directory cannot shift where the file is
    // saved or what its relative links refer to.
    if (!m_document->open(std::filesystem::absolute(file)))
        return false;
    updateTitle();
    return true;
}

std::filesystem::path TextFileEditor::documentPath() const {
    return m_document->fileName();
}

bool TextFileEditor::untitled() const {
    return m_document->untitled();
}

bool TextFileEditor::isHtm() const {
    return m_document->isHtmPage();
}

void TextFileEditor::updateTitle() {
    // Qt replaces "[*]" by the modified mark, or by nothing while the text is unmodified.
    setWindowTitle(qtext(m_document->title()) + QStringLiteral("[*]"));
}

bool TextFileEditor::textHasAnsiForm() const {
    QString bad;
    // Asks the widget's own text, since the bytes from m_fileSide have already been through the
    // conversion that loses such characters.
    if (QtTextBuffer::hasAnsiForm(editor()->toPlainText(), &bad))
        return true;
    messages().error(msg::NoAnsiForm,
                     untitled() ? m_document->title() : displayName(documentPath()), utf8(bad));
    return false;
}

bool TextFileEditor::save() {
    if (modified() && !textHasAnsiForm())
        return false;
    // Taken before the save, because saving an untitled text can give it a name, and followName()
    // needs the old path to notice.
    const std::filesystem::path before = documentPath();
    return followName(before, m_document->save());
}

bool TextFileEditor::saveAs() {
    if (!textHasAnsiForm())
        return false;
    const std::filesystem::path before = documentPath();
    return followName(before, m_document->saveAs());
}

bool TextFileEditor::saveAs(const std::filesystem::path& chosen) {
    if (!textHasAnsiForm())
        return false;
    const std::filesystem::path before = documentPath();
    return followName(before, m_document->saveAs(std::filesystem::absolute(chosen)));
}

// Passes `saved` through unchanged. Saving under the same path, or a save that did not happen,
// leaves title and host alone.
bool TextFileEditor::followName(const std::filesystem::path& before, bool saved) {
    if (saved && documentPath() != before) {
        updateTitle();
        host().documentRenamed(this);
    }
    return saved;
}

std::string TextFileEditor::currentText() const {
    return m_fileSide->text();
}

void TextFileEditor::restore(std::string_view text) {
    m_fileSide->setText(text);
    // Set after the text is in place, so that the recovered text counts as unsaved whatever
    // setText() did to the flag.
    setModified(true);
}

bool TextFileEditor::findAnchor(const QString& text) {
    return editing::EditorSearch::selectFromTop(editText(), QtTextBuffer::toBytes(text));
}

bool TextFileEditor::canClose() {
    // Brought to the front first, so that the user can see which text the following message or
    // question is about.
    if (modified() && mdiArea())
        mdiArea()->setActiveSubWindow(this);
    // Only the program itself can have put such a character in (input
    // refuses them); the window stays rather than lose it to a '?'.
    if (modified() && !textHasAnsiForm())
        return false;
    return m_document->canClose();
}

void TextFileEditor::wordWrapToggled(bool on) {
    host().editorServices().textWordWrap = on;
}

void TextFileEditor::autoIndentToggled(bool on) {
    host().editorServices().textAutoIndent = on;
}

std::optional<CommandState> TextFileEditor::commandState(int id) const {
    switch (id) {
    case cmd::SaveFile:
    case cmd::SaveFileAs:
    case cmd::CloseTextFile:
        return CommandState::on();
    case cmd::ReloadHtmlInBrowser:
    case cmd::CopyHtmlLink:
        return CommandState::on(isHtm());
    default:
        return QzMDIEditChild::commandState(id);
    }
}

// True means the command was handled here, not that it succeeded: a failed save returns true as
// well.
bool TextFileEditor::runCommand(int id) {
    switch (id) {
    case cmd::SaveFile:
        save();
        return true;
    case cmd::SaveFileAs:
        saveAs();
        return true;
    case cmd::CloseTextFile:
        close();
        return true;
    case cmd::ReloadHtmlInBrowser:
        // The browser is given the file on disk, so nothing is opened unless the document reports
        // success.
        if (m_document->saveForBrowser())
            host().openExternally(qtext(m_document->fileName().string()));
        return true;
    case cmd::CopyHtmlLink:
        // Tested again because runCommand() does not consult commandState().
        if (isHtm())
            QApplication::clipboard()->setText(qtext(m_document->htmlLink()));
        return true;
    default:
        return QzMDIEditChild::runCommand(id);
    }
}

// An untitled text has no path to come back to and is not recorded. Caret positions above 32767
// are stored as 32767.
void TextFileEditor::recordPlace() {
    if (jumps::JumpChain* chain = host().jumpChain(); chain && !untitled())
        chain->record({documentPath().string(), std::string(jumps::TJumpInfo::kTextWindow), false,
                       static_cast<int>(std::min<std::size_t>(buffer().caret(), 0x7FFF))});
}

bool TextFileEditor::textDoubleClicked() {
    if (messages().longOperation())
        return false;
    const std::optional<std::string> link = jumps::htmlLinkAt(buffer().text(), buffer().caret());
    if (!link)
        return false;
    const jumps::HtmlLinkParts parts = jumps::splitHtmlLink(*link);
    if (parts.file.empty()) {
        // An anchor of this file: its name in quotes, searched from the top.
        const std::size_t start = buffer().selectionStart(), end = buffer().selectionEnd();
        const std::size_t caret = buffer().caret();
        recordPlace();
        // If the search fails, the earlier selection is put back with its direction: for 5 to 9, a
        // caret at 5 gives select(9, 5) and a caret at 9 gives select(5, 9).
        if (!editing::EditorSearch::selectFromTop(editText(), "\"" + parts.anchor + "\""))
            editText().select(caret == start ? end : start, caret);
        return true;
    }
    // Recorded before the host opens anything, while this window's path and caret are still the
    // place the user is leaving.
    recordPlace();
    OutsideTarget target;
    target.target = ansi::toUtf8(parts.file);
    if (!untitled())
        target.baseDirectory = documentPath().parent_path();
    std::error_code ec;
    // An absolute link replaces the base directory here. In an untitled text the base is empty, so
    // a relative link is looked up from the working directory.
    const std::filesystem::path file = target.baseDirectory / target.target;
    // Queries the keyboard as it is now, not as of the last event Qt delivered.
    const bool shift = (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
    const bool web = target.target.find("://") != std::string::npos ||
                     ansi::startsWithNoCase(target.target, "mailto:");
    // An existing .HTM file opens in a text window unless Shift is held: page.htm with the anchor
    // top becomes page.htm::, the text window's name and "top" in quotes. Web and mail links,
    // other extensions (.HTML included) and files not found go to the host under their plain name.
    // With `ec` given, a file system error counts as not found instead of throwing.
    if (!web && ansi::endsWithNoCase(parts.file, ".HTM") && !shift &&
        std::filesystem::is_regular_file(file, ec)) {
        target.target += "::";
        target.target += jumps::TJumpInfo::kTextWindow;
        if (!parts.anchor.empty())
            target.target += "\"" + ansi::toUtf8(parts.anchor) + "\"";
    }
    host().openOutsideTarget(target);
    return true;
}

} // namespace topicraft::app
