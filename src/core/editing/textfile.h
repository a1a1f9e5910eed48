#pragma once
// Reading and writing the files the editors show: text files and HTML pages
// in text file editors, a topic's working copy and its "Save to Text File".
// A text is read whole and must stay below the editor's limit; it is written
// as a complete new file that replaces the old one, the old one becoming the
// file with the extension BAK.

#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft::editing {

class TextFile {
public:
    static constexpr char kEndOfFile = 26; // Ctrl+Z

    // The whole file into `out`. A text file editor's text ends at the first
    // Ctrl+Z (`stopAtCtrlZ`). A file that cannot be opened gives message 26,
    // one of the limit's size or more message 6; both leave `out` empty.
    static bool read(const std::filesystem::path& path, std::string& out, bool stopAtCtrlZ);

    // Writes `bytes` as the file's whole content. A read-only file gives
    // message 286, a read-only backup 284, any failure to write message 10;
    // the file then stays as it was.
    static bool write(const std::filesystem::path& path, std::string_view bytes,
                      bool keepBackup = true);

    // "notes.txt" -> "notes.BAK" beside it.
    static std::filesystem::path backupName(const std::filesystem::path& path);
};

} // namespace topicraft::editing
