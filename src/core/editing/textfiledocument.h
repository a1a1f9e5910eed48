#pragma once
// The file side of a text file editor: which file it shows (or none yet),
// opening, Save, Save As, the can-close questions and the HTML commands of
// ".HTM" pages. The text itself lives in the buffer. Also the topic editor's
// "Save to Text File", which writes a topic's text without binding to the file.

#include "core/editing/itextbuffer.h"
#include "core/platform/iprompts.h"

#include <filesystem>
#include <string>

namespace topicraft::editing {

class TextFileDocument {
public:
    TextFileDocument(ITextBuffer& buffer, platform::IPrompts& prompts);

    // Reads the file into the buffer. False (message shown) when it cannot
    // be read; the window is then not shown.
    bool open(const std::filesystem::path& path);

    bool untitled() const { return m_path.empty(); }
    const std::filesystem::path& fileName() const { return m_path; }
    // The window title (UTF-8): the file's name, or "(Untitled Text File)".
    std::string title() const;

    // Save (Ctrl+S): nothing when unmodified, Save As when untitled.
    bool save();
    // Save As: asks for the name, then saveAs(name).
    bool saveAs();
    // The editor shows the chosen file afterwards; on failure it keeps its
    // old name and the text stays modified.
    bool saveAs(const std::filesystem::path& chosen);

    // The can-close test; the window is activated before it is asked.
    bool canClose();

    // Reload HTML in Browser and Copy HTML Link exist for ".HTM" files only.
    bool isHtmPage() const;
    // Saves the page before the browser is sent to it; false: do not open.
    bool saveForBrowser();
    // The clipboard text of Copy HTML Link (UTF-8).
    std::string htmlLink() const;

    // What the open dialog offers next time (LastTxtExtension): "*." and the
    // first three characters of the file's extension, or "*.TXT".
    static std::string lastTxtExtension(const std::filesystem::path& path);

    // A topic editor's "Save to Text File": asks for the name and whether the
    // paragraphs are broken into the lines the window shows.
    static bool saveTopicToTextFile(const ITextBuffer& buffer, platform::IPrompts& prompts);

private:
    // Message 8 for an existing file, 286 for a read-only one; true: write it.
    static bool targetAccepted(const std::filesystem::path& chosen);
    static platform::SaveFileRequest saveRequest(const std::filesystem::path& directory);

    ITextBuffer& m_buffer;
    platform::IPrompts& m_prompts;
    std::filesystem::path m_path;
};

} // namespace topicraft::editing
