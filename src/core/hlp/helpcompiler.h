#pragma once
// Builds the .HLP bytes from a project and the topics of its RTF files:
// resolves context strings, windows, bitmaps and browse sequences, reports
// what cannot be resolved, and assembles the internal files.

#include "core/hlp/diagnostics.h"
#include "core/hlp/helptopic.h"
#include "core/hlp/project.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::hlp {

class HelpCompiler {
public:
    // Gives a bitmap or baggage file's bytes, or the reason it gave none.
    using FileLoader =
        std::function<fileio::ReadRefusal(const std::filesystem::path&, std::string&)>;

    HelpCompiler(Diagnostics& diagnostics, FileLoader loader)
        : m_diag(diagnostics), m_load(std::move(loader)) {}

    // The file, or nothing after at least one error finding.
    std::optional<std::string> compile(const Project& project, std::vector<HelpTopic> topics);

    // Browse links as topic indices (-1 for none), from the topics' "+"
    // values: "name:order" chains topics of one name, sorted by order.
    static std::vector<std::pair<int, int>> browseLinks(const std::vector<HelpTopic>& topics);

private:
    void collectContexts(const std::vector<HelpTopic>& topics);
    void addAliases(const std::vector<HelpTopic>& topics, const Project& project);
    void checkHotspots(const std::vector<HelpTopic>& topics, const Project& project);
    // The [MAP] lines to write: the first for each number and each context
    // string; a warning for each later one that differs.
    std::vector<const MapLine*> keptMapLines(const Project& project);
    int pictureNumber(const std::string& file, const Project& project);
    int windowNumber(const std::string& name, const Project& project) const;

    Diagnostics& m_diag;
    FileLoader m_load;
    // hash -> (topic, spelling)
    std::map<std::int32_t, std::pair<int, std::string>> m_contexts;
    // hash -> the anchor inside its topic that the context string (or the
    // alias) leads to; the others lead to their topic's start.
    std::map<std::int32_t, std::string> m_anchored;
    std::vector<std::string> m_pictureNames;
    std::vector<int> m_pictureNumbers;                   // -1 where the file was unusable
    std::vector<std::string> m_pictureFiles;             // the internal files' content
    std::vector<std::filesystem::path> m_pictureSources; // the file each was read from
    std::string m_where;                                 // the topic being encoded, for messages
};

} // namespace topicraft::hlp
