// The GlobalHelpOptions statement, read parameter by parameter in the order
// of its declaration, each checked as it is read.
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/globalhelpoptions.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/reservedtopicnames.h"
#include "core/helpgen/analysis/statementvalues.h"

#include <cstdlib>
#include <filesystem>

namespace topicraft::helpgen {

namespace {

// Longer values are cut to these lengths by GlobalsReader::text(), without a message.
constexpr std::size_t kMaxContentsName = 255;
constexpr std::size_t kMaxCustomHpj = 79;
constexpr std::size_t kMaxForcedCompiler = 259;

// Letter case is ignored, so a name ending in ".exe" passes as well.
bool hasCompilerExtension(std::string_view name) {
    return ansi::endsWithNoCase(name, ".EXE") || ansi::endsWithNoCase(name, ".PIF");
}

// The compiler as written, or for a bare file name the first one on the
// search path, as the message to the author promises.
bool compilerExists(std::string_view ansiName) {
    namespace fs = std::filesystem;
    // With an error code the file tests do not throw; an unreadable path simply counts as not
    // found.
    std::error_code ec;
    const fs::path name(ansi::toUtf8(ansiName));
    if (fs::is_regular_file(name, ec))
        return true;
    // A name with a slash is a path already, so the search path is not tried for it.
    if (ansiName.find('/') != std::string_view::npos)
        return false;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    // Takes one directory per round. "/a::/b" gives "/a", then an empty part that is skipped, then
    // "/b", after which no colon is left and the rest becomes empty.
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty() && fs::is_regular_file(fs::path(dir) / name, ec))
            return true;
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    }
    return false;
}

// Instance 0 of GlobalHelpOptions, read by parameter name.
class GlobalsReader {
public:
    explicit GlobalsReader(const tcml::StatementParser& parser) : m_parser(parser) {}
    std::string text(std::string_view parameter, std::size_t maxLength = std::string::npos) const {
        return m_parser.valueAt(0, parameter).substr(0, maxLength);
    }
    bool yes(std::string_view parameter) const {
        return ansi::isYes(m_parser.valueAt(0, parameter));
    }

private:
    const tcml::StatementParser& m_parser;
};

} // namespace

// Fills the build's global options, which run() has just reset, so a missing statement leaves the
// defaults. On failure, the values read so far stay in the build, but run() stops there.
bool AttributeAnalysis::readGlobalOptions() {
    GlobalHelpOptions& g = m_build.globals;
    m_parser.selectType("GlobalHelpOptions");
    if (m_parser.instanceCount() == 0)
        return true;
    // Only the first GlobalHelpOptions statement is read; further ones have no effect here.
    const GlobalsReader read(m_parser);
    const std::string statement = ansi::toUtf8(m_parser.instanceOrigin(0)->context);

    // Inch values become twips; the twips values given beside them win.
    auto inches = [&](std::string_view parameter, std::int16_t& twips, bool* given = nullptr) {
        const std::string value = read.text(parameter);
        // A parameter left empty is no error: the default stays, and `given` is not set.
        if (value.empty())
            return true;
        const std::optional<std::int16_t> t = inchesToTwips(value);
        // A value that does not convert shows its message here, so the caller only has to open the
        // statement.
        if (!t) {
            messages().error(msg::InvalidParameterValue, statement, parameter, ansi::toUtf8(value));
            return false;
        }
        twips = *t;
        if (given)
            *given = true;
        return true;
    };
    auto twips = [&](std::string_view parameter, std::int16_t& out) {
        const std::string value = read.text(parameter);
        // Unlike the inch values, these have no failure path; an empty one leaves the value set
        // before.
        if (!value.empty())
            out = leadingTwips(value);
    };

    g.rtfBeforeTopicTitles = read.text("RTFBeforeTopicTitles");
    g.rtfAfterTopicTitles = read.text("RTFAfterTopicTitles");
    g.contentsTopicName = read.text("ContentsTopicName", kMaxContentsName);
    // No topic can carry an empty name, so it could name no contents topic.
    if (g.contentsTopicName.empty() || isSpecialTopicName(g.contentsTopicName)) {
        // Shown as a warning, yet it ends the analysis like an error. The name is checked after
        // cutting, in the form the contents record will use.
        messages().warning(msg::InvalidContentsTopic, statement, ansi::toUtf8(g.contentsTopicName));
        return failAtStatement(0);
    }
    g.applyMarginsToTitles = read.yes("ApplyMarginsToTitles");
    g.customRtfHeaderInfo = read.text("CustomRtfHeaderInfo");
    g.customHpjFile = read.text("CustomHpjFile", kMaxCustomHpj);
    g.forceHelpCompilerToUse = read.text("forceHelpCompilerToUse", kMaxForcedCompiler);
    // An empty value means no compiler is forced, and nothing is checked. Otherwise the extension
    // is tested first, so the disk is searched only for a name that could pass.
    if (!g.forceHelpCompilerToUse.empty() && (!hasCompilerExtension(g.forceHelpCompilerToUse) ||
                                              !compilerExists(g.forceHelpCompilerToUse))) {
        messages().error(msg::InvalidForcedCompiler, statement,
                         ansi::toUtf8(g.forceHelpCompilerToUse));
        return failAtStatement(0);
    }
    g.noKeywordsTitleForForcedPopups = read.yes("noKeywordsTitleForForcedPopups");
    const std::string start = read.text("StartingContextNumber");
    // Without a value the default starting number stays; run() hands the result to ContextIds.
    if (!start.empty()) {
        const std::optional<std::uint32_t> s = startingContextNumber(start);
        if (!s) {
            messages().error(msg::InvalidStartingNumber, statement, ansi::toUtf8(start), 1,
                             static_cast<int>(GlobalHelpOptions::kMaxStartingContextNumber));
            return failAtStatement(0);
        }
        g.startingContextNumber = *s;
    }
    // The tests run from left to right and stop at the first bad value, so only one message
    // appears.
    if (!inches("TabStopsInches", g.tabStops, &g.tabStopsGiven) ||
        !inches("ListIndentInches", g.listIndent, &g.listIndentGiven) ||
        !inches("LeftMarginInches", g.leftMargin))
        return failAtStatement(0);
    // Must follow the inch value to win over it: if LeftMarginInches gave 1440 twips and
    // LeftMarginTwips gives 720, the margin ends at 720. If the twips parameter is empty, 1440
    // stays.
    twips("LeftMarginTwips", g.leftMargin);
    twips("LineSpacingTwips", g.lineSpacing);
    twips("SpacingBeforeParasTwips", g.spacingBeforeParas);
    twips("SpaceLineSpacingTwips", g.spaceLineSpacing);
    // The right margin keeps the same order, inches before twips, for the same reason.
    if (!inches("RightMarginInches", g.rightMargin))
        return failAtStatement(0);
    twips("RightMarginTwips", g.rightMargin);
    g.listBulletRtf = read.text("ListBulletRtf");
    g.useNonScrollingTitles = read.yes("UseNonScrollingTitles");
    // This is only a caution; the option stays on and the build goes on.
    if (g.useNonScrollingTitles)
        messages().warning(msg::NonScrollingCaution,
                           MessageService::formatFromTable(msg::NonScrollingExplanation,
                                                           MessageService::programName()),
                           StringTable::text(msg::NonScrollingAdvice));
    // Together with UseNonScrollingTitles, this flag and the next are copied into each record by
    // newRecord(), so they must be read before the topic table is built.
    g.noTopicTitlesAtTop = read.yes("NoTopicTitlesAtTop");
    g.topicNamesAreNotKeywords = read.yes("TopicNamesAreNotKeywords");
    return true;
}

} // namespace topicraft::helpgen
