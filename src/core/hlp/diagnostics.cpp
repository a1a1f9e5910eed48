#include "core/hlp/diagnostics.h"

#include "core/hlp/project.h"

namespace topicraft::hlp {

void Diagnostics::add(std::string line) {
    for (char& c : line)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    if (line.size() > kMaxLine)
        line = line.substr(0, kMaxLine - 3) + "...";
    if (m_lines.size() >= kMaxLines) {
        if (!m_truncated)
            m_lines.emplace_back("Further messages left out.");
        m_truncated = true;
        return;
    }
    m_lines.push_back(std::move(line));
}

void Diagnostics::error(const std::string& where, const std::string& what) {
    ++m_errors;
    add("Error: " + (where.empty() ? std::string() : where + ": ") + what);
}

void Diagnostics::warning(const std::string& where, const std::string& what) {
    ++m_warnings;
    add("Warning: " + (where.empty() ? std::string() : where + ": ") + what);
}

void Diagnostics::unreadable(const std::string& where, const std::string& kind,
                             const std::filesystem::path& file, fileio::ReadRefusal why) {
    const std::string name = file.string();
    switch (why) {
    case fileio::ReadRefusal::NotRegular:
        error(where, "the " + kind + " " + name + " is not a regular file");
        break;
    case fileio::ReadRefusal::TooLarge:
        error(where, "the " + kind + " " + name + " is larger than " +
                         std::to_string(kMaxSourceSize) + " bytes");
        break;
    case fileio::ReadRefusal::Unreadable:
    case fileio::ReadRefusal::None:
        error(where, "cannot read the " + kind + " " + name);
        break;
    }
}

void Diagnostics::note(const std::string& text) {
    // A summary must never be taken for a finding.
    add("  " + text);
}

} // namespace topicraft::hlp
