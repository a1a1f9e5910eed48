/*
 * Makes a uniquely named directory for one run and deletes it when the object dies; m_path stays
 * empty until mkdtemp succeeds, which tells remove() whether there is anything to delete.
 */
#include "benchworkspace.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace topicraft::bench {

BenchWorkspace::~BenchWorkspace() {
    remove();
}

bool BenchWorkspace::start(int& argc, char** argv, const std::filesystem::path& parent,
                           const char* program) {
    // Initialize takes the flags it knows out of argv, so whatever remains afterwards is
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    std::string error;
    if (!create(parent, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    return true;
}

bool BenchWorkspace::create(const std::filesystem::path& parent, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    std::string tmpl = (std::filesystem::absolute(parent) / "topicraft-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        error = tmpl + ": " + std::strerror(errno);
        return false;
    }
    // Set before the subdirectories are made, so that the destructor still clears up if one of
    // them fails.
    m_path = tmpl;
    if (!std::filesystem::create_directory(scratch(), ec) ||
        !std::filesystem::create_directory(saveDir(), ec)) {
        error = m_path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

void BenchWorkspace::remove() {
    if (m_path.empty())
        return;
    // The error_code overload reports failure without throwing, which matters because the
    // destructor comes through here.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    m_path.clear();
}

} // namespace topicraft::bench
