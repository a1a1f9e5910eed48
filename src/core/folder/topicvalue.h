#pragma once
// The value half of a topic index entry: where the topic's text lies and its
// topic window record. A topic edited in this session also has a working
// copy, whose path is kept with the entry's rare parts; its name is empty
// (or starts with '~') while the text is still in the folder file or, for
// a new topic whose text went to the folder's text spool, in the spool.

#include "core/folder/entryextras.h"
#include "core/folder/topicwindowrecord.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace topicraft::folder {

class TopicValue {
public:
    explicit TopicValue(std::string_view workingCopy) {
        if (!workingCopy.empty())
            makeExtras().workingCopy().assign(workingCopy);
    }
    TopicValue(const TopicValue&) = delete;
    TopicValue& operator=(const TopicValue&) = delete;

    const std::string& workingCopyName() const {
        return m_extras ? m_extras->workingCopy() : noWorkingCopy();
    }
    void setWorkingCopyName(std::string_view name) {
        if (name.empty() && !m_extras)
            return;
        makeExtras().workingCopy().assign(name);
        if (hasWorkingCopy())
            m_length &= kLengthMask;
    }
    bool hasWorkingCopy() const {
        const std::string& name = workingCopyName();
        return !name.empty() && name[0] != '~';
    }
    // The content range lies in the folder's text spool, not in its file.
    bool spooled() const { return inSpool() && !hasWorkingCopy(); }
    // Whether the content range lies in the folder file.
    bool inFolderFile() const { return !inSpool() && !hasWorkingCopy(); }

    TopicWindowRecord& record() { return m_record; }
    const TopicWindowRecord& record() const { return m_record; }

    // Offsets in the folder file of the first and the last content byte; an
    // empty content has end = start - 1. The start is 64-bit so that folders
    // beyond 2 GB cannot wrap into a wrong range; one topic's text is far
    // below 2 GB (a stored one below 64 KB), so its length takes 31 bits.
    std::int64_t contentStart() const { return m_start; }
    std::int64_t contentEnd() const { return m_start + contentLength() - 1; }
    std::int64_t contentLength() const { return m_length & kLengthMask; }
    void setContentRange(std::int64_t start, std::int64_t end) { setRange(start, end, false); }
    void setSpooledRange(std::int64_t start, std::int64_t end) { setRange(start, end, true); }

    // The rare parts, null until one of them was set.
    const EntryExtras* extras() const { return m_extras.get(); }
    EntryExtras& makeExtras() {
        if (!m_extras)
            m_extras = std::make_unique<EntryExtras>();
        return *m_extras;
    }

private:
    static constexpr std::uint32_t kSpooledBit = 0x80000000u;
    static constexpr std::uint32_t kLengthMask = kSpooledBit - 1;

    static const std::string& noWorkingCopy() {
        static const std::string none;
        return none;
    }
    bool inSpool() const { return (m_length & kSpooledBit) != 0; }
    void setRange(std::int64_t start, std::int64_t end, bool spooled) {
        const std::int64_t length = end - start + 1;
        // A length beyond 31 bits would come back wrong: no text is that long.
        if (length < 0 || length > static_cast<std::int64_t>(kLengthMask))
            throw std::length_error("topic content range");
        m_start = start;
        m_length = static_cast<std::uint32_t>(length) | (spooled ? kSpooledBit : 0);
    }

    std::unique_ptr<EntryExtras> m_extras;
    std::int64_t m_start = 0;
    TopicWindowRecord m_record;
    // The content's length, and in the top bit whether it is in the spool.
    std::uint32_t m_length = 1;
};

} // namespace topicraft::folder
