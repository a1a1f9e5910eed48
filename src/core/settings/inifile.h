#pragma once
// An INI file with the semantics of the Windows private profile functions,
// edited in place so that everything else in the file survives a write.
//
// Reading: section names and keys compare without regard to letter case; the
// first section of a name is the one that counts, and in it the first line
// with the key; the value is the text after the first '=' with blanks and tabs
// removed at both ends, then one pair of matching single or double quotes
// around it. Lines whose first non-blank character is ';' are comments. A missing file, section or
// key gives the caller's default.
//
// Writing: only the line of the key changes (or is added or removed); every
// other byte of the file — comments, blank lines, unknown sections, the order
// of lines, their line ends — stays as it was. The same class writes ERRORLOG
// into a help project file, which other tools read as well.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::settings {

class IniFile {
public:
    explicit IniFile(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& path() const { return m_path; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    // The platform's integer reading: an optional sign and the decimal digits
    // that begin the value; a value without digits is 0, an empty one or a
    // missing key gives the default.
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    bool hasKey(std::string_view section, std::string_view key) const;

    // Sets the key's value: replaces it in the first line of the key, adds the
    // key after the last key of its section, or adds the section at the end of
    // the file (which is created when missing). Fails on an unwritable or
    // read-only file and on a name or value that would not read back as
    // written (a line break anywhere, '=' or a leading '[' or ';' in the key,
    // ']' in the section name, blanks at either end of a name).
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in the section that reads; true when the
    // key is gone, so that it no longer reads back.
    bool deleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines, so that no later
    // duplicate of the section takes its place.
    bool deleteSection(std::string_view section);

    // The same operations on the text of a file in memory.
    static std::optional<std::string> lookup(std::string_view text, std::string_view section,
                                             std::string_view key);
    // The edited text; nullopt when the names or the value are not writable.
    // A missing value removes the key (every copy of it that a read finds).
    static std::optional<std::string> withValue(std::string_view text, std::string_view section,
                                                std::string_view key,
                                                std::optional<std::string_view> value);
    static std::string withoutSection(std::string_view text, std::string_view section);

    static bool isWritableSection(std::string_view section);
    static bool isWritableKey(std::string_view key);
    static bool isWritableValue(std::string_view value);

private:
    bool replaceText(std::string_view before, const std::string& after);

    std::filesystem::path m_path;
};

} // namespace topicraft::settings
