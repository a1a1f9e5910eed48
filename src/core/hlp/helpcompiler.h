#pragma once
// Builds the .HLP bytes from a project and the topics of its RTF files:
// resolves context strings, windows, bitmaps and browse sequences, reports
// what cannot be resolved, and assembles the internal files.

#include "core/hlp/diagnostics.h"
#include "core/hlp/fonttable.h"
#include "core/hlp/helptopic.h"
#include "core/hlp/hlpcontainer.h"
#include "core/hlp/project.h"
#include "core/hlp/recordencoder.h"
#include "core/hlp/topicfilewriter.h"
#include "core/hlp/topicnotes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

    // The same one topic at a time, so that only the topic being read and
    // the blocks written so far are held: begin(), add() for each topic in
    // order, then finish(), whose pieces (see HlpContainer::layOut) point
    // into this compiler. Findings come in the order compile() gives them.
    void begin(const Project& project);
    void add(HelpTopic topic);
    std::optional<std::vector<std::string_view>> finish();

    // Browse links as topic indices (-1 for none), from the topics' "+"
    // values: "name:order" chains topics of one name, sorted by order.
    static std::vector<std::pair<int, int>> browseLinks(const std::vector<HelpTopic>& topics);

private:
    // A finding of the encoding, given out after the checks that come
    // before it.
    struct Finding {
        std::string where;
        std::string what; // the error, or the kind of file
        std::filesystem::path file;
        fileio::ReadRefusal why = fileio::ReadRefusal::None; // None: an error
    };

    static std::vector<std::pair<int, int>> browseLinks(const std::vector<std::string>& browse);
    void collectContexts();
    void addAliases(const Project& project);
    void checkHotspots(const Project& project);
    // The [MAP] lines to write: the first for each number and each context
    // string; a warning for each later one that differs.
    std::vector<const MapLine*> keptMapLines(const Project& project);
    int pictureNumber(const std::string& file, const Project& project);
    int windowNumber(const std::string& name, const Project& project) const;
    void pictureError(const std::string& what);
    void pictureUnreadable(const std::filesystem::path& file, fileio::ReadRefusal why);

    Diagnostics& m_diag;
    FileLoader m_load;
    const Project* m_project = nullptr;
    int m_errorsBefore = 0;
    TopicNotes m_topics;
    std::vector<Finding> m_findings;
    std::unique_ptr<FontTable> m_fonts;
    std::unique_ptr<RecordEncoder> m_encoder;
    std::unique_ptr<TopicFileWriter> m_topicWriter;
    HlpContainer m_hlp;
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
