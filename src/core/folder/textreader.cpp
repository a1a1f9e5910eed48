/*
 * Delivers a byte source as lines through one buffer that is refilled as it runs empty. start()
 * sets where the text ends, judges the first buffer and takes off a closing Ctrl-Z; readLine calls
 * it when needed and then copies out of the buffer, calling fill() for more. m_pos and m_used
 * bound the unread bytes in the buffer, while m_next and m_end bound what is still to be fetched.
 */
#include "core/folder/textreader.h"

#include <algorithm>
#include <cstring>

namespace topicraft::folder {

namespace {

constexpr char kCtrlZ = 0x1A;

// The last two bytes may hold a Ctrl-Z, so one followed by a single byte still passes. With fewer
// than two bytes only the NUL test counts.
bool holdsText(const char* data, std::size_t n) {
    if (std::memchr(data, 0, n))
        return false;
    const std::size_t tail = n < 2 ? 0 : n - 2;
    return std::memchr(data, kCtrlZ, tail) == nullptr;
}

} // namespace

TextReader::TextReader(const ByteSource& source) : m_source(source) {}

TextReader::Status TextReader::start() {
    if (m_started)
        return Status::Line;
    m_started = true;
    const std::int64_t size = m_source.size();
    if (size < 0)
        return Status::Error;
    m_buffer.resize(kBufferSize);
    m_end = size;
    if (!fill())
        return Status::Error;
    m_looksLikeText = holdsText(m_buffer.data(), m_used);
    if (m_used > 0 && static_cast<std::int64_t>(m_used) == size && m_buffer[m_used - 1] == kCtrlZ) {
        --m_used;
        --m_end;
    } else if (size > static_cast<std::int64_t>(m_used)) {
        // The file is larger than the buffer, so its last byte is read separately. For 50000 bytes
        // ending in the mark, m_end becomes 49999 and fill() never fetches it.
        char last = 0;
        if (m_source.readAt(size - 1, &last, 1) != 1)
            return Status::Error;
        if (last == kCtrlZ)
            --m_end;
    }
    return Status::Line;
}

bool TextReader::fill() {
    m_pos = 0;
    m_used = 0;
    const std::int64_t want =
        std::min<std::int64_t>(static_cast<std::int64_t>(m_buffer.size()), m_end - m_next);
    // A source may return less than was asked, so reading goes on until the buffer is full or the
    // text ends.
    while (static_cast<std::int64_t>(m_used) < want) {
        const std::int64_t got = m_source.readAt(m_next, m_buffer.data() + m_used,
                                                 static_cast<std::size_t>(want) - m_used);
        if (got < 0)
            return false;
        if (got == 0) {
            // The file shrank while it was read: what was there is the text.
            m_end = m_next;
            break;
        }
        m_used += static_cast<std::size_t>(got);
        m_next += got;
    }
    return true;
}

TextReader::Status TextReader::readLine(std::string& line, std::size_t maxBytes) {
    line.clear();
    if (!m_started && start() == Status::Error)
        return Status::Error;
    while (line.size() < maxBytes) {
        if (m_pos == m_used) {
            if (m_next >= m_end)
                break;
            if (!fill())
                return Status::Error;
            // A successful fill that brought nothing means the source has become shorter; what was
            // gathered so far is the last line.
            if (m_used == 0)
                break;
        }
        const char* from = m_buffer.data() + m_pos;
        const std::size_t room = maxBytes - line.size();
        const std::size_t take = std::min(m_used - m_pos, room);
        if (const void* lf = std::memchr(from, '\n', take)) {
            const std::size_t through =
                static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1;
            line.append(from, through);
            m_pos += through;
            return Status::Line;
        }
        // A CR at the cut may be the first half of a CR LF: it starts the
        // next line instead, so that the pair is never split.
        if (take == room && from[take - 1] == '\r' && line.size() + take > 1) {
            // With maxBytes 5, "abcd" CR LF gives "abcd" and then CR LF. The test for more than
            // one byte lets a lone CR through when maxBytes is 1; otherwise the call would deliver
            // nothing and look like the end.
            line.append(from, take - 1);
            m_pos += take - 1;
            break;
        }
        line.append(from, take);
        m_pos += take;
    }
    // A last line without LF still counts as a line.
    return line.empty() ? Status::End : Status::Line;
}

// An empty result does not mean the end: the line may run past the buffer. The view points into
// the buffer, so it holds only until the next read refills it.
std::string_view TextReader::peekLine() const {
    const char* from = m_buffer.data() + m_pos;
    const void* lf = m_pos < m_used ? std::memchr(from, '\n', m_used - m_pos) : nullptr;
    if (!lf)
        return {};
    return std::string_view(from,
                            static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1);
}

} // namespace topicraft::folder
