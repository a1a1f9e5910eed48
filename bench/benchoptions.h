#pragma once
// The options every benchmark program takes in the same form
// (`--name=value`), and where its work directory goes by default.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace topicraft::bench {

// True when `arg` is `name=value`; `value` then holds the value.
inline bool takeOption(const char* arg, const char* name, std::string& value) {
    const std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=')
        return false;
    value = arg + n + 1;
    return true;
}

// $TMPDIR, else /tmp.
inline std::filesystem::path defaultWorkParent() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

} // namespace topicraft::bench
