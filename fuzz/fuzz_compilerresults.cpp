// The compiler's results file is whatever the compiler wrote: reading it in
// fixed pieces finds an error or a warning exactly where a whole-text reading
// of its lines does, wherever the piece boundaries fall.
#include "core/base/ansi.h"
#include "core/helpgen/compiler/compilerresults.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool startsWithWord(std::string_view line, std::string_view word) {
    if (line.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (topicraft::ansi::toUpper(static_cast<unsigned char>(line[i])) !=
            static_cast<unsigned char>(word[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using topicraft::helpgen::CompilerResults;
    static const int fd = ::memfd_create("results", 0);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != ssize_t(size))
        std::abort();
    const CompilerResults r = CompilerResults::scan("/proc/self/fd/" + std::to_string(fd));

    bool errors = false;
    bool warnings = false;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (;;) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        if (startsWithWord(line, "ERROR"))
            errors = true;
        else if (startsWithWord(line, "WARNING"))
            warnings = true;
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }
    if (!r.opened || r.errors != errors || r.warnings != warnings)
        std::abort();
    return 0;
}
