#pragma once
// Reads a help project file: [OPTIONS], [FILES], [MAP] (its own lines and
// the #include files that the help build's INC file provides), [WINDOWS],
// [CONFIG] and [BAGGAGE]. The help build writes the file for a DOS
// compiler, so inserted values and paths come in code page 850 and DOS path
// form; window and macro lines stay ANSI. A file that the build wrote
// without that conversion says so in a comment line of its own (the mark
// in core/base/oemtext.h) and is read as ANSI throughout.

#include "core/hlp/diagnostics.h"
#include "core/hlp/project.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft::hlp {

class ProjectReader {
public:
    static constexpr int kMaxIncludeDepth = 8;
    static constexpr std::size_t kMaxWindows = 255;

    explicit ProjectReader(Diagnostics& diagnostics) : m_diag(diagnostics) {}

    // `text` is the project file's content, `path` its name.
    Project read(std::string_view text, const std::filesystem::path& path);

private:
    void option(const std::string& key, const std::string& value, const std::string& where);
    void mapText(std::string_view text, const std::string& file, int depth, bool generated);
    void mapLine(std::string_view line, const std::string& where, int depth, bool generated);
    void include(std::string_view name, const std::string& where, int depth, bool generated);
    void window(std::string_view line, const std::string& where);
    std::filesystem::path pathValue(std::string_view text) const;
    // An inserted value as ANSI, from the character set the file is in.
    std::string ansiValue(std::string_view text) const;

    Diagnostics& m_diag;
    Project m_project;
    std::string m_name;
    bool m_ansi = false;
};

// True when one line of `text` is the build's mark of a file in the ANSI set.
bool markedAnsi(std::string_view text);

} // namespace topicraft::hlp
