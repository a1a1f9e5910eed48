/*
 * Supports tests that start real processes: writes executable scripts, polls for a file they leave
 * behind, and swaps PATH for a scope.
 */
#include "testprograms.h"

#include "tempdir.h"

#include <cstdlib>
#include <thread>

namespace topicraft::testing {

void writeScript(const std::filesystem::path& path, std::string_view body) {
    // The file is closed when this returns; a script still open for writing could not be started.
    writeFileBytes(path, "#!/bin/sh\n" + std::string(body));
    std::filesystem::permissions(path, std::filesystem::perms(0755));
}

bool waitForFile(const std::filesystem::path& path, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::error_code ec;
    // Looks before checking the time, so a file already there counts even with a limit of zero.
    while (!std::filesystem::exists(path, ec)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

ScopedPath::ScopedPath(const std::string& value) {
    const char* old = std::getenv("PATH");
    // Tells an unset PATH from an empty one, so the destructor can restore either.
    m_had = old != nullptr;
    if (old)
        m_old = old;
    setenv("PATH", value.c_str(), 1);
}

ScopedPath::~ScopedPath() {
    if (m_had)
        setenv("PATH", m_old.c_str(), 1);
    else
        unsetenv("PATH");
}

} // namespace topicraft::testing
