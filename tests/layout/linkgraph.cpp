/*
 * Reads a line-based description of build targets and answers which targets a given one can reach
 * through its links. parse() fills the target table from "target", "source", "link" and "ilink"
 * lines, and closure() walks that table without changing it.
 */
#include "linkgraph.h"

#include <stdexcept>

namespace topicraft::testing {

LinkGraph LinkGraph::parse(std::string_view text) {
    LinkGraph graph;
    // Points at the entry that the following lines fill; while it is null, a line other than
    // "target" is an error.
    Target* current = nullptr;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline. Then `end` is npos, and end + 1 would wrap to 0 and
        // yield the same text again without end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        if (line.empty())
            continue;
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string value(space == std::string_view::npos ? std::string_view()
                                                                : line.substr(space + 1));
        if (key == "target") {
            const std::size_t split = value.find(' ');
            // Only the first space splits, so a directory may contain spaces but a target name may
            // not. A name that occurs twice continues the same entry, adding to its lists.
            current = &graph.m_targets[value.substr(0, split)];
            if (split != std::string::npos)
                current->dir = value.substr(split + 1);
        } else if (current && key == "source") {
            current->sources.emplace_back(value);
        } else if (current && key == "link") {
            current->links.push_back(value);
        } else if (current && key == "ilink") {
            current->ilinks.push_back(value);
        } else {
            throw std::runtime_error("link graph line " + std::to_string(lineNo) + ": " +
                                     std::string(line));
        }
    }
    return graph;
}

// The target's own links count only at the first step; beyond it only ilinks are followed, since a
// plain link is not passed on. The result includes the target itself, even if the graph does not
// know it.
std::set<std::string> LinkGraph::closure(const std::string& target) const {
    std::set<std::string> seen{target};
    std::vector<std::string> todo;
    if (const auto it = m_targets.find(target); it != m_targets.end()) {
        // A header-only target has no link line of its own: what it passes
        // on is what its headers may name.
        todo = it->second.links;
        todo.insert(todo.end(), it->second.ilinks.begin(), it->second.ilinks.end());
    }
    while (!todo.empty()) {
        const std::string name = todo.back();
        todo.pop_back();
        // A name already seen is not expanded again, which also ends the walk when targets link in
        // a circle.
        if (!seen.insert(name).second)
            continue;
        if (const auto it = m_targets.find(name); it != m_targets.end())
            todo.insert(todo.end(), it->second.ilinks.begin(), it->second.ilinks.end());
    }
    return seen;
}

} // namespace topicraft::testing
