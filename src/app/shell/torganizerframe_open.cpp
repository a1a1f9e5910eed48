// Opening a document: web addresses and other files through the desktop,
// folders through the folder windows, text files in text file editors.
#include "app/editors/textfileeditor.h"
#include "app/shell/commandline.h"
#include "app/shell/ddecommand.h"
#include "app/shell/ifolderwindowfactory.h"
#include "app/shell/shellopener.h"
#include "app/shell/torganizerframe.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/settings/settingscatalogue.h"
#include "resources/commandids.h"

#include <QMdiArea>
#include <QStatusBar>
#include <unistd.h>

namespace topicraft::app {

namespace {

// Goes by the ending of the name alone, whatever its case, so a.qxn and A.QXN both count; the file
// is not read.
bool isFolderFile(const std::filesystem::path& path) {
    return ansi::endsWithNoCase(path.string(), ".QXN");
}

// The path completed with the current directory; its directory must be one
// we can enter.
std::optional<std::filesystem::path> accessiblePath(const std::string& text) {
    // Only the directory is checked. A file name that does not exist passes and is left for the
    // opener to deal with.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(text, ec);
    if (ec)
        return std::nullopt;
    // Resolves dots in the text without following links: /tmp/a/../b.qxn becomes /tmp/b.qxn. It
    // comes before parent_path so that the directory checked is the one in the returned path.
    path = path.lexically_normal();
    const std::filesystem::path dir = path.parent_path();
    if (!std::filesystem::is_directory(dir, ec) || ::access(dir.c_str(), X_OK) != 0)
        return std::nullopt;
    return path;
}

} // namespace

bool TOrganizerFrame::openDocument(const DocumentRequest& request) {
    restoreFromMinimized();
    // Tested before the path is made absolute, which would turn an address into a local file name.
    if (DocumentRequest::isWebAddress(request.path))
        return openExternal(qtext(request.path), QString());

    if (request.path.empty()) {
        messages().error(msg::CantOpenFile, "", request.path);
        return false;
    }
    auto path = accessiblePath(request.path);
    if (!path) {
        messages().error(msg::CantAccessPath, request.path);
        return false;
    }
    // The folder test comes before externalAllowed is looked at, so a folder opens in its own
    // window even when the caller lets other files go to the desktop.
    if (isFolderFile(*path))
        return openFolder(*path, request.topic);
    if (request.externalAllowed && !request.hasTextWindowHint())
        return openExternal(qtext(path->string()), qtext(path->parent_path().string()));
    return openTextEditor(*path, request.caret, qtext(request.anchor())) != nullptr;
}

// The existence check runs first, so a missing file gives a message and leaves a minimized frame
// as it is. A web address has no file to check and goes straight on.
bool TOrganizerFrame::openExistingDocument(const DocumentRequest& request) {
    std::error_code ec;
    if (!DocumentRequest::isWebAddress(request.path) &&
        !std::filesystem::exists(request.path, ec)) {
        messages().error(msg::CantOpenFile, "", request.path);
        return false;
    }
    return openDocument(request);
}

bool TOrganizerFrame::openExternal(const QString& target, const QString& workingDirectory) {
    showStatus(StringTable::text(msg::OpeningExternal));
    const int code = ShellOpener::open(target, workingDirectory);
    statusBar()->clearMessage();
    // Codes above 32 mean success, as with ShellExecute on Windows: 33 is success, 32 is still an
    // error.
    if (code > 32)
        return true;
    if (code == ShellOpener::kNoAssociation)
        messages().error(msg::JumpNoApplication);
    else
        messages().error(msg::JumpShellError, code);
    return false;
}

bool TOrganizerFrame::openExternally(const QString& file) {
    return openExternal(file, qtext(std::filesystem::path(utf8(file)).parent_path().string()));
}

bool TOrganizerFrame::openFolder(const std::filesystem::path& file, const std::string& topic) {
    // Looked up before the window limit is tested: a folder that is already open needs no new
    // window, so it can be reached even when no more are allowed.
    if (QzMDIChild* open = findDocument(file, ChildKind::FolderWindow)) {
        m_mdi->setActiveSubWindow(open);
        if (!topic.empty() && m_folderFactory)
            m_folderFactory->openTopic(open, topic);
        return true;
    }
    if (!m_folderFactory) {
        messages().error(msg::FolderWindowsUnavailable, file.string());
        return false;
    }
    if (!windowLimitAllows())
        return false;
    if (!m_workDirectory) {
        // Nowhere to keep working copies: the program can not go on safely.
        messages().error(msg::CantCreateTempFile, file.string());
        close();
        return false;
    }
    // A new window gets its topic here, while one already open gets it through openTopic above. On
    // null nothing has been added and the recent files stay unchanged.
    QzMDIChild* window = m_folderFactory->createFolderWindow(file, *m_workDirectory, topic);
    if (!window)
        return false;
    // The factory is told only once the frame has taken the window in; keep this order.
    addChild(window);
    m_folderFactory->windowAdded(window);
    m_recent.add(file);
    rebuildRecentFiles();
    return true;
}

TextFileEditor* TOrganizerFrame::openTextEditor(const std::filesystem::path& file,
                                                std::optional<long> caret, const QString& anchor) {
    // The cast relies on findDocument returning only windows of the kind asked for; null stays
    // null. An editor already open keeps its text and takes just the caret, if one is given.
    if (auto* open = static_cast<TextFileEditor*>(findDocument(file, ChildKind::TextEditor))) {
        m_mdi->setActiveSubWindow(open);
        if (caret)
            open->setCaret(*caret);
        return open;
    }
    if (!windowLimitAllows())
        return nullptr;
    auto* editor = new TextFileEditor(*this);
    if (!editor->load(file)) {
        // The editor joins the frame only after a successful load, so until then it has to be
        // deleted here.
        delete editor;
        return nullptr;
    }
    addChild(editor);
    // An anchor wins over a caret when the request carries both.
    if (!anchor.isEmpty())
        editor->findAnchor(anchor);
    else if (caret)
        editor->setCaret(*caret);
    m_recent.add(editor->documentPath());
    rebuildRecentFiles();
    return editor;
}

QzMDIChild* TOrganizerFrame::findDocument(const std::filesystem::path& file, ChildKind kind) const {
    for (QzMDIChild* child : documentWindows(kind)) {
        const std::filesystem::path shown = child->documentPath();
        // A window without a path, such as an untitled one, never matches. Equal paths settle it
        // at once; sameFile is for one file reached under two different names.
        if (!shown.empty() && (shown == file || fileio::sameFile(shown, file)))
            return child;
    }
    return nullptr;
}

bool TOrganizerFrame::openJumpTarget(const std::string& text) {
    // Another program's jump: a relative name counts from our own directory.
    std::error_code ec;
    // If the current directory cannot be read, the base stays empty and openOutsideTarget refuses
    // a relative name.
    return openOutsideTarget({.target = text, .baseDirectory = std::filesystem::current_path(ec)});
}

void TOrganizerFrame::executeDde(const DdeCommand& command) {
    switch (command.kind) {
    case DdeCommand::Kind::RestoreMin:
        restoreFromMinimized();
        break;
    case DdeCommand::Kind::OpenFile:
        // A later start hands its command line over this way: the file is
        // checked as the first start checks its own.
        openExistingDocument({.path = command.argument, .externalAllowed = true});
        break;
    case DdeCommand::Kind::OpnTopic:
        // This way does not pass through openDocument, so it does not restore a minimized frame.
        openJumpTarget(command.argument);
        break;
    case DdeCommand::Kind::NoDdeAction:
    case DdeCommand::Kind::Unknown:
        break;
    }
}

void TOrganizerFrame::restoreFromMinimized() {
    // Only for a minimized frame: showNormal would take a maximized one out of that state.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TOrganizerFrame::newFolder() {
    if (!windowLimitAllows())
        return;
    if (!m_folderFactory) {
        messages().error(msg::FolderWindowsUnavailable, StringTable::text(msg::UntitledName));
        return;
    }
    if (!m_workDirectory)
        return;
    // An empty path makes an untitled folder, which has no name to enter among the recent files.
    if (QzMDIChild* window = m_folderFactory->createFolderWindow({}, *m_workDirectory, {})) {
        addChild(window);
        m_folderFactory->windowAdded(window);
    }
}

void TOrganizerFrame::openFolderDialog() {
    platform::OpenFileRequest request;
    request.title = std::string(StringTable::text(msg::OpenFolderTitle));
    request.filters = {{std::string(StringTable::text(msg::FolderFileFilter)), "*.QXN"}};
    request.defaultExtension = "qxn";
    request.requireExtension = true;
    const std::optional<std::filesystem::path> chosen = prompts().openFileName(request);
    if (chosen && !chosen->empty())
        openDocument({.path = chosen->string()});
}

void TOrganizerFrame::openTextFileDialog() {
    // Asked before the dialog, so that nobody picks a file that could not be opened;
    // openTextEditor asks again.
    if (!windowLimitAllows())
        return;
    const std::string pattern = m_settings.readString(settings::kLastTxtExtension);
    std::string label(StringTable::text(msg::TextFilesFilter));
    // Puts the remembered pattern into the label, replacing the five characters of *.TXT, so that
    // label and filter agree. A label without that text stays as it is.
    if (const size_t at = label.find("*.TXT"); at != std::string::npos)
        label.replace(at, 5, pattern);
    platform::OpenFileRequest request;
    request.title = std::string(StringTable::text(msg::OpenTextFileTitle));
    request.filters = {{label, pattern}};
    // No default extension: on Linux a text file often has none (README),
    // and the dialog would look for README.TXT instead.
    if (const auto chosen = prompts().openFileName(request); chosen && !chosen->empty())
        openChosenTextFile(*chosen);
}

bool TOrganizerFrame::openChosenTextFile(const std::filesystem::path& file) {
    // The extension is remembered only for a file that did open.
    if (!openTextEditor(file))
        return false;
    const std::string extension = file.extension().string();
    // The extension includes its dot, and at most three characters after it are kept: .html gives
    // *.htm, .c gives *.c. With no extension, or a lone dot, the pattern falls back to *.TXT.
    const std::string remembered =
        extension.size() > 1 ? "*." + extension.substr(1, 3) : std::string("*.TXT");
    m_settings.writeString(settings::kSectionInit, settings::kLastTxtExtension.key, remembered);
    return true;
}

} // namespace topicraft::app
