#pragma once
// Writes the lines of a text export. A line without its own end gets CR LF.
// With a break column, a longer line is broken at the last blank before the
// column, or at the column when it has none; tabs count to the next multiple
// of the tab size, and each continuation starts without blanks and tabs.

#include "core/base/bytesink.h"

#include <string_view>

namespace topicraft::folder {

class TextWriter {
public:
    static constexpr int kDefaultTabSize = 8;
    static constexpr int kMaxTabSize = 16;

    explicit TextWriter(ByteSink& sink) : m_sink(sink) {}

    // 0 (or less): lines are written as they are.
    void setBreakColumn(int column) { m_breakColumn = column > 0 ? column : 0; }
    // A size outside 1..16 counts as 8.
    void setTabSize(int size) {
        m_tabSize = size >= 1 && size <= kMaxTabSize ? size : kDefaultTabSize;
    }

    void writeLine(std::string_view line);
    // False once a write has failed.
    bool ok() const { return m_sink.ok(); }

private:
    // Where a line that is wider than the break column ends its first
    // part; npos when the line fits.
    std::size_t breakPoint(std::string_view content) const;

    ByteSink& m_sink;
    int m_breakColumn = 0;
    int m_tabSize = kDefaultTabSize;
};

} // namespace topicraft::folder
