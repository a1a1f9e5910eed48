#pragma once
// The value half of a topic index entry: where the topic's text lies and its
// topic window record. The string itself is the working copy's path; empty
// (or starting with '~') while the text is still in the folder file.

#include "core/base/vstring.h"
#include "core/folder/topicwindowrecord.h"

#include <cstdint>

namespace topicraft::folder {

class TopicValue : public VString {
public:
    explicit TopicValue(std::string_view workingCopy) : VString(workingCopy) {}

    const std::string& workingCopyName() const { return text(); }
    void setWorkingCopyName(std::string_view name) { assign(name); }
    bool hasWorkingCopy() const { return !empty() && text()[0] != '~'; }

    TopicWindowRecord& record() { return m_record; }
    const TopicWindowRecord& record() const { return m_record; }

    // Offsets in the folder file of the first and the last content byte; an
    // empty content has end = start - 1. 64-bit so that folders beyond 2 GB
    // cannot wrap into a wrong range.
    std::int64_t contentStart() const { return m_start; }
    std::int64_t contentEnd() const { return m_end; }
    std::int64_t contentLength() const { return m_end - m_start + 1; }
    void setContentRange(std::int64_t start, std::int64_t end) {
        m_start = start;
        m_end = end;
    }

private:
    TopicWindowRecord m_record;
    std::int64_t m_start = 0;
    std::int64_t m_end = 0;
};

} // namespace topicraft::folder
