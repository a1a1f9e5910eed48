// The HelpTopic locator: finds where a topic's HelpTopic statement (or the
// GlobalHelpOptions statement) is written, without parsing whole statements,
// so that the statement can be opened even when other statements are wrong.
#include "core/base/ansi.h"
#include "core/tcml/statementparser.h"

#include <charconv>

namespace topicraft::tcml {

namespace {

// Kept in lower case because the wanted name is lowered before the two are compared; it also
// serves as the key in m_located.
constexpr std::string_view kGlobalOptionsName = "~~globalhelpoptions";

} // namespace

bool StatementParser::locateHelpTopic(IStatementSource& topic, std::string_view context,
                                      const IHelpTopicNames& folder, std::string_view wantedName) {
    return readSource(topic, context,
                      [&] { return scanForHelpTopic(context, folder, ansi::lower(wantedName)); });
}

// Walks the tokens and looks only at the two keywords, so a helptopic identifier is taken as a
// statement wherever it stands. With an empty wanted name the walk goes on to the end and records
// every HelpTopic. Reaching the end is success even if the wanted name was not found;
// lookupLocated then returns nothing.
bool StatementParser::scanForHelpTopic(std::string_view context, const IHelpTopicNames& folder,
                                       const std::string& wanted) {
    m_hasError = true;
    m_errorPosition = 0;
    const std::string contextText = ansi::toUtf8(context);
    for (;;) {
        const Token token = next(false);
        if (token.kind == TokenKind::End) {
            m_hasError = false;
            return true;
        }
        if (token.kind != TokenKind::Identifier)
            continue; // everything else, damaged text included, is passed over
        if (token.text == "globalhelpoptions" && wanted == kGlobalOptionsName) {
            // One token past the keyword is read before recording, just as the name is read after
            // helptopic, so both kinds of offset are taken at the same distance from their
            // keyword.
            next(false);
            if (!recordLocated(wanted, context))
                return false;
            m_hasError = false;
            return true;
        }
        if (token.text != "helptopic")
            continue;
        const Token name = next(false);
        if (name.kind != TokenKind::Quoted || name.text.empty()) {
            messages().error(msg::HelpTopicNameExpected, contextText);
            return fail();
        }
        // The key is cut to 255 characters and lowered, while the folder is asked about the name
        // as written.
        const std::string key =
            ansi::lower(std::string_view(name.text).substr(0, kMaxInstanceName));
        if (!folder.isHelpTopicName(name.text)) {
            messages().error(msg::InvalidDefinedTopicName, contextText, ansi::toUtf8(key));
            return fail();
        }
        // Comes after the checks above, so a bad name in an earlier HelpTopic statement stops the
        // search even when another one is wanted.
        if (!wanted.empty() && key != wanted)
            continue;
        if (!recordLocated(key, context))
            return false;
        if (!wanted.empty()) {
            m_hasError = false;
            return true;
        }
    }
}

bool StatementParser::recordLocated(const std::string& name, std::string_view context) {
    // Entries stay for the life of the parser, so locating the same name a second time, in this
    // topic or another, ends here as a duplicate.
    if (m_located.count(name)) {
        messages().error(msg::HelpTopicAlreadyDefined, ansi::toUtf8(context), ansi::toUtf8(name));
        return fail();
    }
    // The offset goes first because the context may contain spaces itself: offset 120 in topic "My
    // Topic" is stored as "120 My Topic".
    std::string text = std::to_string(m_reader.offset());
    text += ' ';
    text += context;
    m_located.emplace(name, std::move(text));
    return true;
}

std::optional<StatementParser::Located>
StatementParser::lookupLocated(std::string_view name) const {
    using Result = std::optional<Located>;
    return guarded<Result>(std::nullopt, [&]() -> Result {
        auto it = m_located.find(ansi::lower(name));
        if (it == m_located.end())
            return std::nullopt;
        const std::string& text = it->second;
        Located located;
        // For "120 My Topic" the number stops at the first space, giving offset 120, and the topic
        // is what follows that space.
        const auto [end, ec] =
            std::from_chars(text.data(), text.data() + text.size(), located.offset);
        // A text that is all digits has no separator, and end + 1 below would then lie past its
        // end.
        if (ec != std::errc{} || end == text.data() + text.size())
            return std::nullopt;
        located.topic.assign(end + 1, text.data() + text.size());
        return located;
    });
}

} // namespace topicraft::tcml
