#pragma once
// Checks the layering that the link lines state: a file may name a header
// only of its own target or of one in its target's link closure. Every target
// has the whole source tree on its include path, so the compiler does not
// catch an include that reaches up or sideways.

#include "linkgraph.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace topicraft::testing {

class IncludeClosure {
public:
    struct Violation {
        std::filesystem::path file;
        int line = 0;
        std::string header;   // as the include names it
        std::string includer; // the target of the including file
        std::string owner;    // the target of the header
    };

    // `includeRoots`: where a quoted name is looked for after the including
    // file's own directory (the source root, test support, ...).
    IncludeClosure(LinkGraph graph, std::vector<std::filesystem::path> includeRoots);

    // Every .h and .cpp below `dirs`; files of no target are passed over.
    std::vector<Violation> check(const std::vector<std::filesystem::path>& dirs);

    // How many includes the last check resolved to a header of a target.
    std::size_t includesChecked() const { return m_checked; }

    // The targets a file belongs to: those that list it, else for a header
    // the target listing the source of the same name beside it, else every
    // target with sources in its directory (or, header-only, defined there).
    std::set<std::string> ownersOf(const std::filesystem::path& file) const;

private:
    std::filesystem::path resolve(const std::filesystem::path& includer,
                                  const std::string& name) const;
    void checkFile(const std::filesystem::path& file, std::vector<Violation>& out);

    LinkGraph m_graph;
    std::vector<std::filesystem::path> m_roots;
    std::map<std::filesystem::path, std::set<std::string>> m_bySource;
    std::map<std::filesystem::path, std::set<std::string>> m_byDir;
    std::map<std::string, std::set<std::string>> m_closures;
    std::size_t m_checked = 0;
};

} // namespace topicraft::testing
