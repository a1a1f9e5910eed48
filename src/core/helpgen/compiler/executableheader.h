#pragma once
// Telling a Windows help compiler from a DOS one by its executable header: a
// Windows program is an MZ executable with a new-style header (relocation
// table offset of at least 64) whose signature is NE with a non-zero
// expected-Windows-version word, or PE. Anything else, or a file that cannot
// be found or read, is a DOS program.

#include <cstddef>
#include <span>
#include <string_view>

namespace topicraft::platform {
class IProcessRunner;
}

namespace topicraft::helpgen {

class ExecutableHeader {
public:
    // Offsets in the MZ header and in an NE header.
    static constexpr std::size_t kRelocationOffset = 24;
    static constexpr std::size_t kNewHeaderOffset = 60;
    static constexpr std::size_t kMinRelocationOffset = 64;
    static constexpr std::size_t kNeExpectedVersion = 62;

    // `file` holds the file's first bytes, at least as far as the new header
    // reaches; a file that ends sooner is no Windows program.
    static bool isWindowsProgram(std::span<const unsigned char> file);
    // Finds the compiler's file (a bare name along PATH) and reads its header.
    static bool isWindowsHelpCompiler(std::string_view compilerName,
                                      const platform::IProcessRunner& runner);
};

} // namespace topicraft::helpgen
