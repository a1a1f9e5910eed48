/*
 * Drives a parse from start to end: loadText reads from memory and loadTopic from a source through
 * readSource, and both hand over to runStatements, which takes one keyword per turn and passes it
 * to parseDefinition or parseInstance. Tokens are taken through next(), which notes where each one
 * starts, so that fail() can place an error there. m_parsedToError tells errors that lie in the
 * text from other failures, such as memory shortage, after which hasError() must be clear.
 */
#include "core/tcml/statementparser.h"

#include "core/base/ansi.h"

namespace topicraft::tcml {

namespace {

std::string utf8(std::string_view ansiText) {
    return ansi::toUtf8(ansiText);
}

} // namespace

bool StatementParser::loadText(std::string_view text, std::string_view context) {
    m_parsedToError = false;
    const bool ok = guarded(false, [&] {
        m_reader.startText(text);
        return runStatements(context, {});
    });
    // runStatements sets m_hasError on entry, so a memory shortage that unwinds out of it leaves
    // the flag set although fail() never gave a position.
    if (!ok && !m_parsedToError)
        m_hasError = false; // nothing in the text to point at
    return ok;
}

bool StatementParser::loadTopic(IStatementSource& topic, std::string_view context,
                                const std::function<bool()>& cancelled) {
    return readSource(topic, context, [&] { return runStatements(context, cancelled); });
}

bool StatementParser::readSource(IStatementSource& topic, std::string_view context,
                                 const std::function<bool()>& body) {
    // A failed open never reaches the body, and scanForHelpTopic does not reset this flag itself;
    // a value left from an earlier parse would keep m_hasError set.
    m_parsedToError = false;
    const bool ok = guarded(false, [&] {
        try {
            const auto status = topic.open();
            if (status != IStatementSource::Status::Ok) {
                if (status != IStatementSource::Status::Reported)
                    messages().error(msg::CantOpenFile, utf8(context), topic.fileName());
                return false;
            }
            m_reader.startSource(topic);
            return body();
        } catch (const SourceFailure& failure) {
            // A text read only in part must not pass as parsed.
            if (failure.status != IStatementSource::Status::Reported)
                messages().error(msg::CantOpenFile, utf8(context), topic.fileName());
            m_parsedToError = false;
            return false;
        }
    });
    if (!ok && !m_parsedToError)
        m_hasError = false; // nothing in the text to point at
    return ok;
}

bool StatementParser::runStatements(std::string_view context,
                                    const std::function<bool()>& cancelled) {
    // Set before the work starts, so error exits need not touch it; only the end of the text and a
    // cancel clear it.
    m_hasError = true;
    m_parsedToError = false;
    m_errorPosition = 0;
    for (;;) {
        // Asked between statements, so the types and instances read before a cancel stay in the
        // tables.
        if (cancelled && cancelled()) {
            m_hasError = false;
            return false;
        }
        const Token keyword = next(false);
        if (keyword.kind == TokenKind::End) {
            m_hasError = false;
            return true;
        }
        if (keyword.kind != TokenKind::Identifier) {
            messages().error(msg::UnexpectedCharacters, utf8(context));
            return fail();
        }
        if (keyword.text == "macro") {
            if (!parseDefinition(context))
                return false;
            continue;
        }
        StatementType* type = findType(keyword.text);
        if (!type) {
            messages().error(msg::NotRecognized, utf8(context), "macro", utf8(keyword.text));
            return fail();
        }
        if (!parseInstance(*type, context))
            return false;
    }
}

Token StatementParser::next(bool continueQuoted) {
    Token token = m_reader.next(continueQuoted);
    m_tokenStart = token.start;
    return token;
}

bool StatementParser::fail() {
    // This is the token read last, even when the error concerns an earlier one: a macro that is
    // already defined is reported at its closing brace.
    m_errorPosition = m_tokenStart;
    m_parsedToError = true;
    return false;
}

bool StatementParser::missing(std::string_view context, std::string_view type,
                              std::string_view instance, const Token& token,
                              std::string_view what) {
    if (token.kind == TokenKind::End || token.reachedEnd)
        what = "}";
    messages().error(msg::MissingToken, utf8(context), utf8(type), utf8(instance), utf8(what));
    return fail();
}

StatementType* StatementParser::findType(std::string_view typeName) const {
    auto it = m_types.find(typeName);
    return it == m_types.end() ? nullptr : it->second.get();
}

} // namespace topicraft::tcml
