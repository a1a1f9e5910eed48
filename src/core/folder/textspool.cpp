/*
 * Collects texts in a memory buffer and writes them to one scratch file in large pieces, each text
 * behind a two-byte length word. Offsets below m_written lie in the file and those from there to
 * m_end in m_buffer; readAt joins the two, so a caller need not know where a text is. After
 * mapForReading, reads can come from the mapping instead, until unmap or the next append. readText
 * and mappedText compare the length word with the topic's own range before they hand out a text.
 */
#include "core/folder/textspool.h"

#include "core/base/backgroundclose.h"
#include "core/base/fileio.h"
#include "core/folder/topicvalue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace topicraft::folder {

namespace {

// Large enough that a million 50-byte texts take about fifty writes; small
// enough to stay in the caches of the writer.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

} // namespace

TextSpool::TextSpool(std::filesystem::path path) : m_path(std::move(path)) {}

// The file is freed at its last close, which for a large spool costs the
// file system a while: that close goes to a background thread.
TextSpool::~TextSpool() {
    // The name is removed while the descriptor is still open, so the file is already out of the
    // directory when the slow close runs elsewhere.
    unmap();
    if (m_fd) {
        fileio::removeFile(m_path);
        fileio::closeInBackground(std::move(m_fd));
    }
}

std::int64_t TextSpool::append(std::string_view text) {
    // Only a failed creation is remembered for good. After a failed write, later texts may be
    // tried again.
    if (m_failed)
        return -1;
    unmap();
    if (text.size() > kMaxText) {
        errno = EFBIG;
        return -1;
    }
    if (!m_fd) {
        m_fd = fileio::createExclusive(m_path, O_RDWR, 0600);
        if (!m_fd) {
            m_failed = true;
            return -1;
        }
        m_buffer.reserve(kBufferSize);
    }
    // Low byte first: a text of 300 bytes gets 0x2C, 0x01.
    const char word[2] = {static_cast<char>(text.size() & 0xFF),
                          static_cast<char>((text.size() >> 8) & 0xFF)};
    // The buffer is emptied before a record that would not fit. A record is at most 65537 bytes,
    // far below the buffer size, so it always fits afterwards. If the flush fails, this text is
    // not stored and the earlier buffered ones are gone too.
    if (m_buffer.size() + sizeof word + text.size() > kBufferSize && !flush())
        return -1;
    m_buffer.insert(m_buffer.end(), word, word + sizeof word);
    m_buffer.insert(m_buffer.end(), text.begin(), text.end());
    m_end += static_cast<std::int64_t>(sizeof word + text.size());
    // The offset skips the length word: a first text of 10 bytes makes m_end 12 and returns 2.
    return m_end - static_cast<std::int64_t>(text.size());
}

bool TextSpool::flush() {
    if (m_buffer.empty())
        return true;
    if (!fileio::writeAll(m_fd.get(), m_buffer.data(), m_buffer.size())) {
        // errno is saved because the two calls that follow may change it. They cut off a partly
        // written piece and move the file position back, so the next write begins at m_written
        // again.
        const int saved = errno;
        (void)::ftruncate(m_fd.get(), m_written);
        (void)::lseek(m_fd.get(), m_written, SEEK_SET);
        m_buffer.clear();
        m_end = m_written;
        errno = saved;
        return false;
    }
    m_written += static_cast<std::int64_t>(m_buffer.size());
    m_buffer.clear();
    return true;
}

bool TextSpool::mapForReading() {
    unmap();
    // Only flushed bytes can be mapped, so a caller who wants every text in the mapping must flush
    // first. A length of zero cannot be mapped at all.
    if (!m_fd || m_written == 0)
        return false;
    void* p =
        ::mmap(nullptr, static_cast<std::size_t>(m_written), PROT_READ, MAP_SHARED, m_fd.get(), 0);
    if (p == MAP_FAILED)
        return false;
    // Read in any order, every page is wanted.
    (void)::madvise(p, static_cast<std::size_t>(m_written), MADV_WILLNEED);
    m_map = static_cast<const char*>(p);
    m_mapped = static_cast<std::size_t>(m_written);
    return true;
}

bool TextSpool::readText(const TopicValue& value, std::string& out) const {
    // contentStart lies behind the length word, so the record begins two bytes earlier.
    const std::int64_t start = value.contentStart() - 2;
    const std::int64_t length = value.contentLength();
    if (start < 0 || length < 0 || length > static_cast<std::int64_t>(kMaxText))
        return false;
    out.resize(static_cast<std::size_t>(length) + 2);
    // Reading through readAt also finds a text that is still in the buffer or partly there.
    if (readAt(start, out.data(), out.size()) != static_cast<std::int64_t>(out.size()))
        return false;
    const auto low = static_cast<unsigned char>(out[0]);
    const auto high = static_cast<unsigned char>(out[1]);
    if ((low | (high << 8)) != length)
        return false;
    out.erase(0, 2);
    return true;
}

// The view points into the mapping and dies with it, at unmap or the next append. The smaller of
// the two sizes is the limit because a flush after mapping raises m_written but not m_mapped.
bool TextSpool::mappedText(const TopicValue& value, std::string_view& out) const {
    const std::int64_t start = value.contentStart() - 2;
    const std::int64_t length = value.contentLength();
    if (!m_map || start < 0 || length < 0 || length > static_cast<std::int64_t>(kMaxText) ||
        start + 2 + length > std::min(m_written, static_cast<std::int64_t>(m_mapped)))
        return false;
    // Unsigned bytes keep a value of 128 or more from turning negative when the word is put
    // together.
    const auto* p = reinterpret_cast<const unsigned char*>(m_map + start);
    if ((p[0] | (p[1] << 8)) != length)
        return false;
    out = std::string_view(m_map + start + 2, static_cast<std::size_t>(length));
    return true;
}

void TextSpool::prefetch(const TopicValue& value) const {
    if (m_map && value.spooled() && value.contentStart() >= 0 &&
        static_cast<std::size_t>(value.contentStart()) < m_mapped)
        __builtin_prefetch(m_map + value.contentStart() - (value.contentStart() >= 2 ? 2 : 0));
}

void TextSpool::unmap() {
    if (m_map)
        ::munmap(const_cast<char*>(m_map), m_mapped);
    m_map = nullptr;
    m_mapped = 0;
}

std::int64_t TextSpool::readAt(std::int64_t offset, void* buffer, std::size_t n) const {
    if (offset < 0)
        return -1;
    if (offset >= m_end || n == 0)
        return 0;
    // A request past the end is shortened. With 100 bytes written and m_end at 150, 30 bytes from
    // offset 90 are 10 from the file and 20 from the start of the buffer.
    n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(n), m_end - offset));
    auto* out = static_cast<char*>(buffer);
    std::size_t got = 0;
    if (offset < m_written) {
        const std::size_t fromFile = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(n), m_written - offset));
        if (m_map &&
            offset + static_cast<std::int64_t>(fromFile) <= static_cast<std::int64_t>(m_mapped))
            std::memcpy(out, m_map + offset, fromFile);
        else if (!fileio::readAllAt(m_fd.get(), out, fromFile, offset))
            return -1;
        got = fromFile;
    }
    if (got < n) {
        const auto at =
            static_cast<std::size_t>(offset + static_cast<std::int64_t>(got) - m_written);
        std::memcpy(out + got, m_buffer.data() + at, n - got);
        got = n;
    }
    return static_cast<std::int64_t>(got);
}

} // namespace topicraft::folder
