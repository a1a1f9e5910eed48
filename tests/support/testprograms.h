#pragma once
// Small programs that tests start for real: shell scripts written into a
// temporary directory and made executable, so that the code under test starts
// a genuine process (the script's first line picks its interpreter).

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft::testing {

// Writes "#!/bin/sh\n" + `body` to `path`, mode 0755.
void writeScript(const std::filesystem::path& path, std::string_view body);

// Waits until `path` exists (a program that nobody waits for writes it last);
// false when it did not appear within `limit`.
bool waitForFile(const std::filesystem::path& path,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));

// Sets PATH for the life of the object.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& value);
    ~ScopedPath();
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::string m_old;
    bool m_had;
};

} // namespace topicraft::testing
