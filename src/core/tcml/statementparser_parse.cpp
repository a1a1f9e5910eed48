// MACRO definitions and statement instances.
#include "core/base/ansi.h"
#include "core/base/stringtable.h"
#include "core/tcml/statementparser.h"

namespace topicraft::tcml {

namespace {

std::string utf8(std::string_view ansiText) {
    return ansi::toUtf8(ansiText);
}

// An id without an entry in the string table gives an empty word, so the message is still shown,
// just without that word.
std::string_view word(int id) {
    return StringTable::find(id).value_or(std::string_view{});
}

// The default decides the kind of a parameter: one declared with "Yes" or "no" accepts only yes/no
// values, while any other default, "yesterday" included, leaves the value free.
bool isYesNoDefault(const std::string& value) {
    return ansi::equalNoCase(value, "yes") || ansi::equalNoCase(value, "no");
}

// On the no side the first letter is enough, so "n", "No" and "none" all pass; an empty value does
// not count as no.
bool startsWithYesOrNo(const std::string& value) {
    return ansi::isYes(value) || (!value.empty() && (value[0] == 'n' || value[0] == 'N'));
}

} // namespace

// Reads a name and a braced list such as { title, hidden = "no" }, with at least one parameter.
// The type is built on its own and enters m_types only at the very end, so a definition that fails
// halfway leaves nothing behind.
bool StatementParser::parseDefinition(std::string_view context) {
    const Token name = next(false);
    if (name.kind != TokenKind::Identifier) {
        messages().error(msg::InvalidStatementLine, utf8(context), utf8(m_reader.currentLine()));
        return fail();
    }
    // Statement types come only from the program's own texts.
    if (context != kInternalContext) {
        messages().error(msg::InvalidMacroName, utf8(context), utf8(name.text));
        return fail();
    }
    auto missingHere = [&](const Token& t, std::string_view what) {
        return missing(context, "macro", name.text, t, what);
    };
    auto type = std::make_unique<StatementType>(name.text);
    Token t = next(false);
    if (t.kind != TokenKind::OpenBrace)
        return missingHere(t, "{");
    t = next(false);
    if (t.kind != TokenKind::Identifier)
        return missingHere(t, word(msg::WordParameter));
    for (;;) {
        // Names count up to 32 characters. Two longer ones that agree in their first 32 are
        // therefore duplicates, and parseParameters cuts in the same way so that its lookups
        // match.
        std::string parameter = t.text.substr(0, kMaxParameterName);
        if (type->hasParameter(parameter)) {
            messages().error(msg::DuplicateParameter, utf8(context), "macro", utf8(name.text),
                             utf8(parameter));
            return fail();
        }
        t = next(false);
        if (t.kind == TokenKind::Equals) {
            t = next(true);
            if (t.kind != TokenKind::Quoted)
                return missingHere(t, word(msg::WordQuotedValue));
            type->addParameter(std::move(parameter), std::move(t.text));
            t = next(false);
            if (t.kind != TokenKind::CloseBrace && t.kind != TokenKind::Comma)
                return missingHere(t, ",");
        } else {
            if (t.kind != TokenKind::CloseBrace && t.kind != TokenKind::Comma)
                return missingHere(t, "=");
            // With no default given, kNull is stored as a mark; parseParameters later insists that
            // every instance writes this parameter.
            type->addParameter(std::move(parameter), std::string(kNull));
        }
        if (t.kind == TokenKind::CloseBrace)
            break;
        t = next(false);
        if (t.kind == TokenKind::CloseBrace) // a comma may stand before the brace
            break;
        if (t.kind != TokenKind::Identifier)
            return missingHere(t, word(msg::WordParameter));
    }
    // Checked only after the closing brace, so a syntax error in a second definition of a type is
    // reported ahead of the clash. Without the check, emplace would silently keep the first type.
    if (findType(name.text)) {
        messages().error(msg::AlreadyDefined, utf8(context), "macro", utf8(name.text));
        return fail();
    }
    m_types.emplace(name.text, std::move(type));
    return true;
}

// Checks the name against the rules of the type, fills a new instance through parseEntries or
// parseParameters, and hands it to the type only when that succeeds. Every failure before that
// point drops the instance, so the lookups never meet a half-read one.
bool StatementParser::parseInstance(StatementType& type, std::string_view context) {
    const std::string typeName = utf8(type.name());
    if (type.allowsOneInstance() && type.instanceCount() > 0) {
        messages().error(msg::OnlyOneInstance, utf8(context), "macro", typeName);
        return fail();
    }
    const Token name = next(false);
    const bool optional = type.nameOptional();
    const bool isId = type.nameIsId();
    const bool brace = name.kind == TokenKind::OpenBrace;
    const bool quoted = name.kind == TokenKind::Quoted;
    const bool identifier = name.kind == TokenKind::Identifier;
    // The first four tests cover the combinations of optional or required name with string or
    // identifier form, and the first match wins. For example, a required identifier written as
    // "abc" in quotes gives IdentifierExpected, and an optional string name accepts a brace or a
    // quoted text. Zero means the token is acceptable.
    int rule = 0;
    if (optional && !isId && !brace && !quoted)
        rule = msg::BraceOrStringExpected;
    else if (optional && isId && !brace && !identifier)
        rule = msg::BraceOrIdentifierExpected;
    else if (!optional && !isId && !quoted)
        rule = msg::StringExpected;
    else if (!optional && isId && !identifier)
        rule = msg::IdentifierExpected;
    else if (type.nameIsId8() && identifier && name.text.size() > 8)
        rule = msg::IdentifierTooLong8;
    else if (quoted && name.text.empty())
        rule = msg::NonEmptyStringExpected;
    if (rule) {
        messages().error(rule, utf8(context), typeName);
        return fail();
    }

    std::string instanceName;
    if (brace) {
        // An opening brace in place of the name means the author left it out, so the type supplies
        // one; when it has none to give, the statement fails.
        auto generated = type.generatedName();
        if (!generated) {
            messages().error(msg::TooManyItems, typeName);
            return fail();
        }
        instanceName = std::move(*generated);
    } else {
        // Cut and lowered before the duplicate check, so names that differ only in case, or only
        // after character 255, count as the same.
        instanceName = ansi::lower(std::string_view(name.text).substr(0, kMaxInstanceName));
    }
    // Generated names are tested too, since an author may already have written the same name out.
    if (type.findInstance(instanceName)) {
        messages().error(msg::DuplicateInstance, utf8(context), typeName, utf8(instanceName));
        return fail();
    }
    // The offset is taken before anything more is read: just after the name, or after the opening
    // brace when there is no name.
    auto instance =
        std::make_unique<StatementInstance>(instanceName, std::string(context), m_reader.offset());
    // For an unnamed statement the brace was already consumed as the name token; reading another
    // here would swallow the first parameter.
    if (!brace) {
        const Token open = next(false);
        if (open.kind != TokenKind::OpenBrace)
            return missing(context, type.name(), instanceName, open, "{");
    }
    const bool ok = type.isList() ? parseEntries(type, *instance, context)
                                  : parseParameters(type, *instance, context);
    if (!ok)
        return false;
    type.addInstance(std::move(instance));
    return true;
}

// Reads name = "value" pairs up to the closing brace, then checks that no required parameter is
// missing. Empty braces are accepted as long as the type requires nothing.
bool StatementParser::parseParameters(StatementType& type, StatementInstance& instance,
                                      std::string_view context) {
    auto missingHere = [&](const Token& t, std::string_view what) {
        return missing(context, type.name(), instance.name(), t, what);
    };
    auto error = [&](int id, const std::string& parameter, auto... more) {
        messages().error(id, utf8(context), utf8(type.name()), utf8(instance.name()),
                         utf8(parameter), more...);
    };
    Token t = next(false);
    if (t.kind != TokenKind::CloseBrace) {
        if (t.kind != TokenKind::Identifier)
            return missingHere(t, word(msg::WordParameter));
        for (;;) {
            const std::string parameter = t.text.substr(0, kMaxParameterName);
            const std::string* defaultValue = type.defaultOf(parameter);
            // Each declared parameter has a default, if only the kNull mark, so a null here means
            // the type does not know the name.
            if (!defaultValue) {
                error(msg::UnrecognizedParameter, parameter);
                return fail();
            }
            t = next(false);
            if (t.kind != TokenKind::Equals)
                return missingHere(t, "=");
            t = next(true);
            if (t.kind != TokenKind::Quoted)
                return missingHere(t, word(msg::WordQuotedValue));
            // With a default of "yes", the value "maybe" is refused and "N" is accepted; the value
            // is then stored as written, not turned into yes or no.
            if (isYesNoDefault(*defaultValue) && !startsWithYesOrNo(t.text)) {
                error(msg::InvalidYesNoValue, parameter, utf8(t.text));
                return fail();
            }
            // A parameter written twice is reported, the first value kept.
            if (instance.hasValue(parameter))
                error(msg::DuplicateParameter, parameter);
            else
                instance.setValue(parameter, std::move(t.text));
            t = next(false);
            if (t.kind == TokenKind::CloseBrace)
                break;
            if (t.kind != TokenKind::Comma)
                return missingHere(t, ",");
            // Unlike in a definition, a comma must be followed by another parameter, so { a = "1",
            // } fails here.
            t = next(false);
            if (t.kind != TokenKind::Identifier)
                return missingHere(t, word(msg::WordParameter));
        }
    }
    // Runs for empty braces as well. Only the first missing parameter is reported, in the order in
    // which parameters() yields them.
    for (const auto& [parameter, defaultValue] : type.parameters()) {
        if (defaultValue == kNull && !instance.hasValue(parameter)) {
            error(msg::RequiredParameterMissing, parameter);
            return fail();
        }
    }
    return true;
}

// Stores the quoted entries as numbered values: { "red", "blue" } becomes item1 = red, item2 =
// blue and numitems = 2. At least one entry is needed, and a comma before the closing brace is an
// error, because a quoted text must follow it.
bool StatementParser::parseEntries(StatementType& type, StatementInstance& instance,
                                   std::string_view context) {
    auto missingHere = [&](const Token& t, std::string_view what) {
        return missing(context, type.name(), instance.name(), t, what);
    };
    std::size_t count = 0;
    for (;;) {
        Token t = next(false);
        if (t.kind != TokenKind::Quoted)
            return missingHere(t, word(msg::WordQuotedValue));
        // The count is raised before it is used, so numbering starts at item1, where listItems
        // begins to read.
        instance.setValue("item" + std::to_string(++count), std::move(t.text));
        t = next(false);
        if (t.kind == TokenKind::CloseBrace)
            break;
        if (t.kind != TokenKind::Comma)
            return missingHere(t, ",");
    }
    instance.setValue("numitems", std::to_string(count));
    // Later lookups of the entries go through the type's parameters.
    for (std::size_t i = 1; i <= count; ++i)
        type.ensureParameter("item" + std::to_string(i));
    // valueAt and valueOf refuse names the type does not declare, so without this the count could
    // not be read through them. Declaring happens only after the whole list was read, so a broken
    // list adds no parameters to the type.
    type.ensureParameter("numitems");
    return true;
}

} // namespace topicraft::tcml
