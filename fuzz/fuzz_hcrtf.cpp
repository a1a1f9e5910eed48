// Any bytes as a help RTF file, read and compiled into a help file in
// memory: the compiler must never crash, every refusal must come with an
// error finding, and a file it does write must have a sound container.
#include "core/hlp/diagnostics.h"
#include "core/hlp/helpcompiler.h"
#include "core/hlp/rtfreader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz_hcrtf: %s\n", #condition);                                  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace {

std::uint32_t u32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topicraft::hlp;
    if (size == 0)
        return 0;
    // The first byte picks compression, so both topic block codings run.
    const bool compress = data[0] & 1;
    std::string rtf(reinterpret_cast<const char*>(data) + 1, size - 1);

    Diagnostics diag;
    std::vector<HelpTopic> topics;
    if (!RtfReader(diag, "F.RTF").read(rtf, topics)) {
        FUZZ_CHECK(diag.errorCount() > 0);
        return 0;
    }
    Project project;
    project.compress = compress;
    project.contents = "CONTENTS";
    project.windows.push_back(WindowDef{"side"});
    HelpCompiler compiler(diag, [](const std::filesystem::path&, std::string&) {
        return topicraft::fileio::ReadRefusal::Unreadable;
    });
    const int errorsBefore = diag.errorCount();
    std::optional<std::string> hlp = compiler.compile(project, std::move(topics));
    if (!hlp) {
        FUZZ_CHECK(diag.errorCount() > errorsBefore);
        return 0;
    }
    FUZZ_CHECK(hlp->size() >= 16);
    FUZZ_CHECK(u32(*hlp, 0) == 0x00035F3F);
    FUZZ_CHECK(u32(*hlp, 12) == hlp->size());
    FUZZ_CHECK(u32(*hlp, 4) + 9 <= hlp->size());
    for (const std::string& line : diag.lines())
        FUZZ_CHECK(line.size() <= Diagnostics::kMaxLine);
    return 0;
}
