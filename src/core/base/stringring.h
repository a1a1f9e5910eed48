#pragma once
// Eight 256-byte buffers used in turn by every load of a text: up to eight
// results may be alive at once, the ninth call reuses the oldest buffer.

#include "core/base/textformat.h"

#include <array>

namespace topicraft {

class StringRing {
public:
    static constexpr int kBuffers = 8;
    static constexpr int kBufferSize = 256;

    // The text of this number, at most 255 characters; a missing number gives
    // the "Can not obtain message" text instead.
    const char* load(int id);

    // The text of this number used as a format; the result is cut to 255.
    template <class... A> const char* loadFormat(int id, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        return loadFormatArgs(id, std::span<const FormatArg>(list, sizeof...(A)));
    }
    const char* loadFormatArgs(int id, std::span<const FormatArg> args);

    int nextIndex() const { return m_next; }

private:
    char* store(std::string_view text);

    std::array<std::array<char, kBufferSize>, kBuffers> m_buffers{};
    int m_next = 0;
};

// The application's one ring.
StringRing& stringRing();

} // namespace topicraft
