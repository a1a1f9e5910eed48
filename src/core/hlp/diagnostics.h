#pragma once
// The compiler's findings, in the form its results file takes: one line
// each, starting with "Error" or "Warning", short enough that a reader
// taking lines in pieces of 198 characters never splits one.

#include "core/base/fileio.h"

#include <filesystem>
#include <string>
#include <vector>

namespace topicraft::hlp {

class Diagnostics {
public:
    static constexpr std::size_t kMaxLine = 197;
    // A corrupt source could otherwise fill the results file without end.
    static constexpr std::size_t kMaxLines = 1000;

    void error(const std::string& where, const std::string& what);
    void warning(const std::string& where, const std::string& what);
    // The error for an input file that gave no bytes: `kind` ("map file")
    // and the file, with the reason the file layer refused it.
    void unreadable(const std::string& where, const std::string& kind,
                    const std::filesystem::path& file, fileio::ReadRefusal why);
    // A line that is neither, such as the closing summary.
    void note(const std::string& text);

    int errorCount() const { return m_errors; }
    int warningCount() const { return m_warnings; }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    void add(std::string line);

    std::vector<std::string> m_lines;
    int m_errors = 0;
    int m_warnings = 0;
    bool m_truncated = false;
};

} // namespace topicraft::hlp
