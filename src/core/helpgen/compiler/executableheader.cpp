#include "core/helpgen/compiler/executableheader.h"

#include "core/base/littleendian.h"
#include "core/base/uniquefd.h"
#include "core/platform/iprocessrunner.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace topicraft::helpgen {

namespace {

// Enough of the new header for both signatures and the NE version word.
constexpr std::size_t kNewHeaderBytes = ExecutableHeader::kNeExpectedVersion + 2;

// `mz` is the first 64 bytes of the file, `newHeader` what the file holds
// from the new-header offset on (at most kNewHeaderBytes).
bool headersShowWindows(std::span<const unsigned char> mz,
                        std::span<const unsigned char> newHeader) {
    if (mz.size() < ExecutableHeader::kNewHeaderOffset + 4 || mz[0] != 'M' || mz[1] != 'Z')
        return false;
    if (getWord(mz.data() + ExecutableHeader::kRelocationOffset) <
        ExecutableHeader::kMinRelocationOffset)
        return false;
    if (newHeader.size() < 2)
        return false;
    if (newHeader[0] == 'P' && newHeader[1] == 'E')
        return true;
    if (newHeader[0] == 'N' && newHeader[1] == 'E')
        return newHeader.size() >= kNewHeaderBytes &&
               getWord(newHeader.data() + ExecutableHeader::kNeExpectedVersion) != 0;
    return false;
}

// The new-header offset is a 32-bit field; its high word is zero in every
// file the 16-bit tools wrote.
std::uint32_t newHeaderOffset(std::span<const unsigned char> mz) {
    return getLong(mz.data() + ExecutableHeader::kNewHeaderOffset);
}

// Reads up to `n` bytes at `offset`; fewer at the end of the file.
std::size_t readAt(int fd, unsigned char* out, std::size_t n, off_t offset) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, out + got, n - got, offset + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

} // namespace

bool ExecutableHeader::isWindowsProgram(std::span<const unsigned char> file) {
    if (file.size() < kNewHeaderOffset + 4)
        return false;
    const std::uint32_t at = newHeaderOffset(file);
    if (at >= file.size())
        return false;
    const auto newHeader =
        file.subspan(at, std::min<std::size_t>(file.size() - at, kNewHeaderBytes));
    return headersShowWindows(file.first(kNewHeaderOffset + 4), newHeader);
}

bool ExecutableHeader::isWindowsHelpCompiler(std::string_view compilerName,
                                             const platform::IProcessRunner& runner) {
    const auto file = runner.findProgram(compilerName, platform::SearchFor::AnyFile);
    if (!file)
        return false;
    fileio::UniqueFd fd(::open(file->c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return false;
    unsigned char mz[kNewHeaderOffset + 4];
    if (readAt(fd.get(), mz, sizeof mz, 0) != sizeof mz)
        return false;
    unsigned char newHeader[kNewHeaderBytes];
    const std::size_t got =
        readAt(fd.get(), newHeader, sizeof newHeader, static_cast<off_t>(newHeaderOffset(mz)));
    return headersShowWindows(mz, std::span<const unsigned char>(newHeader, got));
}

} // namespace topicraft::helpgen
