// Jumps and popups to help topics, and the statements that name a context,
// a help file or a help macro of their own.
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/thelpdef.h"
#include "core/helpgen/walk/topictextwalker.h"

#include <iterator>
#include <optional>

namespace topicraft::helpgen {

namespace {

// One spelling of a jump statement: what follows "jump" or "ref" in the keyword, and what that
// makes of the jump.
struct JumpForm {
    std::string_view suffix;
    std::string_view bitmapKind; // empty: a text jump
    // Also tells jumpStatement() that the part before "::" is a window name and not something to
    // show.
    bool jumpOnly = false;
};

// The index of a row is what isJumpKeyword() returns and jumpStatement() takes, so both have to
// use this same table. Every row with a suffix needs a part before "::"; the first row takes the
// whole text as the topic name.
constexpr JumpForm kJumpForms[] = {
    {"", "", false},
    {"win", "", true},
    {"showtext", "", false},
    {"showbitmap", "bmc", false},
    {"showbitmapleft", "bml", false},
    {"showbitmapright", "bmr", false},
    {"showbitmapt", "bmct", false},
    {"showbitmapleftt", "bmlt", false},
    {"showbitmaprightt", "bmrt", false},
};

// The form's place in kJumpForms, or none.
std::optional<std::size_t> jumpForm(std::string_view suffix, bool popup) {
    for (std::size_t i = 0; i < std::size(kJumpForms); ++i) {
        const JumpForm& f = kJumpForms[i];
        // The whole suffix has to match, so "showbitmap" does not catch "showbitmapleft" and the
        // order of the rows is free. "jumpshowbitmapt" leaves "showbitmapt", which is index 6 with
        // the kind "bmct".
        if (ansi::equalNoCase(f.suffix, suffix)) {
            // A popup has no window to choose, so "refwin" is not a jump keyword.
            if (f.jumpOnly && popup)
                return std::nullopt;
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

// Expects the keyword in lower case. `popup` and `form` mean something only when the result is
// true: "jumptocontext" starts with "jump", but "tocontext" is no form, so it returns false with
// both already written.
bool TopicTextWalker::isJumpKeyword(std::string_view keyword, bool& popup,
                                    std::size_t& form) const {
    std::string_view rest;
    if (keyword.substr(0, 4) == "jump") {
        popup = false;
        rest = keyword.substr(4);
    } else if (keyword.substr(0, 3) == "ref") {
        popup = true;
        rest = keyword.substr(3);
    } else {
        return false;
    }
    const std::optional<std::size_t> f = jumpForm(rest, popup);
    form = f.value_or(0);
    return f.has_value();
}

// Splits the text, finds the target topic, checks that it may be shown this way, and only then
// sends the jump event, so a failing statement writes nothing.
bool TopicTextWalker::jumpStatement(const Statement& st, bool popup, std::size_t formIndex,
                                    Scan mode) {
    const JumpForm& form = kJumpForms[formIndex];
    const bool inLine = mode == Scan::Line;
    std::string_view text = st.text;
    std::string_view first;
    std::string_view targetName = text;
    if (!form.suffix.empty()) {
        // The first "::" separates the parts, and later ones belong to the topic name: "a::b::c"
        // gives "a" and "b::c". A missing separator or nothing before it is an error.
        const std::size_t sep = text.find("::");
        if (sep == std::string_view::npos || sep == 0) {
            const std::string why =
                MessageService::formatFromTable(msg::MissingTextPrefix, u8(text));
            if (inLine)
                messages().error(msg::InvalidStatementDetail, u8(m_topic), u8(st.written), why);
            else
                messages().error(msg::RtfStatementError, u8(st.written), u8(stringName()), why);
            return false;
        }
        first = text.substr(0, sep);
        targetName = text.substr(sep + 2);
    }
    targetName = ansi::trimBlanks(targetName);
    const THelpDef* target = m_build.topics.find(targetName);
    if (!target) {
        if (inLine)
            messages().error(popup ? msg::ReferencedTopicUnknown : msg::JumpTopicUnknown,
                             u8(m_topic), u8(targetName));
        else
            messages().error(popup ? msg::RtfReferencedUnknown : msg::RtfTopicUnknown,
                             u8(st.written), u8(stringName()), u8(targetName));
        return false;
    }
    if (popup) {
        // The topic's own setting refuses the popup outright. The build-wide default counts only
        // for a topic whose hasHelpTopic is false.
        const bool nonScrolling = target->useNonScrollingTitle ||
                                  (!target->hasHelpTopic && m_build.globals.useNonScrollingTitles);
        if (nonScrolling) {
            const std::string advice = MessageService::formatFromTable(msg::RefNonScrollingAdvice);
            const std::string seeHelp = MessageService::formatFromTable(
                msg::RefNonScrollingSeeHelp, MessageService::programName());
            messages().error(msg::RefNonScrolling, u8(targetName), advice, seeHelp);
            return false;
        }
        // The author may accept a popup to a topic with macros; any answer but yes fails the
        // statement.
        if (target->rare().macros && !target->rare().macros->empty() &&
            messages().question(MessageService::warningCaption(), msg::RefWithMacros,
                                u8(targetName)) != platform::ResultYes)
            return false;
    } else if (target->forcedPopup) {
        messages().error(msg::JumpToPopup, u8(targetName));
        return false;
    }

    JumpEvent ev;
    ev.popup = popup;
    if (!form.bitmapKind.empty()) {
        ev.look = JumpEvent::Look::Bitmap;
        ev.bitmapKind = form.bitmapKind;
        ev.shown = first;
    } else if (form.suffix == "showtext") {
        ev.look = JumpEvent::Look::AuthorText;
        ev.shown = first;
    } else {
        // The plain and the "win" form show the target's own jump text. For "win" the part before
        // "::" becomes the window further down.
        ev.look = JumpEvent::Look::StoredText;
        ev.shown = target->jumpText();
    }
    ev.target = target->contextString;
    // In export mode the window is neither checked nor passed on. Otherwise the window named in
    // the statement wins, then the one set for the target topic, then none.
    if (!m_build.exportMode()) {
        const bool given = form.jumpOnly;
        const std::string_view window = given ? ansi::trimBlanks(first)
                                        : target->rare().jumpWin
                                            ? std::string_view(*target->rare().jumpWin)
                                            : std::string_view();
        if (!checkWindow(st, window, given, targetName, mode))
            return false;
        ev.window = window;
    }
    // m_plainJumps applies to this jump and those after it, while m_nextJumpPlain is used up by
    // jumpDone().
    ev.plainLook = m_plainJumps || m_nextJumpPlain;
    m_out.jump(ev);
    // The jump's text counts as shown text, so a line holding just a jump still ends a paragraph.
    note(ev.shown);
    jumpDone();
    return true;
}

// An empty name passes and means no particular window. `given` chooses whom the message blames:
// the statement that names the window, or the target topic whose setting does.
bool TopicTextWalker::checkWindow(const Statement& st, std::string_view window, bool given,
                                  std::string_view target, Scan mode) {
    if (window.empty() || isKnownWindow(window))
        return true;
    if (mode == Scan::Line) {
        if (given)
            messages().error(msg::StatementWindowUnknown, u8(m_topic), u8(window));
        else
            messages().error(msg::JumpWinUnknown, u8(target), u8(window));
    } else if (given) {
        messages().error(msg::RtfStatementWindowUnknown, u8(st.written), u8(stringName()),
                         u8(window));
    } else {
        messages().error(msg::RtfJumpWinUnknown, u8(st.written), u8(stringName()), u8(window),
                         u8(target));
    }
    return false;
}

void TopicTextWalker::jumpDone() {
    m_nextJumpPlain = false;
}

// Has the build's statement parser read the statement again as "keyword text" and takes the values
// from the instance this creates. The context string, help file or macro goes into the event
// without a lookup among the build's topics.
bool TopicTextWalker::contextStatement(const Statement& st, Scan mode) {
    // The statement's instance lives in the build's one parser.
    if (HelpBuild::convertingAhead())
        throw ConvertOnMainThread{};
    tcml::StatementParser& parser = m_build.inTextStatements;
    // The in-text types take one instance at a time.
    while (parser.instanceCount(st.keyword) > 0)
        parser.removeInstance(st.keyword, 0);
    const auto invalid = [&] {
        if (mode == Scan::Line)
            messages().error(msg::InvalidTopicStatement, u8(m_topic),
                             u8(std::string(st.written) + " " + std::string(st.text)));
        else
            messages().error(msg::RtfInvalidEmbedded, u8(stringName()),
                             static_cast<int>(kMessageLineLength),
                             u8(std::string(st.written) + " " + std::string(st.text)));
        return false;
    };
    if (st.text.empty())
        return invalid();
    // Exactly one blank joins the two parts, however many the author wrote; the error position
    // below relies on that.
    const std::string statement = std::string(st.written) + " " + std::string(st.text);
    if (!parser.loadText(statement, m_topic)) {
        if (mode == Scan::Line && parser.hasError()) {
            // Where the parser stopped, counted back into the topic line.
            const std::uint32_t at = parser.errorPosition();
            const std::size_t keywordLength = st.written.size() + 1;
            const std::size_t inLine =
                at < keywordLength ? st.start + 2 + at : st.textStart + (at - keywordLength);
            setError(m_lineOffset + static_cast<std::uint32_t>(inLine));
        }
        return false;
    }
    // The parser can accept the text without creating an instance of this keyword; there would be
    // no values to read.
    if (parser.instanceCount(st.keyword) == 0)
        return invalid();
    parser.selectType(st.keyword);
    const std::string visible = parser.valueAt(0, "visibletext");
    const std::string helpFile =
        st.keyword == "helpmacro" ? std::string() : parser.valueAt(0, "helpfile");
    // A colon as second character marks a path with a drive letter, such as "C:\x.hlp". One yes is
    // enough for the rest of the build; any other answer fails the statement and leaves the
    // question open for the next one.
    if (helpFile.size() >= 2 && helpFile[1] == ':' && !m_fullPathAsked) {
        if (messages().question(MessageService::warningCaption(), msg::HlpFullPathWarning,
                                u8(m_topic), u8(helpFile)) != platform::ResultYes)
            return false;
        m_fullPathAsked = true;
    }
    JumpEvent ev;
    ev.look = JumpEvent::Look::AuthorText;
    ev.shown = visible;
    std::string target, window;
    if (st.keyword == "helpmacro") {
        ev.macro = true;
        target = parser.valueAt(0, "macro");
    } else {
        target = parser.valueAt(0, "contextstring");
        ev.popup = st.keyword == "reftocontext";
        // The window is read for jumps alone; a popup's event goes out with an empty one.
        if (!ev.popup)
            window = parser.valueAt(0, "windowid");
    }
    ev.target = target;
    ev.helpFile = helpFile;
    ev.window = window;
    ev.plainLook = m_plainJumps || m_nextJumpPlain;
    m_out.jump(ev);
    note(visible);
    jumpDone();
    return true;
}

} // namespace topicraft::helpgen
