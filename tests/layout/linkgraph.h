#pragma once
// The targets of the build as CMake wrote them at configure time: each with
// its directory, its sources and its links.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::testing {

class LinkGraph {
public:
    struct Target {
        std::filesystem::path dir;
        std::vector<std::filesystem::path> sources;
        std::vector<std::string> links;  // what the target itself links
        std::vector<std::string> ilinks; // what it passes on to its users
    };

    // The text of linkgraph.txt; lines it does not know are an error, so
    // that a change of the writer cannot leave the test reading nothing.
    static LinkGraph parse(std::string_view text);

    const std::map<std::string, Target>& targets() const { return m_targets; }

    // The target and every target whose headers it may name: its own links,
    // and from there what each passes on, transitively.
    std::set<std::string> closure(const std::string& target) const;

private:
    std::map<std::string, Target> m_targets;
};

} // namespace topicraft::testing
