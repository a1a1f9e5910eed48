/*
 * Expands the statements in a contents topic, one line at a time, and copies the text around them
 * unchanged. convertLine cuts out each bracketed statement and hands it first to conditional and
 * then, outside skipped text, to expand, which picks the handler by keyword. The open tag and the
 * skipping flag live on in the object from line to line, so one converter must see the lines of a
 * topic in order. A failing statement ends the conversion with false, and what the output holds by
 * then is incomplete.
 */
#include "core/helpgen/project/contentsconverter.h"

#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"

namespace topicraft::helpgen {

namespace {

constexpr int kShownLineLength = 200;

bool isKeywordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool is(std::string_view keyword, std::string_view name) {
    return ansi::equalNoCase(keyword, name);
}

} // namespace

ContentsConverter::ContentsConverter(HelpBuild& build, std::string_view topicName)
    : m_build(build), m_topicName(topicName) {}

std::string ContentsConverter::topic() const {
    return ansi::toUtf8(m_topicName);
}

bool ContentsConverter::fail(std::uint32_t offset) {
    m_build.openTopicAt(m_topicName, offset);
    return false;
}

bool ContentsConverter::fail(const Statement& s) {
    return fail(s.offset);
}

// Skipped text is still scanned: an unclosed statement fails there too, while an unknown keyword
// passes, because expand is not called for it.
bool ContentsConverter::convertLine(std::string_view line, std::uint32_t lineOffset, bool lineEnd,
                                    std::string& out) {
    auto copy = [&](std::string_view text) {
        if (!m_skipping)
            out.append(text);
    };
    auto invalid = [&](std::size_t at) {
        messages().error(msg::InvalidHelpStatement, topic(), kShownLineLength,
                         ansi::toUtf8(line.substr(0, kShownLineLength)));
        return fail(lineOffset + static_cast<std::uint32_t>(at));
    };
    // A line that holds only conditionals leaves no empty line behind, as
    // such a line leaves no paragraph end in a topic.
    const std::size_t lineStart = out.size();
    bool anyConditional = false;
    bool onlyConditionals = true;
    // Blanks between conditionals do not count as content. Other text does, even while it is
    // skipped, so a line with skipped words that closes its conditional again keeps its line end.
    auto text = [&](std::string_view t) {
        copy(t);
        if (t.find_first_not_of(" \t") != std::string_view::npos)
            onlyConditionals = false;
    };
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t open = line.find("[~", i);
        if (open == std::string_view::npos) {
            text(line.substr(i));
            break;
        }
        text(line.substr(i, open - i));
        std::size_t k = open + 2;
        // A doubled tilde stands for the literal opening: [~~jump] comes out as [~jump] and is not
        // read as a statement.
        if (k < line.size() && line[k] == '~') {
            text("[~");
            i = k + 1;
            continue;
        }
        while (k < line.size() && isKeywordChar(line[k]))
            ++k;
        if (k == open + 2)
            return invalid(open);
        Statement s{
            line.substr(open + 2, k - open - 2), {}, lineOffset + static_cast<std::uint32_t>(open)};
        while (k < line.size() && isBlank(line[k]))
            ++k;
        bool closed = false;
        // A backslash puts a closing bracket into the text without ending the statement: [~jump
        // a\]b] has the text a]b. Before other characters the backslash is kept as it is.
        for (; k < line.size(); ++k) {
            if (line[k] == '\\' && k + 1 < line.size() && line[k + 1] == ']') {
                s.text += ']';
                ++k;
            } else if (line[k] == ']') {
                closed = true;
                ++k;
                break;
            } else {
                s.text += line[k];
            }
        }
        if (!closed)
            return invalid(open);
        while (!s.text.empty() && isBlank(s.text.back()))
            s.text.pop_back();
        // Conditionals are carried out even while skipping, or no else or endif could end the
        // skipped part.
        bool wasConditional = false;
        if (!conditional(s, wasConditional))
            return false;
        if (!wasConditional && !m_skipping && !expand(s, out))
            return false;
        anyConditional = anyConditional || wasConditional;
        onlyConditionals = onlyConditionals && wasConditional;
        i = k;
    }
    if (anyConditional && onlyConditionals)
        out.resize(lineStart);
    else if (lineEnd && !m_skipping)
        out += "\r\n";
    return true;
}

bool ContentsConverter::expand(const Statement& s, std::string& out) {
    const std::string_view kw = s.keyword;
    if (is(kw, "jump") || is(kw, "jumpwin") || is(kw, "jumpshowtext"))
        return jump(s, out);
    if (is(kw, "jumptocontext"))
        return contextJump(s, out);
    if (is(kw, "helpmacro"))
        return helpMacro(s, out);
    if (is(kw, "defaulthlpfile")) {
        std::string name;
        if (!ansi::fromUtf8(displayName(m_build.paths.hlp), name))
            name = displayName(m_build.paths.hlp);
        out += name;
        return true;
    }
    messages().error(msg::CntUnknownStatement, topic(), ansi::toUtf8(kw));
    return fail(s);
}

// Sets handled to whether the keyword was a conditional; a result of false means a reported
// failure. Conditionals do not nest: m_currentTag holds the one open tag, and a second iftag or
// ifnottag before the endif is refused.
bool ContentsConverter::conditional(const Statement& s, bool& handled) {
    const std::string_view kw = s.keyword;
    handled = true;
    if (is(kw, "iftag") || is(kw, "ifnottag")) {
        if (s.text.empty()) {
            messages().error(msg::TagNotSpecified, topic());
            return fail(s);
        }
        if (!m_currentTag.empty()) {
            messages().error(msg::PreviousTagInUse, topic(),
                             ansi::toUtf8(std::string(kw) + " " + s.text),
                             ansi::toUtf8(m_currentTag));
            return fail(s);
        }
        m_currentTag = s.text;
        const bool inUse = m_build.tagInUse(s.text);
        m_skipping = is(kw, "iftag") ? !inUse : inUse;
        return true;
    }
    if (is(kw, "else") || is(kw, "endif")) {
        const bool isElse = is(kw, "else");
        if (m_currentTag.empty()) {
            messages().error(isElse ? msg::InvalidElse : msg::InvalidEndif, topic());
            return fail(s);
        }
        // The tag stays set through an else, so that the endif still finds an open conditional.
        // With a tag in use, iftag copies, else skips and endif copies again.
        if (isElse) {
            m_skipping = !m_skipping;
        } else {
            m_currentTag.clear();
            m_skipping = false;
        }
        return true;
    }
    handled = false;
    return true;
}

// Divides at the first double colon: main::Intro gives main and Intro, and a later double colon
// stays in the second part. An empty first part is refused here, an empty second part is left to
// the topic lookup. Both views point into s.text and must not outlive the statement.
bool ContentsConverter::splitPrefix(const Statement& s, std::string_view& before,
                                    std::string_view& after) {
    const std::string_view text = s.text;
    const std::size_t colons = text.find("::");
    if (colons == std::string_view::npos || colons == 0) {
        messages().error(
            msg::InvalidStatementDetail, topic(), ansi::toUtf8(s.keyword),
            MessageService::formatFromTable(msg::MissingTextPrefix, ansi::toUtf8(text)));
        return fail(s);
    }
    before = text.substr(0, colons);
    after = text.substr(colons + 2);
    return true;
}

bool ContentsConverter::target(const Statement& s, std::string_view name, std::string& context,
                               std::string& jumpWin) {
    const THelpDef* def = m_build.topics.find(name);
    if (!def) {
        messages().error(msg::JumpTopicUnknown, topic(), ansi::toUtf8(name));
        return fail(s);
    }
    if (def->forcedPopup) {
        messages().error(msg::JumpToPopup, ansi::toUtf8(name));
        return fail(s);
    }
    context = def->contextString;
    jumpWin = def->rare().jumpWin.value_or(std::string());
    return true;
}

// The window main needs no definition; another one must have a definewin entry with a title. The
// caller passes the message, which differs for a window named in the statement and one set by the
// target topic.
bool ContentsConverter::checkWindow(const Statement& s, std::string_view window, int message) {
    if (is(window, "main") || m_build.rtfMacros.valueOf("definewin", window, "title"))
        return true;
    messages().error(message, topic(), ansi::toUtf8(window));
    return fail(s);
}

// A window named in the statement wins over the target topic's own. For a topic Intro with context
// string ctx and no window, jump with Intro gives Intro=ctx, jumpwin with second::Intro gives
// Intro=ctx>second, and jumpshowtext with See here::Intro gives See here=ctx.
bool ContentsConverter::jump(const Statement& s, std::string& out) {
    const std::string_view kw = s.keyword;
    std::string_view shown = s.text;
    std::string_view name = s.text;
    std::string_view window;
    if (is(kw, "jumpwin")) {
        if (!splitPrefix(s, window, name))
            return false;
        shown = name;
    } else if (is(kw, "jumpshowtext") && !splitPrefix(s, shown, name)) {
        return false;
    }
    std::string context, jumpWin;
    if (!target(s, name, context, jumpWin))
        return false;
    out.append(shown).append("=").append(context);
    if (!window.empty()) {
        if (!checkWindow(s, window, msg::SecondaryWindowUnknown))
            return false;
        out.append(">").append(window);
    } else if (!jumpWin.empty()) {
        if (!checkWindow(s, jumpWin, msg::HelpTopicWindowUnknown))
            return false;
        out.append(">").append(jumpWin);
    }
    return true;
}

bool ContentsConverter::parseInText(const Statement& s) {
    tcml::StatementParser& parser = m_build.inTextStatements;
    const std::string type = ansi::lower(s.keyword);
    parser.selectType(type);
    // The callers read instance 0, so instances left from an earlier statement must go before this
    // one is loaded.
    while (parser.instanceCount() > 0)
        parser.removeInstance(type, 0);
    std::string statement(s.keyword);
    statement += ' ';
    statement += s.text;
    // An empty statement is refused by the parser too, with its message.
    if (!parser.loadText(statement, m_topicName)) {
        // The parser counts from the keyword, which stands two characters after the opening
        // bracket: an error at 5 in a statement at offset 40 opens the topic at 47.
        const std::uint32_t at = parser.hasError() ? parser.errorPosition() : 0;
        return fail(s.offset + 2 + at);
    }
    parser.selectType(type);
    return parser.instanceCount() > 0;
}

bool ContentsConverter::contextJump(const Statement& s, std::string& out) {
    if (!parseInText(s))
        return false;
    const tcml::StatementParser& parser = m_build.inTextStatements;
    const std::string helpFile = parser.valueAt(0, "helpFile");
    // A colon in second place marks a drive letter, and the author is asked about such a path. A
    // yes is kept in the build, so later statements pass without the question while it is set;
    // another answer fails the statement.
    if (helpFile.size() >= 2 && helpFile[1] == ':' && !m_build.fullHlpPathAccepted) {
        const int answer =
            messages().question(MessageService::warningCaption(), msg::HlpFullPathWarning, topic(),
                                ansi::toUtf8(helpFile));
        if (answer != platform::ResultYes)
            return fail(s);
        m_build.fullHlpPathAccepted = true;
    }
    // The parts are joined as text=context@file>window, where an empty file or window is left out
    // together with its sign.
    out.append(parser.valueAt(0, "VisibleText"))
        .append("=")
        .append(parser.valueAt(0, "contextString"));
    if (!helpFile.empty())
        out.append("@").append(helpFile);
    const std::string window = parser.valueAt(0, "windowId");
    if (!window.empty())
        out.append(">").append(window);
    return true;
}

bool ContentsConverter::helpMacro(const Statement& s, std::string& out) {
    if (!parseInText(s))
        return false;
    const tcml::StatementParser& parser = m_build.inTextStatements;
    out.append(parser.valueAt(0, "VisibleText")).append("=!").append(parser.valueAt(0, "Macro"));
    return true;
}

} // namespace topicraft::helpgen
