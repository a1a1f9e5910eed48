// The order of the analysis and the help topic table.
#include "core/helpgen/analysis/attributeanalysis.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/browsesequences.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/reservedtopicnames.h"
#include "core/helpgen/analysis/rtfescape.h"
#include "core/helpgen/analysis/topicstatementsource.h"
#include "core/tcml/builtintexts.h"

namespace topicraft::helpgen {

bool analyzeAttributes(HelpBuild& build) {
    AttributeAnalysis analysis(build);
    return analysis.run();
}

// The steps depend on their order: the global options supply the starting number and the record
// defaults, the table must hold its records before the contents topic is looked up, and finish()
// needs all of them. The first step that fails or is cancelled ends the run with false.
bool AttributeAnalysis::run() {
    const bool missingSearch = m_build.mode() == BuildMode::MissingHelpTopics;
    m_build.progress().setPhase(StringTable::text(msg::BuildingAttributes));
    m_build.progress().setDetail(
        StringTable::text(missingSearch ? msg::AnalyzingHelpTopics : msg::ProcessingTopics));

    // The results live in the build, not in this object, so whatever an earlier analysis left
    // there is cleared first.
    m_build.globals = GlobalHelpOptions{};
    m_build.topics.clear();
    m_build.browseGroupsDefined = false;
    // The schema goes in before the attribute topics, whose statements are parsed by the same
    // parser.
    if (!m_parser.loadText(tcml::helpAttributesSchema(), tcml::StatementParser::kInternalContext))
        return false;
    if (!parseAttributeTopics() || !readGlobalOptions())
        return false;
    // m_ids stays empty until the starting number has been read. buildTopicTable(),
    // addContentsRecord() and finish() dereference it without a check, so they must come after
    // this line.
    m_ids.emplace(m_build.globals.startingContextNumber, m_build.iniFlags.noResolveContextClashes);
    if (!buildTopicTable())
        return false;
    addContentsRecord();

    m_parser.selectType("ListBrowseGroup");
    const bool groups = m_parser.instanceCount() > 0;
    if (!m_build.browseOff() && groups) {
        // The flag keeps finish() from assigning the default browse sequence. With browsing off,
        // the groups are ignored and the flag stays false.
        m_build.browseGroupsDefined = true;
        if (!assignBrowseGroups(m_parser, m_build))
            return false;
    }
    if (!readHelpTopics())
        return false;
    // The search needs only the filled-in records, so context strings and default browse sequences
    // are skipped.
    if (missingSearch)
        return true;
    return finish();
}

bool AttributeAnalysis::parseAttributeTopics() {
    const folder::Folder& folder = m_build.folder();
    for (const folder::QzAssociation* topic : folder.index().listTopics(kHelpAttributesPrefix)) {
        if (cancelled())
            return false;
        TopicStatementSource source(folder, *topic);
        // The callback lets the user cancel inside a long topic, not just between topics.
        if (!m_parser.loadTopic(source, topic->name(), [this] { return cancelled(); })) {
            // A load can also fail through cancelling; without a parser error there is no position
            // to open.
            if (m_parser.hasError())
                m_build.openTopicAt(topic->name(), m_parser.errorPosition());
            return false;
        }
    }
    return true;
}

bool AttributeAnalysis::buildTopicTable() {
    const std::vector<folder::QzAssociation*> topics =
        m_build.folder().index().listOrdinaryTopics();
    // Room for every record at once, a generated contents topic included:
    // grown by doubling, the table would need its old and new arrays at
    // the same time.
    m_build.topics.reserve(topics.size() + 1);
    for (const folder::QzAssociation* topic : topics) {
        if (cancelled())
            return false;
        const std::string& name = topic->name();
        // A semicolon only brings a warning; the topic still gets its record.
        if (name.find(';') != std::string::npos)
            messages().warning(msg::SemicolonInTopicName, ansi::toUtf8(name));
        // A '~' name among the ordinary topics may be a misspelt attribute topic. Any answer but
        // Yes stops the build.
        if (name.starts_with('~') &&
            messages().question(MessageService::warningCaption(), msg::MisspeltAttributeTopic,
                                ansi::toUtf8(name)) != platform::ResultYes)
            return false;
        THelpDef def = newRecord();
        def.title.pointAt(name);
        // Numbers are handed out in the order of the topic list. The contents topic's number is
        // replaced later in addContentsRecord().
        def.contextNumber = m_ids->takeAutomatic();
        // The folder stays as it is while the build runs: the record points
        // at the entry's name.
        m_build.topics.addFolderTopic(name, std::move(def));
    }
    return true;
}

void AttributeAnalysis::addContentsRecord() {
    const std::string& name = m_build.globals.contentsTopicName;
    m_build.topics.setContentsTopicName(name);
    // A folder topic of this name, added by buildTopicTable(), is used as it is; a record is
    // generated only when there is none.
    THelpDef* contents = m_build.topics.find(name);
    if (!contents) {
        THelpDef def = newRecord();
        def.title = name;
        m_build.topics.add(name, std::move(def), false);
        // The local record was moved into the table, so the stored one is looked up again before
        // its number is set.
        contents = m_build.topics.find(name);
    }
    // The contents topic takes the starting number, also in place of an automatic one it was given
    // before.
    contents->contextNumber = m_ids->start();
}

// The global defaults hold for every topic a HelpTopic statement does not
// say otherwise for, also for topics that have none: the records then tell
// the writers the whole truth.
THelpDef AttributeAnalysis::newRecord() const {
    const GlobalHelpOptions& g = m_build.globals;
    THelpDef def;
    def.topicNameIsNotAKeyword = g.topicNamesAreNotKeywords;
    def.noTopicTitleAtTop = g.noTopicTitlesAtTop;
    def.useNonScrollingTitle = g.useNonScrollingTitles;
    return def;
}

bool AttributeAnalysis::finish() {
    if (!m_ids->generateStrings(m_build.topics))
        return false;
    // Default sequences are only for a build with browsing on and no ListBrowseGroup statement.
    if (!m_build.browseOff() && !m_build.browseGroupsDefined)
        return assignDefaultBrowse(m_build.topics, m_build.paths.browsePrefix);
    return true;
}

bool AttributeAnalysis::failAtStatement(std::size_t i) const {
    // The index counts within the type selected last in the parser, so callers must not select
    // another type before this call. Without a known origin no topic is opened, but the result is
    // still false.
    if (const auto origin = m_parser.instanceOrigin(i))
        m_build.openTopicAt(origin->context, origin->offset);
    return false;
}

bool AttributeAnalysis::cancelled() const {
    return m_build.progress().cancelled();
}

} // namespace topicraft::helpgen
