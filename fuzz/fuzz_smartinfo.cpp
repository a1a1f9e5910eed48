// SMARTINF.SYM is read from the work directory, where anything may have been
// left: decoding never crashes, and what it decodes encodes and decodes to
// the same values.
#include "core/helpgen/smart/smartinfo.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topicraft::helpgen;
    SmartInfo first;
    if (!decodeSmartInfo(std::string_view(reinterpret_cast<const char*>(data), size), first))
        return 0;
    std::string bytes;
    if (!encodeSmartInfo(first, bytes))
        std::abort();
    SmartInfo second;
    if (!decodeSmartInfo(bytes, second) || !(second == first))
        std::abort();
    return 0;
}
