// The compiler named in the settings can be any file: its header is read
// within the bytes there are, and only an MZ file with a new-style header
// counts as a Windows program.
#include "core/helpgen/compiler/executableheader.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using topicraft::helpgen::ExecutableHeader;
    const std::span<const unsigned char> file(data, size);
    if (ExecutableHeader::isWindowsProgram(file) &&
        (size < ExecutableHeader::kMinRelocationOffset || data[0] != 'M' || data[1] != 'Z'))
        std::abort();
    return 0;
}
