/*
 * Hands out a text held in memory one line at a time, each with its line feed if it has one, by
 * moving m_next forward; open() rewinds to the start.
 */
#include "core/tcml/memorystatementsource.h"

namespace topicraft::tcml {

IStatementSource::Status MemoryStatementSource::open() {
    m_next = 0;
    return Status::Ok;
}

IStatementSource::Status MemoryStatementSource::readLine(std::string& line) {
    if (m_next >= m_text.size())
        return Status::End;
    std::size_t end = m_text.find('\n', m_next);
    end = end == std::string_view::npos ? m_text.size() : end + 1;
    line.assign(m_text.substr(m_next, end - m_next));
    m_next = end;
    return Status::Ok;
}

} // namespace topicraft::tcml
