// A custom project file may be any SZDD file an author points the build at:
// expanding never crashes, and a file that carries its bytes as literals
// expands to exactly those bytes.
#include "core/helpgen/lzexpand.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

std::string literalSzdd(std::string_view plain) {
    std::string out("SZDD\x88\xF0\x27\x33", 8);
    out += 'A';
    out += '_';
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((plain.size() >> (8 * i)) & 0xFF);
    for (std::size_t i = 0; i < plain.size(); i += 8) {
        const std::size_t n = std::min<std::size_t>(8, plain.size() - i);
        out += static_cast<char>((1u << n) - 1);
        out += plain.substr(i, n);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topicraft::helpgen;
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    std::string out;
    if (!expandLz(raw, out) && !out.empty())
        std::abort();

    FuzzedDataProvider in(data, size);
    const std::string plain = in.ConsumeRemainingBytesAsString();
    const std::string packed = literalSzdd(plain);
    if (!isLzCompressed(packed) || !expandLz(packed, out) || out != plain)
        std::abort();
    return 0;
}
