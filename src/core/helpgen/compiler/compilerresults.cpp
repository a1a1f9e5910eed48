#include "core/helpgen/compiler/compilerresults.h"

#include "core/base/ansi.h"
#include "core/base/uniquefd.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kError = "ERROR";
constexpr std::string_view kWarning = "WARNING";
// The piece the results are read in; a line may span any number of them.
constexpr std::size_t kPieceSize = 198;

bool beginsWith(std::string_view lineStart, std::string_view word) {
    if (lineStart.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (ansi::toUpper(static_cast<unsigned char>(lineStart[i])) !=
            static_cast<unsigned char>(word[i]))
            return false;
    return true;
}

} // namespace

CompilerResults CompilerResults::scan(const std::filesystem::path& resultsFile) {
    CompilerResults r;
    // A directory or a pipe under the name is no results file: reading it
    // would give nothing (a clean run) or wait for a writer that never comes.
    fileio::UniqueFd fd(::open(resultsFile.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return r;
    r.opened = true;

    // The first characters of the current line, as many as the longer word.
    std::string start;
    bool collecting = true;
    auto judge = [&] {
        if (beginsWith(start, kError))
            r.errors = true;
        else if (beginsWith(start, kWarning))
            r.warnings = true;
    };
    std::array<char, kPieceSize> piece{};
    for (;;) {
        const ssize_t n = ::read(fd.get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = piece[static_cast<std::size_t>(i)];
            if (c == '\n') {
                judge();
                start.clear();
                collecting = true;
            } else if (collecting) {
                start += c;
                if (start.size() == kWarning.size()) {
                    judge();
                    collecting = false;
                }
            }
        }
    }
    if (collecting)
        judge();
    return r;
}

} // namespace topicraft::helpgen
