#pragma once
// The directory of one benchmark run: generated folders, copies and the
// folders' scratch directory. Everything in it goes when the run ends, since
// a run leaves more than a gigabyte behind otherwise.

#include <filesystem>
#include <string>

namespace topicraft::bench {

class BenchWorkspace {
public:
    BenchWorkspace() = default;
    ~BenchWorkspace();
    BenchWorkspace(const BenchWorkspace&) = delete;
    BenchWorkspace& operator=(const BenchWorkspace&) = delete;

    // A new private directory "topicraft-bench-XXXXXX" inside `parent`
    // (created when missing), with a "scratch" and a "save" subdirectory.
    bool create(const std::filesystem::path& parent, std::string& error);
    // The start every benchmark program makes once its own options are out
    // of argv: Google Benchmark takes the rest (refusing what it does not
    // know), then the workspace is created. False, with the reason on stderr
    // after `program`, when either fails.
    bool start(int& argc, char** argv, const std::filesystem::path& parent, const char* program);
    // Removes the directory and everything in it now.
    void remove();

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path scratch() const { return m_path / "scratch"; }
    std::filesystem::path saveDir() const { return m_path / "save"; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace topicraft::bench
