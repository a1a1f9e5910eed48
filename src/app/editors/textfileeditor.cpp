#include "app/editors/textfileeditor.h"

#include "app/editors/idocumenthost.h"
#include "app/editors/qtext.h"
#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <fstream>

namespace topicraft::app {

namespace {

constexpr char kCtrlZ = 26;

std::filesystem::path backupName(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup.replace_extension("BAK");
    return backup;
}

} // namespace

TextFileEditor::TextFileEditor(IDocumentHost& host, QWidget* parent)
    : QzMDIEditChild(ChildKind::TextEditor, host, parent) {
    setObjectName(QString::fromLatin1(kWindowClass.data(), kWindowClass.size()));
    updateTitle();
}

bool TextFileEditor::load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        messages().error(msg::CantOpenFile, StringTable::text(msg::TextFileKind), name);
        return false;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size >= static_cast<std::uintmax_t>(kTextLimit)) {
        messages().error(msg::FileTooLarge, name);
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        messages().error(msg::CantOpenFile, StringTable::text(msg::TextFileKind), name);
        return false;
    }
    // An old end-of-file mark: nothing behind it belongs to the text.
    if (auto end = bytes.find(kCtrlZ); end != std::string::npos)
        bytes.resize(end);
    m_crlf = bytes.find("\r\n") != std::string::npos || bytes.find('\n') == std::string::npos;
    QString text = qtext(ansi::toUtf8(bytes));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    editor()->setPlainText(text);
    setModified(false);
    m_file = std::filesystem::absolute(file);
    updateTitle();
    return true;
}

bool TextFileEditor::isHtm() const {
    return ansi::endsWithNoCase(m_file.string(), ".HTM");
}

void TextFileEditor::updateTitle() {
    setWindowTitle(untitled() ? qtext(msg::UntitledTextFile) + QStringLiteral("[*]")
                              : qtext(displayName(m_file)) + QStringLiteral("[*]"));
}

bool TextFileEditor::writeTo(const std::filesystem::path& file) {
    const std::string name = file.string();
    QString text = editor()->toPlainText();
    if (m_crlf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    std::string bytes, bad;
    if (!ansi::fromUtf8(utf8(text), bytes, &bad)) {
        messages().error(msg::NoAnsiForm, displayName(file), bad);
        return false;
    }
    if (fileio::nameExists(file)) {
        if (fileio::isReadOnlyFile(file)) {
            messages().error(msg::FileReadOnly, name);
            return false;
        }
        // The previous version lives on as the BAK file.
        const std::filesystem::path backup = backupName(file);
        if (fileio::nameExists(backup)) {
            if (fileio::isReadOnlyFile(backup) || !fileio::removeFile(backup)) {
                messages().error(msg::BackupReadOnly, backup.string());
                return false;
            }
        }
        // A second name for the old file, then the new text renamed over the
        // first: the file is whole at every moment and keeps its rights.
        std::error_code ec;
        if (!fileio::linkFile(file, backup) && !std::filesystem::copy_file(file, backup, ec)) {
            messages().error(msg::UnableToWriteFile, backup.string());
            return false;
        }
    }
    if (!fileio::replaceFile(file, bytes)) {
        messages().error(msg::UnableToWriteFile, name);
        return false;
    }
    return true;
}

bool TextFileEditor::save() {
    if (!modified())
        return true;
    if (untitled())
        return saveAs();
    if (!writeTo(m_file))
        return false;
    setModified(false);
    return true;
}

bool TextFileEditor::saveAs() {
    platform::SaveFileRequest request;
    request.title = StringTable::text(msg::SaveTextFileTitle);
    request.defaultExtension = "txt";
    request.initial = untitled() ? std::filesystem::path("UNTITLED.TXT") : m_file;
    auto chosen = host().prompts().saveFileName(request);
    if (!chosen)
        return false;
    const std::filesystem::path target = std::filesystem::absolute(*chosen);
    if (!untitled() && fileio::sameFile(target, m_file)) {
        setModified(true);
        return save();
    }
    if (fileio::nameExists(target)) {
        if (messages().question(StringTable::text(msg::FileChangedTitle), msg::ReplaceCurrentFile,
                                target.string()) != platform::ResultYes)
            return false;
    }
    if (!writeTo(target))
        return false;
    m_file = target;
    setModified(false);
    updateTitle();
    host().documentRenamed(this);
    return true;
}

bool TextFileEditor::findAnchor(const QString& text) {
    editor()->moveCursor(QTextCursor::Start);
    return editor()->find(text);
}

bool TextFileEditor::canClose() {
    if (!modified())
        return true;
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
    const std::string_view title = StringTable::text(msg::FileChangedTitle);
    const int answer = untitled()
                           ? messages().question(title, msg::UntitledFileChanged)
                           : messages().question(title, msg::FileChangedSave, m_file.string());
    if (answer == platform::ResultYes)
        return save();
    return answer == platform::ResultNo;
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
        if (isHtm() && save())
            host().openExternally(qtext(m_file.string()));
        return true;
    case cmd::CopyHtmlLink:
        if (isHtm()) {
            const std::string name = m_file.filename().string();
            QApplication::clipboard()->setText(
                qtext(MessageService::formatFromTable(msg::HtmlLinkText, name, name)));
        }
        return true;
    default:
        return QzMDIEditChild::runCommand(id);
    }
}

} // namespace topicraft::app
