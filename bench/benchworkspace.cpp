#include "benchworkspace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace topicraft::bench {

BenchWorkspace::~BenchWorkspace() {
    remove();
}

bool BenchWorkspace::create(const std::filesystem::path& parent, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    std::string tmpl = (std::filesystem::absolute(parent) / "topicraft-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        error = tmpl + ": " + std::strerror(errno);
        return false;
    }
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
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    m_path.clear();
}

} // namespace topicraft::bench
