/*
 * Reads one topic's text, either from its working copy or from its range in the folder file, and
 * hands it out in blocks or lines. open() picks the source and sizes the buffer; for a folder
 * range it also reads the first block, so a damaged range is reported before anything is
 * delivered. Later blocks come through fill(). readBlock and readLine share m_bufferPos, so they
 * can be mixed, and readAll is a loop over readBlock that starts wherever reading stands.
 */
#include "core/folder/tmemofile.h"

#include "core/base/littleendian.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/topicvalue.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::folder {

std::unique_ptr<TMemoFile> TMemoFile::open(const TopicValue& topic, const ByteSource* folderFile,
                                           std::string_view folderName, int handle) {
    // Both this allocation and the buffer's are checked here, so a shortage gives its message and
    // a null result, not an exception.
    std::unique_ptr<TMemoFile> m(new (std::nothrow) TMemoFile);
    if (!m) {
        messages().memoryShortage();
        return nullptr;
    }
    const bool fromCopy = topic.hasWorkingCopy();
    if (fromCopy) {
        fileio::UniqueFd fd(::open(topic.workingCopyName().c_str(), O_RDONLY | O_CLOEXEC));
        struct stat st {};
        if (!fd || fstat(fd.get(), &st) != 0) {
            messages().error(msg::CantOpenFile, stringRing().load(msg::TemporaryFileKind),
                             topic.workingCopyName());
            return nullptr;
        }
        m->m_ownFd = std::move(fd);
        // The length is taken once, at opening. fill() stops after that many bytes even if the
        // copy grows later.
        m->m_length = st.st_size;
    } else {
        m->m_folder = folderFile;
        m->m_position = topic.contentStart();
        m->m_length = topic.contentLength();
    }
    m->m_remaining = m->m_length;
    // The buffer is as large as the text, held between kMinBuffer and kMaxBuffer; a negative
    // length counts as 0 here and is refused for a folder range by readFirstBlock. The extra room
    // takes the length word in front and the closing NUL behind.
    std::size_t size = static_cast<std::size_t>(m->m_length < static_cast<std::int64_t>(kMaxBuffer)
                                                    ? (m->m_length > 0 ? m->m_length : 0)
                                                    : static_cast<std::int64_t>(kMaxBuffer));
    if (size < kMinBuffer)
        size = kMinBuffer;
    try {
        m->m_buffer.resize(kLead + size + kSpare);
    } catch (const std::bad_alloc&) {
        messages().memoryShortage();
        return nullptr;
    }
    // A working copy has no length word before its text, so it needs no check and its first block
    // waits for the first read.
    if (!fromCopy && !m->readFirstBlock()) {
        // Both advice texts are loaded first; the ring keeps them alive
        // while the message is formatted.
        const char* advice = stringRing().load(msg::ReadErrorAdvice);
        const char* report = stringRing().load(msg::ReadErrorReport);
        messages().error(msg::UnexpectedReadError, static_cast<unsigned>(handle), folderName,
                         advice, report);
        return nullptr;
    }
    return m;
}

// The integrity check of a range in the folder file: the length word that the
// format puts before every content block must be there and match the range.
// It comes in one read with the first block of the text, so a typical topic
// costs a single read.
bool TMemoFile::readFirstBlock() {
    const std::int64_t start = m_position;
    // A start below 2 leaves no room for the length word, and a length of 65536 or more could not
    // be written in it.
    if (!m_folder || start < 2 || m_length < 0 || m_length >= 65536)
        return false;
    const std::size_t want = static_cast<std::size_t>(
        m_length < static_cast<std::int64_t>(capacity()) ? m_length
                                                         : static_cast<std::int64_t>(capacity()));
    // The word and the text arrive together: for a text of 100 bytes, 102 are read from start - 2,
    // and the text lands at buffer(). If only 60 come, 58 are text and the rest is given up as
    // ended.
    const std::int64_t got = m_folder->readAt(start - 2, m_buffer.data(), want + 2);
    if (got < 2 || getWord(reinterpret_cast<const unsigned char*>(m_buffer.data())) != m_length)
        return false;
    const std::size_t content = static_cast<std::size_t>(got - 2);
    m_position += static_cast<std::int64_t>(content);
    m_remaining -= static_cast<std::int64_t>(content);
    if (content < want)
        m_remaining = 0; // a short read ends the content
    m_bufferUsed = content;
    m_bufferPos = 0;
    buffer()[content] = '\0';
    return true;
}

// Reads the next part of the content into the buffer; false when nothing came.
bool TMemoFile::fill() {
    // The old block is discarded first, so pointers given out by readBlock are no longer valid
    // after this.
    m_bufferUsed = m_bufferPos = 0;
    if (m_atEnd || m_remaining <= 0) {
        m_atEnd = true;
        return false;
    }
    std::size_t want = capacity();
    if (static_cast<std::int64_t>(want) > m_remaining)
        want = static_cast<std::size_t>(m_remaining);
    std::int64_t got;
    if (m_ownFd) {
        ssize_t r;
        // A read interrupted by a signal has failed only for the moment and is repeated.
        do {
            r = ::read(m_ownFd.get(), buffer(), want);
        } while (r < 0 && errno == EINTR);
        got = r;
    } else {
        got = m_folder->readAt(m_position, buffer(), want);
    }
    if (got <= 0) {
        // Zero bytes and an error both end the content; m_readError keeps them apart.
        m_readError = got < 0;
        m_atEnd = true;
        return false;
    }
    m_position += got;
    m_remaining -= got;
    if (static_cast<std::size_t>(got) < want)
        m_remaining = 0; // a short read ends the content
    m_bufferUsed = static_cast<std::size_t>(got);
    // Each block is closed with a NUL that is not part of its count; the buffer's spare room is
    // there for it.
    buffer()[m_bufferUsed] = '\0';
    return true;
}

bool TMemoFile::readBlock(const char*& data, std::size_t& count) {
    // Empty content is delivered once as a block of zero bytes, so a caller can tell an empty text
    // from one that gave nothing. The next call returns false.
    if (m_length == 0 && !m_deliveredEmpty) {
        m_deliveredEmpty = true;
        buffer()[0] = '\0';
        data = buffer();
        count = 0;
        return true;
    }
    if (m_bufferPos < m_bufferUsed) {
        // What readLine left in the buffer comes first.
        data = buffer() + m_bufferPos;
        count = m_bufferUsed - m_bufferPos;
        // The whole block counts as consumed, so the next call fetches new bytes. The data must be
        // used before that.
        m_bufferPos = m_bufferUsed;
        return true;
    }
    if (!fill())
        return false;
    data = buffer();
    count = m_bufferUsed;
    m_bufferPos = m_bufferUsed;
    return true;
}

bool TMemoFile::readLine(char* line, std::size_t size, bool crlfToLf) {
    if (size == 0)
        return false;
    std::size_t n = 0;
    bool any = false;
    // One place is kept for the NUL. A line that does not fit is continued by the next call: with
    // size 4, "abcde" gives "abc" first.
    while (n + 1 < size) {
        if (m_bufferPos >= m_bufferUsed && !fill())
            break;
        any = true;
        char c = buffer()[m_bufferPos++];
        line[n++] = c;
        if (c == '\n')
            break;
    }
    line[n] = '\0';
    // False only when no character came, so a last line without LF is still delivered.
    if (!any)
        return false;
    // "ab" CR LF becomes "ab" LF, one character shorter.
    if (crlfToLf && n >= 2 && line[n - 1] == '\n' && line[n - 2] == '\r') {
        line[n - 2] = '\n';
        line[n - 1] = '\0';
    }
    return true;
}

bool TMemoFile::readAll(std::string& out) {
    out.clear();
    const char* data;
    std::size_t count;
    bool any = false;
    while (readBlock(data, count)) {
        out.append(data, count);
        any = true;
    }
    // The length test covers a repeated call on empty content, whose single empty block has
    // already been given out.
    return any || m_length == 0;
}

} // namespace topicraft::folder
