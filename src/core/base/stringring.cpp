#include "core/base/stringring.h"

#include "core/base/stringtable.h"

#include <cstring>

namespace topicraft {

char* StringRing::store(std::string_view text) {
    char* buf = m_buffers[static_cast<size_t>(m_next)].data();
    m_next = (m_next + 1) % kBuffers;
    size_t n = text.size() < kBufferSize - 1 ? text.size() : kBufferSize - 1;
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return buf;
}

const char* StringRing::load(int id) {
    return store(StringTable::text(id));
}

const char* StringRing::loadFormatArgs(int id, std::span<const FormatArg> args) {
    // Formatting from the loaded (already cut) text keeps the 255 limit of
    // the loaded format as well as of the result.
    std::string_view fmt = StringTable::text(id);
    if (fmt.size() > kBufferSize - 1)
        fmt = fmt.substr(0, kBufferSize - 1);
    return store(formatArgs(fmt, args));
}

StringRing& stringRing() {
    static StringRing ring;
    return ring;
}

} // namespace topicraft
