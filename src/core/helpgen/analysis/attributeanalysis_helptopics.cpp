// HelpTopic statements: each fills in the record of the topic it names.
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/reservedtopicnames.h"
#include "core/helpgen/analysis/rtfescape.h"
#include "core/helpgen/analysis/statementvalues.h"

#include <algorithm>
#include <array>

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kHelpTopicKeyword = "HELPTOPIC";
constexpr std::size_t kMaxKeyword = 255;

// The help compiler's limit holds for the keyword as written into the RTF;
// escaping makes no semicolon, so the keywords split the same before it.
bool hasLongKeyword(std::string_view keywords) {
    std::size_t start = 0;
    while (start <= keywords.size()) {
        std::size_t end = keywords.find(';', start);
        if (end == std::string_view::npos)
            end = keywords.size();
        if (escapedRtfSize(keywords.substr(start, end - start)) > kMaxKeyword)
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

OptionalText unlessEmpty(std::string_view value) {
    if (value.empty())
        return std::nullopt;
    return std::string(value);
}

} // namespace

// The parameters of the HelpTopic type, their lower-case names and defaults
// looked up once for all the statements.
class HelpTopicValues {
public:
    enum Parameter {
        Keywords,
        Macros,
        ContextString,
        ContextNumber,
        TopicNameIsNotAKeyword,
        NoTopicTitleAtTop,
        UseNonScrollingTitle,
        ForcedPopup,
        SkipMeansHide,
        SkipIfTag,
        SkipIfNotTag,
        VisibleJumpText,
        RtfBeforeTopicTitle,
        RtfAfterTopicTitle,
        RtfReplaceTopicTitle,
        JumpWin,
        kCount
    };

    explicit HelpTopicValues(const tcml::StatementType* type) {
        for (std::size_t p = 0; p < kCount; ++p)
            m_defaults[p] = type ? type->defaultOf(kNames[p]) : nullptr;
    }

    // The values one statement gives, by parameter: a statement names a
    // few of the sixteen, so its own values are gone through once instead
    // of looking up each parameter.
    using Given = std::array<const std::string*, kCount>;
    static Given given(const tcml::StatementInstance& s) {
        Given given{};
        for (const auto& [parameter, value] : s.values()) {
            const auto* at = std::find(kNames.begin(), kNames.end(), parameter);
            if (at != kNames.end())
                given[static_cast<std::size_t>(at - kNames.begin())] = &value;
        }
        return given;
    }

    // The statement's own value, else the type's default (`fromDefault`
    // set); "#invalid#" for a parameter the type lacks.
    std::string_view value(const Given& given, Parameter p, bool* fromDefault = nullptr) const {
        if (fromDefault)
            *fromDefault = false;
        if (!m_defaults[p])
            return tcml::StatementParser::kInvalid;
        if (given[p])
            return *given[p];
        if (fromDefault)
            *fromDefault = true;
        return *m_defaults[p];
    }

private:
    static constexpr std::array<std::string_view, kCount> kNames = {
        "keywords",
        "macros",
        "contextstring",
        "contextnumber",
        "topicnameisnotakeyword",
        "notopictitleattop",
        "usenonscrollingtitle",
        "forcedpopup",
        "skipmeanshide",
        "skipiftag",
        "skipifnottag",
        "visiblejumptext",
        "rtfbeforetopictitle",
        "rtfaftertopictitle",
        "rtfreplacetopictitle",
        "jumpwin",
    };
    std::array<const std::string*, kCount> m_defaults{};
};

bool AttributeAnalysis::readHelpTopics() {
    m_ids->clearUsed();
    m_parser.selectType("HelpTopic");
    const tcml::StatementType* type = m_parser.selectedType();
    const std::size_t count = type ? type->instanceCount() : 0;
    const HelpTopicValues values(type);
    for (std::size_t i = 0; i < count; ++i) {
        if (cancelled() || !readHelpTopic(i, *type->instance(i), values))
            return false;
    }
    return true;
}

bool AttributeAnalysis::readHelpTopic(std::size_t i, const tcml::StatementInstance& s,
                                      const HelpTopicValues& values) {
    using P = HelpTopicValues;
    const std::string& name = s.name();
    const std::string& statementAnsi = s.context();
    // Only a message shows them.
    auto statement = [&] { return ansi::toUtf8(statementAnsi); };
    auto topic = [&] { return ansi::toUtf8(name); };
    THelpDef* def = isSpecialTopicName(name) ? nullptr : m_build.topics.find(name);
    if (!def) {
        messages().warning(msg::InvalidTopicReference, statement(), topic());
        return failAtStatement(i);
    }
    def->hasHelpTopic = true;

    const P::Given given = P::given(s);
    auto value = [&](P::Parameter p) { return values.value(given, p); };
    // The statement's own value, else the global default.
    auto flag = [&](P::Parameter p, bool globalDefault) {
        bool fromDefault = false;
        const std::string_view v = values.value(given, p, &fromDefault);
        return fromDefault ? globalDefault : ansi::isYes(v);
    };

    if (const std::string_view keywords = value(P::Keywords); !keywords.empty()) {
        if (hasLongKeyword(keywords)) {
            messages().error(msg::KeywordTooLong, statement(), kHelpTopicKeyword, topic());
            return failAtStatement(i);
        }
        if (def->keywords) {
            messages().error(msg::KeywordsAlreadyDefined, topic());
            return failAtStatement(i);
        }
        def->keywords = std::string(keywords);
    }
    if (const std::string_view macros = value(P::Macros); !macros.empty()) {
        if (def->rare().macros) {
            messages().error(msg::MacrosAlreadyDefined, topic());
            return failAtStatement(i);
        }
        def->editRare().macros = std::string(macros);
    }
    if (!m_ids->setExplicitString(*def, value(P::ContextString), statementAnsi, name) ||
        !m_ids->setExplicitNumber(*def, value(P::ContextNumber), statementAnsi, name))
        return failAtStatement(i);

    const GlobalHelpOptions& g = m_build.globals;
    def->topicNameIsNotAKeyword = flag(P::TopicNameIsNotAKeyword, g.topicNamesAreNotKeywords);
    def->noTopicTitleAtTop = flag(P::NoTopicTitleAtTop, g.noTopicTitlesAtTop);
    def->useNonScrollingTitle = flag(P::UseNonScrollingTitle, g.useNonScrollingTitles);
    def->forcedPopup = ansi::isYes(value(P::ForcedPopup));
    def->skipMeansHide = ansi::isYes(value(P::SkipMeansHide));
    THelpDefRare rare = def->rare();
    rare.skipIfTag = firstWord(value(P::SkipIfTag));
    rare.skipIfNotTag = firstWord(value(P::SkipIfNotTag));
    rare.visibleJumpText = unlessEmpty(value(P::VisibleJumpText));
    rare.rtfBeforeTitle = unlessEmpty(value(P::RtfBeforeTopicTitle));
    rare.rtfAfterTitle = unlessEmpty(value(P::RtfAfterTopicTitle));
    rare.rtfReplaceTitle = unlessEmpty(value(P::RtfReplaceTopicTitle));
    rare.jumpWin = unlessEmpty(value(P::JumpWin));
    def->setRare(std::move(rare));
    return true;
}

} // namespace topicraft::helpgen
