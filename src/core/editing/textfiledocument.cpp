/*
 * Ties an edit window's buffer to a file on disk: opening, saving, saving under another name and
 * asking before a close. The path and the buffer's modified flag carry the state; both change only
 * after the read or write has succeeded, so a failure leaves the document as it was. save and
 * saveAs hand over to each other, depending on whether the document has a file and whether the
 * chosen name is that file. A topic's text is exported through the same dialog and checks, without
 * a document.
 */
#include "core/editing/textfiledocument.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/editing/textfile.h"

namespace topicraft::editing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProposedName = "UNTITLED.TXT";

} // namespace

TextFileDocument::TextFileDocument(ITextBuffer& buffer, platform::IPrompts& prompts)
    : m_buffer(buffer), m_prompts(prompts) {}

// Reads into a local string first, so a file that is refused leaves the shown text alone. The flag
// is cleared after setText, so that the fresh text counts as unmodified.
bool TextFileDocument::open(const fs::path& path) {
    std::string text;
    if (!TextFile::read(path, text, true))
        return false;
    m_buffer.setText(text);
    m_buffer.setModified(false);
    m_path = path;
    return true;
}

std::string TextFileDocument::title() const {
    return untitled() ? std::string(StringTable::text(msg::UntitledTextFile)) : displayName(m_path);
}

// True means nothing is left to save, so an unmodified text succeeds without being written, even
// when untitled.
bool TextFileDocument::save() {
    if (!m_buffer.modified())
        return true;
    if (untitled())
        return saveAs();
    return guardMemory([&] {
        if (!TextFile::write(m_path, m_buffer.text()))
            return false;
        m_buffer.setModified(false);
        return true;
    });
}

bool TextFileDocument::saveAs() {
    std::optional<fs::path> chosen =
        m_prompts.saveFileName(saveRequest(untitled() ? fs::path() : fileio::directoryOf(m_path)));
    // A cancelled dialog gives no path and counts as not saved.
    return chosen && saveAs(*chosen);
}

bool TextFileDocument::saveAs(const fs::path& chosen) {
    // Choosing the document's own file is a plain save, with no question about replacing it.
    if (!untitled() && fileio::sameFile(chosen, m_path))
        return save();
    if (!targetAccepted(chosen))
        return false;
    return guardMemory([&] {
        if (!TextFile::write(chosen, m_buffer.text()))
            return false;
        m_path = chosen;
        m_buffer.setModified(false);
        return true;
    });
}

bool TextFileDocument::canClose() {
    if (!m_buffer.modified())
        return true;
    const std::string caption(StringTable::text(msg::FileChangedTitle));
    const int answer =
        untitled() ? messages().question(caption, msg::UntitledFileChanged)
                   : messages().question(caption, msg::FileChangedSave, displayName(m_path));
    // A save that fails or is cancelled keeps the window open. No gives up the changes, and any
    // other answer stops the close.
    if (answer == platform::ResultYes)
        return save();
    return answer == platform::ResultNo;
}

bool TextFileDocument::isHtmPage() const {
    // "page.htm" passes in either case of letters, but "page.html" does not.
    return !untitled() && ansi::endsWithNoCase(m_path.filename().string(), ".HTM");
}

bool TextFileDocument::saveForBrowser() {
    // An untitled text stops at the first test, so no file dialog appears from here.
    return isHtmPage() && save();
}

std::string TextFileDocument::htmlLink() const {
    if (!isHtmPage())
        return {};
    const std::string name = displayName(m_path);
    return MessageService::formatFromTable(msg::HtmlLinkText, name, name);
}

std::string TextFileDocument::lastTxtExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    // The extension includes its dot, so a size of 1 is a bare dot. "page.html" gives "*.htm", cut
    // to three letters, and "README" gives "*.TXT".
    if (ext.size() <= 1)
        return "*.TXT";
    return "*." + ext.substr(1, 3);
}

bool TextFileDocument::saveTopicToTextFile(const ITextBuffer& buffer, platform::IPrompts& prompts) {
    std::optional<fs::path> chosen = prompts.saveFileName(saveRequest({}));
    if (!chosen || !targetAccepted(*chosen))
        return false;
    const int answer = messages().question(MessageService::programName(), msg::BreakIntoLines);
    // No is a valid choice here, meaning the text without the window's soft breaks; only an answer
    // that is neither Yes nor No cancels.
    if (answer != platform::ResultYes && answer != platform::ResultNo)
        return false;
    return guardMemory([&] {
        return TextFile::write(*chosen, answer == platform::ResultYes ? buffer.displayedLines()
                                                                      : buffer.text());
    });
}

bool TextFileDocument::targetAccepted(const fs::path& chosen) {
    if (!fileio::nameExists(chosen))
        return true;
    if (messages().question(StringTable::text(msg::FileChangedTitle), msg::ReplaceCurrentFile,
                            displayName(chosen)) != platform::ResultYes)
        return false;
    // TextFile::write makes this check again; made here, it also spares saveTopicToTextFile its
    // line break question.
    if (fileio::isReadOnlyFile(fileio::resolveLinks(chosen))) {
        messages().error(msg::FileReadOnly, displayName(chosen));
        return false;
    }
    return true;
}

platform::SaveFileRequest TextFileDocument::saveRequest(const fs::path& directory) {
    platform::SaveFileRequest request;
    request.title = StringTable::text(msg::SaveTextFileTitle);
    request.filters.push_back({std::string(StringTable::text(msg::TextFilesFilter)), "*.TXT"});
    request.defaultExtension = "txt";
    // With an empty directory this is the bare proposed name.
    request.initial = directory / kProposedName;
    // The program asks about replacing and refuses read-only files itself.
    request.refuseReadOnly = false;
    return request;
}

} // namespace topicraft::editing
