// A custom project file may be any SZDD file an author points the build at:
// expanding never crashes, and a file that carries its bytes as literals
// expands to exactly those bytes.
#include "core/helpgen/project/lzexpand.h"
#include "literalszdd.h"

#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using topicraft::testing::literalSzdd;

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
