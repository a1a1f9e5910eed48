// The smart build cache's index comes from the user's cache directory,
// where anything may lie. Its seal would stop the fuzzer at the first byte,
// so the input is sealed here: the reader proper sees every body. Decoding
// never crashes, and what it decodes encodes to the same bytes.
#include "core/helpgen/smart/smartmanifest.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topicraft::helpgen;
    // The magic of an empty index, then the fuzzer's bytes as the body.
    const std::string empty = encodeSmartManifest(SmartManifest{});
    std::string bytes = empty.substr(0, empty.find('\x1a') + 1);
    bytes.append(reinterpret_cast<const char*>(data), size);
    const Digest seal = Digest::of(bytes);
    for (std::uint64_t part : {seal.low, seal.high})
        for (int i = 0; i < 8; ++i)
            bytes += static_cast<char>(part >> (8 * i));
    const std::optional<SmartManifest> m = decodeSmartManifest(bytes);
    if (m && encodeSmartManifest(*m) != bytes)
        std::abort();
    return 0;
}
