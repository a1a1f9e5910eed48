#include "core/hlp/diagnostics.h"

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

void Diagnostics::note(const std::string& text) {
    // A summary must never be taken for a finding.
    add("  " + text);
}

} // namespace topicraft::hlp
