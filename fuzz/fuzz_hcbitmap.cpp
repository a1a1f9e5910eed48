// Any bytes as a .BMP file named in a bitmap reference: the conversion must
// never crash, and it gives either a picture file or the reason why not.
#include "core/hlp/bitmapfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topicraft::hlp;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool compress : {false, true}) {
        BitmapResult r = bitmapFile(bytes, compress);
        if (r.content.has_value() == !r.problem.empty()) {
            std::fprintf(stderr,
                         "fuzz_hcbitmap: a result needs exactly one of content and problem\n");
            std::abort();
        }
    }
    return 0;
}
