/*
 * Creates a uniquely named directory for a test and deletes it on destruction, with helpers that
 * read and write whole files as raw bytes.
 */
#include "tempdir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace topicraft::testing {

TempDir::TempDir() {
    auto base = std::filesystem::temp_directory_path() / "topicraft-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a buffer of its own that can be
    // changed.
    std::string tmpl = base.string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests make files read-only on purpose; give write access back first.
    for (auto& e : std::filesystem::recursive_directory_iterator(m_path, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    // Errors go to ec, since an exception leaving a destructor would end the test program.
    std::filesystem::remove_all(m_path, ec);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace topicraft::testing
