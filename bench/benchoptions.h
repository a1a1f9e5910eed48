#pragma once
// The options every benchmark program takes in the same form
// (`--name=value`), and where its work directory goes by default.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// Takes a program's own options out of argv and leaves the rest for Google
// Benchmark, which refuses what it does not know.
class OptionReader {
public:
    // --workdir and --repetitions, which every benchmark takes.
    OptionReader(std::filesystem::path& workParent, int& repetitions) {
        workParent = defaultWorkParent();
        add("--workdir", [&workParent](const std::string& v) { workParent = v; });
        add("--repetitions", repetitions);
    }

    void add(const char* name, int& target) {
        add(name, [&target](const std::string& v) { target = std::atoi(v.c_str()); });
    }
    void add(const char* name, double& target) {
        add(name, [&target](const std::string& v) { target = std::atof(v.c_str()); });
    }
    void add(const char* name, std::filesystem::path& target) {
        add(name, [&target](const std::string& v) { target = v; });
    }

    void read(int& argc, char** argv) const {
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            if (!take(argv[i]))
                argv[kept++] = argv[i];
        }
        argc = kept;
    }

private:
    void add(const char* name, std::function<void(const std::string&)> set) {
        m_options.emplace_back(name, std::move(set));
    }

    bool take(const char* arg) const {
        std::string v;
        for (const auto& [name, set] : m_options) {
            if (takeOption(arg, name, v)) {
                set(v);
                return true;
            }
        }
        return false;
    }

    std::vector<std::pair<const char*, std::function<void(const std::string&)>>> m_options;
};

} // namespace topicraft::bench
