// Any bytes as a help project file: the reader must never crash, and every
// finding must fit the results file's line length.
#include "core/hlp/diagnostics.h"
#include "core/hlp/projectreader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topicraft::hlp;
    Diagnostics diag;
    // Relative #include names resolve into a directory that does not exist.
    ProjectReader(diag).read(std::string(reinterpret_cast<const char*>(data), size),
                             "/nonexistent-topicraft-fuzz/P.HPJ");
    for (const std::string& line : diag.lines())
        if (line.size() > Diagnostics::kMaxLine) {
            std::fprintf(stderr, "fuzz_hcproject: line too long\n");
            std::abort();
        }
    return 0;
}
