// RtfMacro, RtfLinkMacro and RtfFont statements: the author's RTF with its
// own embedded statements, expanded to a bounded depth.
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/helpgen/walk/topictextwalker.h"

#include <cstring>

namespace topicraft::helpgen {

namespace {

// The closing percent sign is left out because a piece number and an R may stand before it, as in
// "%USERTEXT1R%".
constexpr std::string_view kUserText = "%USERTEXT";

// Empty text still yields one empty piece, so piece 0 exists whatever the author wrote.
// "Intro::main" yields "Intro" and "main"; a trailing "::" adds an empty last piece.
std::vector<std::string_view> splitPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = text.find("::", start);
        if (sep == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, sep - start));
        start = sep + 2;
    }
}

// Text without '[' is taken to hold no embedded statement, which lets expandNamed write it raw
// instead of scanning it.
bool mayHoldStatements(std::string_view text) {
    return std::memchr(text.data(), '[', text.size()) != nullptr;
}

// Returns npos when fewer characters than the searched word remain after the start position, so
// callers may pass a position at the very end.
std::size_t findNoCase(std::string_view s, std::string_view what, std::size_t from) {
    for (std::size_t i = from; i + what.size() <= s.size(); ++i)
        if (ansi::equalNoCase(s.substr(i, what.size()), what))
            return i;
    return std::string_view::npos;
}

} // namespace

// Looks the definitions up on first use and keeps them in the entry, which allows this through a
// const reference. Once macroKnown is set, the stored result is returned, so a definition that
// changes after its first use goes unnoticed.
const TopicTextWalker::MacroDefinition&
TopicTextWalker::macroDefinition(const KeywordEntry& entry) {
    if (entry.macroKnown)
        return entry.macro;
    const std::string_view keyword = entry.keyword;
    MacroDefinition& m = entry.macro;
    m.before = lookup("rtfmacro", keyword, "rtfbeforetext");
    // The mere presence of a before text, even an empty one, makes the keyword an RTF macro.
    // Without it the other macro fields keep their defaults.
    if (m.before) {
        m.after = lookup("rtfmacro", keyword, "rtfaftertext").value_or("");
        m.ifNoText = lookup("rtfmacro", keyword, "rtfifnotext").value_or("");
        m.blank = ansi::isYes(lookup("rtfmacro", keyword, "insertblankbeforetext").value_or(""));
        m.consumed = ansi::isYes(lookup("rtfmacro", keyword, "notextcommand").value_or(""));
    }
    m.linkReplace = lookup("rtflinkmacro", keyword, "rtfreplacetext");
    // A link macro without replacement text is no link macro at all.
    if (m.linkReplace && m.linkReplace->empty())
        m.linkReplace.reset();
    if (m.linkReplace) {
        m.linkUsage = lookup("rtflinkmacro", keyword, "showusage").value_or("");
        m.linkConsumed = ansi::isYes(lookup("rtflinkmacro", keyword, "notextcommand").value_or(""));
    }
    m.fontFace = rtfFontFace(m_build, keyword);
    // The scan flags are worked out once here because these texts are fixed. A link macro's text
    // depends on the user's text, so rtfLinkMacro checks it at each use.
    m.beforeScanned = m.before && mayHoldStatements(*m.before);
    m.afterScanned = mayHoldStatements(m.after);
    m.ifNoTextScanned = mayHoldStatements(m.ifNoText);
    entry.macroKnown = true;
    return m;
}

// Tries the definitions in a fixed order: RTF macro, link macro, font. A keyword defined as more
// than one acts as the first that applies. A false result with handled set means the macro failed
// and has been dealt with; with handled cleared, the keyword has no usable definition and the
// caller reports it.
bool TopicTextWalker::macroStatement(const Statement& st, Scan mode, bool& handled,
                                     bool& consumed) {
    handled = true;
    const MacroDefinition& m = macroDefinition(*st.entry);
    if (m.before)
        return rtfMacro(st, m, consumed);
    // Link macros belong to topic lines; RTF strings do not list them.
    if (mode == Scan::Line && m.linkReplace)
        return rtfLinkMacro(st, m, consumed);
    if (m.fontFace) {
        if (st.text.empty()) {
            m_out.fontRun(*m.fontFace, std::nullopt);
        } else {
            m_out.fontRun(*m.fontFace, st.text);
            note(st.text);
        }
        return true;
    }
    handled = false;
    return false;
}

// Writes the before text, the optional blank, the user's text and the after text, in that order.
// With no user text, a non-empty ifNoText replaces the whole sequence; otherwise before and after
// are still written around nothing. The first expansion that fails stops the rest.
bool TopicTextWalker::rtfMacro(const Statement& st, const MacroDefinition& m, bool& consumed) {
    consumed = m.consumed;
    if (st.text.empty() && !m.ifNoText.empty())
        return expandNamed(m.ifNoText, st.written, "rtfmacro", m.ifNoTextScanned);
    if (!m.before->empty() && !expandNamed(*m.before, st.written, "rtfmacro", m.beforeScanned))
        return false;
    if (m.blank)
        m_out.text(" ");
    if (!st.text.empty()) {
        m_out.text(st.text);
        note(st.text);
    }
    return m.after.empty() || expandNamed(m.after, st.written, "rtfmacro", m.afterScanned);
}

bool TopicTextWalker::rtfLinkMacro(const Statement& st, const MacroDefinition& m, bool& consumed) {
    consumed = m.linkConsumed;
    std::string expanded;
    if (!substituteLinkText(st.written, *m.linkReplace, m.linkUsage, st.text, expanded))
        return false;
    // The finished text is examined for '[' because a statement may come from the user's pieces as
    // well as from the replacement text.
    return expandNamed(expanded, st.written, "rtflinkmacro", mayHoldStatements(expanded));
}

// Copies the replacement text to out and puts a piece of the user's text in place of each
// placeholder. With "Intro::main", "%USERTEXT%" becomes "Intro" and "%USERTEXT1%" becomes "main".
// An R before the closing percent sign makes the piece mandatory. Pieces are inserted as they are
// and not searched for further placeholders. out is appended to, so it must come in empty for the
// length limit to be right.
bool TopicTextWalker::substituteLinkText(std::string_view macro, std::string_view replace,
                                         std::string_view usage, std::string_view text,
                                         std::string& out) const {
    const std::vector<std::string_view> pieces = splitPieces(text);
    const auto tooMuch = [&] {
        messages().error(msg::UserTextTooMuch, u8(macro));
        return false;
    };
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = findNoCase(replace, kUserText, from);
        if (at == std::string_view::npos)
            break;
        out.append(replace.substr(from, at - from));
        std::size_t j = at + kUserText.size();
        const bool negative = j < replace.size() && replace[j] == '-';
        std::size_t number = 0;
        while (j < replace.size() && replace[j] >= '0' && replace[j] <= '9') {
            // Once the number reaches 100000000, further digits are skipped but not added, so a
            // long run of digits cannot overflow. Such a number lies beyond the pieces and selects
            // an empty one. No digits at all means piece 0.
            if (number < 100000000)
                number = number * 10 + static_cast<std::size_t>(replace[j] - '0');
            ++j;
        }
        bool required = false;
        if (j < replace.size() && (replace[j] == 'R' || replace[j] == 'r')) {
            required = true;
            ++j;
        }
        if (negative || j >= replace.size() || replace[j] != '%') {
            // The message quotes the symbol up to its next percent sign, or the rest of the text
            // if there is none.
            const std::size_t close = replace.find('%', at + 1);
            const std::size_t shown =
                close == std::string_view::npos ? replace.size() - at : close + 1 - at;
            messages().error(msg::InvalidUserTextSymbol, u8(macro), static_cast<int>(shown),
                             u8(replace.substr(at)));
            return false;
        }
        ++j;
        // A number past the last piece counts as empty text, which is an error only when the
        // placeholder carries an R.
        const std::string_view piece = number < pieces.size() ? pieces[number] : std::string_view();
        if (required && piece.empty()) {
            messages().error(msg::UserTextMissing, u8(macro), static_cast<int>(j - at),
                             u8(replace.substr(at)), u8(usage));
            return false;
        }
        out.append(piece);
        // Checking after each piece stops the growth early when a long piece is used many times.
        if (out.size() > kMaxLinkText)
            return tooMuch();
        from = j;
    }
    out.append(replace.substr(from));
    return out.size() <= kMaxLinkText || tooMuch();
}

// Brackets the text with source marks naming the macro, and closes them on failure too, so that
// begin and end stay paired. The raw shortcut is taken only below the depth limit; at the limit
// even plain text goes through expandRtfString.
bool TopicTextWalker::expandNamed(std::string_view text, std::string_view name,
                                  std::string_view type, bool scanned) {
    m_out.rtfSourceBegin(RtfSource::Macro, name);
    // Most macros are RTF without statements of their own: no scan needed.
    if (!scanned && m_macroDepth < kMaxMacroDepth) {
        if (!text.empty())
            m_out.raw(text);
        m_out.rtfSourceEnd();
        return true;
    }
    const bool ok = expandRtfString(text, name, type == "rtflinkmacro");
    m_out.rtfSourceEnd();
    if (ok)
        return true;
    locateMacro(type, name);
    return false;
}

// The fault lies in the macro's own text: the author is sent to the macro's
// statement in its ~RtfMacros topic, not to the topic that used it.
void TopicTextWalker::locateMacro(std::string_view type, std::string_view name) {
    // The first fault located wins. When macros are nested, the inner one fails and arrives here
    // first, so the outer ones must not replace its position with their own.
    if (m_errorLocated || m_macroTopicOpened)
        return;
    tcml::StatementParser& parser = m_build.rtfMacros;
    parser.selectType(type);
    // Only the name looked for is lowered, so the match relies on the parser holding its instance
    // names in lower case.
    const std::string key = ansi::lower(name);
    for (std::size_t i = 0; i < parser.instanceCount(); ++i) {
        if (parser.instanceName(i) != key)
            continue;
        const std::optional<tcml::StatementParser::Origin> origin = parser.instanceOrigin(i);
        // A macro with an internal origin, or none, has no topic to open. The flags then stay
        // clear and an enclosing macro can still be located.
        if (origin && origin->context != tcml::StatementParser::kInternalContext) {
            m_build.openTopicAt(origin->context, origin->offset);
            m_macroTopicOpened = true;
            m_errorLocated = true;
        }
        break;
    }
}

} // namespace topicraft::helpgen
