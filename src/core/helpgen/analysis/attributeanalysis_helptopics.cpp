// HelpTopic statements: each fills in the record of the topic it names.
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/reservedtopicnames.h"
#include "core/helpgen/analysis/rtfescape.h"
#include "core/helpgen/analysis/statementvalues.h"

#include <algorithm>

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kHelpTopicKeyword = "HELPTOPIC";
constexpr std::size_t kMaxKeyword = 255;

bool hasLongKeyword(std::string_view keywords) {
    std::size_t start = 0;
    while (start <= keywords.size()) {
        std::size_t end = keywords.find(';', start);
        if (end == std::string_view::npos)
            end = keywords.size();
        if (end - start > kMaxKeyword)
            return true;
        start = end + 1;
    }
    return false;
}

// A tag statement names one tag: the value up to the first blank or
// semicolon, at most 32 characters.
std::string firstWord(std::string_view value) {
    const std::size_t end = value.find_first_of(" ;");
    return std::string(value.substr(0, std::min({end, value.size(), THelpDef::kMaxTag})));
}

OptionalText unlessEmpty(std::string value) {
    if (value.empty())
        return std::nullopt;
    return value;
}

} // namespace

bool AttributeAnalysis::readHelpTopics() {
    m_ids->clearUsed();
    m_parser.selectType("HelpTopic");
    const std::size_t count = m_parser.instanceCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (cancelled() || !readHelpTopic(i))
            return false;
    }
    return true;
}

bool AttributeAnalysis::readHelpTopic(std::size_t i) {
    const std::string name = m_parser.instanceName(i);
    const std::string statementAnsi = m_parser.instanceOrigin(i)->context;
    const std::string statement = ansi::toUtf8(statementAnsi);
    const std::string topic = ansi::toUtf8(name);
    THelpDef* def = isSpecialTopicName(name) ? nullptr : m_build.topics.find(name);
    if (!def) {
        messages().warning(msg::InvalidTopicReference, statement, topic);
        return failAtStatement(i);
    }
    def->hasHelpTopic = true;

    auto value = [&](std::string_view parameter) { return m_parser.valueAt(i, parameter); };
    // The statement's own value, else the global default.
    auto flag = [&](std::string_view parameter, bool globalDefault) {
        bool fromDefault = false;
        const std::string v = m_parser.valueAt(i, parameter, &fromDefault);
        return fromDefault ? globalDefault : ansi::isYes(v);
    };

    if (std::string keywords = value("Keywords"); !keywords.empty()) {
        // The help compiler's limit holds for the keyword as written into the RTF.
        if (hasLongKeyword(escapeRtf(keywords))) {
            messages().error(msg::KeywordTooLong, statement, kHelpTopicKeyword, topic);
            return failAtStatement(i);
        }
        if (def->keywords) {
            messages().error(msg::KeywordsAlreadyDefined, topic);
            return failAtStatement(i);
        }
        def->keywords = std::move(keywords);
    }
    if (std::string macros = value("Macros"); !macros.empty()) {
        if (def->macros) {
            messages().error(msg::MacrosAlreadyDefined, topic);
            return failAtStatement(i);
        }
        def->macros = std::move(macros);
    }
    if (!m_ids->setExplicitString(*def, value("ContextString"), statementAnsi, name) ||
        !m_ids->setExplicitNumber(*def, value("ContextNumber"), statementAnsi, name))
        return failAtStatement(i);

    const GlobalHelpOptions& g = m_build.globals;
    def->topicNameIsNotAKeyword = flag("TopicNameIsNotAKeyword", g.topicNamesAreNotKeywords);
    def->noTopicTitleAtTop = flag("NoTopicTitleAtTop", g.noTopicTitlesAtTop);
    def->useNonScrollingTitle = flag("UseNonScrollingTitle", g.useNonScrollingTitles);
    def->forcedPopup = ansi::isYes(value("forcedPopup"));
    def->skipMeansHide = ansi::isYes(value("SkipMeansHide"));
    def->skipIfTag = firstWord(value("SkipIfTag"));
    def->skipIfNotTag = firstWord(value("SkipIfNotTag"));
    def->visibleJumpText = unlessEmpty(value("VisibleJumpText"));
    def->rtfBeforeTitle = unlessEmpty(value("RTFBeforeTopicTitle"));
    def->rtfAfterTitle = unlessEmpty(value("RTFAfterTopicTitle"));
    def->rtfReplaceTitle = unlessEmpty(value("RTFReplaceTopicTitle"));
    def->jumpWin = unlessEmpty(value("JumpWin"));
    return true;
}

} // namespace topicraft::helpgen
