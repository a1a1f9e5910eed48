#include "core/helpgen/smart/smartanalysis.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/folder/folder.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/smart/smartbuildstate.h"

#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace topicraft::helpgen {

namespace {

// Tab stops and list indent keep the writer's defaults unless the author
// gave them; an inch value is never negative, so -1 stands for "not given".
constexpr std::int16_t kNotGiven = -1;

std::int16_t givenOrNot(std::int16_t value, bool given) {
    return given ? value : kNotGiven;
}

void takeGiven(std::int16_t stored, std::int16_t& value, bool& given) {
    given = stored != kNotGiven;
    value = given ? stored : 0;
}

std::optional<std::string> text(const std::string& s) {
    return s;
}

} // namespace

SmartInfo smartInfoHeaderOf(const HelpBuild& build) {
    const GlobalHelpOptions& g = build.globals;
    SmartInfo s;
    s.removeBrowse = build.options.removeBrowse;
    s.generateInc = build.options.generateInc;
    s.fontStandard = build.options.fontStandard;
    s.tagList = build.options.tagList;
    s.contentsTopicName = g.contentsTopicName;
    s.customHpjFile = g.customHpjFile;
    s.forcedCompiler = g.forceHelpCompilerToUse;
    s.rtfBeforeTopicTitles = text(g.rtfBeforeTopicTitles);
    s.listBulletRtf = text(g.listBulletRtf);
    s.rtfAfterTopicTitles = text(g.rtfAfterTopicTitles);
    s.customRtfHeaderInfo = text(g.customRtfHeaderInfo);
    s.applyMarginsToTitles = g.applyMarginsToTitles;
    s.useNonScrollingTitles = g.useNonScrollingTitles;
    s.noTopicTitlesAtTop = g.noTopicTitlesAtTop;
    s.topicNamesAreNotKeywords = g.topicNamesAreNotKeywords;
    s.browseGroupsDefined = build.browseGroupsDefined;
    s.startingContextNumber = static_cast<std::uint16_t>(g.startingContextNumber);
    s.noKeywordsTitleForForcedPopups = g.noKeywordsTitleForForcedPopups;
    s.noResolveContextClashes = build.iniFlags.noResolveContextClashes;
    s.tabStops = givenOrNot(g.tabStops, g.tabStopsGiven);
    s.listIndent = givenOrNot(g.listIndent, g.listIndentGiven);
    s.leftMargin = g.leftMargin;
    s.rightMargin = g.rightMargin;
    s.lineSpacing = g.lineSpacing;
    s.spacingBeforeParas = g.spacingBeforeParas;
    s.spaceLineSpacing = g.spaceLineSpacing;
    return s;
}

SmartInfo smartInfoOf(const HelpBuild& build) {
    SmartInfo s = smartInfoHeaderOf(build);
    s.topics.reserve(build.topics.size());
    for (const HelpTopicTable::Entry& e : build.topics.entries())
        s.topics.emplace_back(e.name, e.def);
    return s;
}

namespace {

void restoreGlobals(HelpBuild& build, const SmartInfo& s) {
    GlobalHelpOptions& g = build.globals;
    g = GlobalHelpOptions{};
    g.contentsTopicName = s.contentsTopicName;
    g.customHpjFile = s.customHpjFile;
    g.forceHelpCompilerToUse = s.forcedCompiler;
    g.rtfBeforeTopicTitles = s.rtfBeforeTopicTitles.value_or("");
    g.listBulletRtf = s.listBulletRtf.value_or("");
    g.rtfAfterTopicTitles = s.rtfAfterTopicTitles.value_or("");
    g.customRtfHeaderInfo = s.customRtfHeaderInfo.value_or("");
    g.applyMarginsToTitles = s.applyMarginsToTitles;
    g.useNonScrollingTitles = s.useNonScrollingTitles;
    g.noTopicTitlesAtTop = s.noTopicTitlesAtTop;
    g.topicNamesAreNotKeywords = s.topicNamesAreNotKeywords;
    g.startingContextNumber = s.startingContextNumber;
    g.noKeywordsTitleForForcedPopups = s.noKeywordsTitleForForcedPopups;
    takeGiven(s.tabStops, g.tabStops, g.tabStopsGiven);
    takeGiven(s.listIndent, g.listIndent, g.listIndentGiven);
    g.leftMargin = s.leftMargin;
    g.rightMargin = s.rightMargin;
    g.lineSpacing = s.lineSpacing;
    g.spacingBeforeParas = s.spacingBeforeParas;
    g.spaceLineSpacing = s.spaceLineSpacing;
    build.browseGroupsDefined = s.browseGroupsDefined;
}

} // namespace

namespace {

// The records of a large folder take megabytes of new memory, which costs
// its page faults and the clearing of its pages when first written: a
// thread of its own meets them ahead of the decode that fills the records.
std::jthread prefaultInBackground(HelpTopicTable::Entries& entries) {
    constexpr std::size_t kWorthIt = std::size_t{1} << 20;
    const std::size_t bytes = entries.capacity() * sizeof(HelpTopicTable::Entry);
    if (bytes < kWorthIt)
        return {};
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(entries.data()) + page - 1) & ~(page - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(entries.data()) + bytes) & ~(page - 1);
    if (to <= from)
        return {};
    try {
        return std::jthread([from, to] {
            // Where the kernel cannot, the decode meets the faults itself.
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        });
    } catch (const std::system_error&) {
        return {};
    }
}

// The topics of SMARTINF.SYM go straight into a table. Every record is a
// help topic of the folder (the file answers for the folder's topics as
// they are: any change of them discards it, and the cache keeps it under the
// digest of every topic name), except a contents topic that the folder
// lacks: the RTF writer generates that one. So the folder is asked only
// about the record that carries the contents topic's name, or a special
// name.
bool restoreTopics(HelpTopicTable& table, const std::string& contents,
                   const folder::TopicIndex& index, SmartInfoReader& reader) {
    table.clear();
    table.setContentsTopicName(contents);
    table.reserve(reader.topicsBound());
    std::jthread prefault = prefaultInBackground(table.entries());
    std::string name;
    THelpDef def;
    while (!reader.done()) {
        if (!reader.next(name, def))
            return false;
        bool folderTopic = true;
        if (folder::isSpecialTopicName(name) || ansi::equalNoCase(name, contents)) {
            const folder::QzAssociation* topic = index.find(name);
            folderTopic = topic && !folder::isSpecialTopicName(topic->name());
        }
        table.add(name, std::move(def), folderTopic);
    }
    return true;
}

} // namespace

SmartLoad readSmartAnalysis(HelpBuild& build, SmartBuildState& state) {
    SmartInfo s;
    std::optional<SmartBuildState::KeptAnalysis> kept = state.takeAnalysis();
    std::string bytes;
    std::optional<SmartInfoReader> reader;
    if (kept) {
        s = std::move(kept->header);
    } else {
        if (!fileio::readWholeFile(state.smartInfoPath(), bytes))
            return SmartLoad::ReadError;
        reader.emplace(bytes);
        if (!reader->header(s))
            return SmartLoad::ReadError;
    }
    const HelpGenOptions& o = build.options;
    if (s.removeBrowse != o.removeBrowse)
        return SmartLoad::Stale;
    if (!s.generateInc && o.generateInc)
        state.clearRtfRecord();
    if (s.fontStandard != o.fontStandard) {
        state.clearRtfRecord();
        state.discardTopicFiles();
    }
    if (!ansi::equalNoCase(s.tagList, o.tagList) ||
        s.noResolveContextClashes != build.iniFlags.noResolveContextClashes)
        return SmartLoad::Stale;
    restoreGlobals(build, s);
    if (kept) {
        // The folder has not changed since the table was made (any change
        // of its topics discards the state): it is the build's as it stands.
        build.topics = std::move(kept->topics);
    } else if (!restoreTopics(build.topics, build.globals.contentsTopicName, build.folder().index(),
                              *reader)) {
        // Cut off inside the topics: nothing of it stays with the build.
        build.globals = GlobalHelpOptions{};
        build.topics.clear();
        build.browseGroupsDefined = false;
        return SmartLoad::ReadError;
    }
    return SmartLoad::Loaded;
}

bool decodeKeptAnalysis(std::string_view bytes, const folder::TopicIndex& index,
                        SmartBuildState::KeptAnalysis& out) {
    SmartInfoReader reader(bytes);
    return reader.header(out.header) &&
           restoreTopics(out.topics, out.header.contentsTopicName, index, reader);
}

bool writeSmartAnalysis(const HelpBuild& build, SmartBuildState& state) {
    std::string bytes;
    if (!encodeSmartInfo(smartInfoOf(build), bytes))
        return false;
    if (!fileio::replaceFile(state.smartInfoPath(), bytes))
        return false;
    state.markValid();
    return true;
}

} // namespace topicraft::helpgen
