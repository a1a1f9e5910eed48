/*
 * Reports quoted includes whose header belongs to a target that the including file's target does
 * not link. The constructor indexes the link graph's sources by file and by directory; check()
 * then collects the files and passes them to checkFile(), which resolves each included name and
 * compares the owners at both ends. Index keys and looked-up paths both go through normal(),
 * without which two spellings of one file would not match. Link closures are computed on first use
 * and kept between checks.
 */
#include "includeclosure.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace topicraft::testing {

namespace {

// The weak form also accepts a path whose last parts do not exist, so a source listed in the graph
// need not be on disk.
fs::path normal(const fs::path& p) {
    return fs::weakly_canonical(p);
}

} // namespace

IncludeClosure::IncludeClosure(LinkGraph graph, std::vector<fs::path> includeRoots)
    : m_graph(std::move(graph)), m_roots(std::move(includeRoots)) {
    for (const auto& [name, target] : m_graph.targets()) {
        for (const fs::path& source : target.sources) {
            const fs::path file = normal(source);
            m_bySource[file].insert(name);
            m_byDir[file.parent_path()].insert(name);
        }
        // A target without sources is known by its directory alone. One with sources is entered
        // under their directories instead, which may differ from its own.
        if (target.sources.empty() && !target.dir.empty())
            m_byDir[normal(target.dir)].insert(name);
    }
}

// The first rule that matches decides. With x.cpp in twoA and y.cpp in twoB in the same directory,
// x.h belongs to twoA alone, while a z.h there would belong to both. A .cpp file that no target
// lists has no owner.
std::set<std::string> IncludeClosure::ownersOf(const fs::path& file) const {
    const fs::path f = normal(file);
    if (const auto it = m_bySource.find(f); it != m_bySource.end())
        return it->second;
    if (f.extension() == ".h") {
        fs::path beside = f;
        beside.replace_extension(".cpp");
        if (const auto it = m_bySource.find(beside); it != m_bySource.end())
            return it->second;
        if (const auto it = m_byDir.find(f.parent_path()); it != m_byDir.end())
            return it->second;
    }
    return {};
}

// Gives an empty path when the name is found nowhere. The error_code overload turns a failed
// lookup into "not a file", so the search goes on instead of throwing.
fs::path IncludeClosure::resolve(const fs::path& includer, const std::string& name) const {
    std::error_code ec;
    if (const fs::path here = includer.parent_path() / name; fs::is_regular_file(here, ec))
        return normal(here);
    for (const fs::path& root : m_roots)
        if (const fs::path there = root / name; fs::is_regular_file(there, ec))
            return normal(there);
    return {};
}

void IncludeClosure::checkFile(const fs::path& file, std::vector<Violation>& out) {
    const std::set<std::string> includers = ownersOf(file);
    if (includers.empty())
        return;
    // A file compiled into several targets must be right in each of them; a
    // header whose target is not certain needs only one that may name it.
    const bool compiled = m_bySource.contains(normal(file));
    // Matches only lines that begin with the directive, apart from blanks, so includes in angle
    // brackets or behind // are passed over.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::ifstream in(file);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(line, m, include))
            continue;
        const fs::path header = resolve(file, m[1]);
        if (header.empty())
            continue; // generated or outside the tree
        const std::set<std::string> owners = ownersOf(header);
        if (owners.empty())
            continue;
        ++m_checked;
        std::vector<std::string> blind;
        for (const std::string& t : includers) {
            // The closure is computed only when the target's entry is new; later includes reuse
            // it.
            auto [it, fresh] = m_closures.try_emplace(t);
            if (fresh)
                it->second = m_graph.closure(t);
            bool sees = false;
            for (const std::string& o : owners)
                sees = sees || it->second.contains(o);
            if (!sees)
                blind.push_back(t);
        }
        // Suppose the file belongs to twoA and twoB and only twoB is blind. A header is let
        // through, since twoA may name it, but a .cpp compiled into both is reported.
        if (blind.empty() || (!compiled && blind.size() < includers.size()))
            continue;
        // One violation per include line, naming the first blind target and the first owner in
        // name order, even if there are more.
        out.push_back({file, lineNo, m[1], blind.front(), *owners.begin()});
    }
}

std::vector<IncludeClosure::Violation> IncludeClosure::check(const std::vector<fs::path>& dirs) {
    m_checked = 0;
    std::vector<Violation> out;
    for (const fs::path& dir : dirs) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() &&
                (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
                files.push_back(entry.path());
        // Directory iteration has no fixed order; sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files)
            checkFile(f, out);
    }
    return out;
}

} // namespace topicraft::testing
