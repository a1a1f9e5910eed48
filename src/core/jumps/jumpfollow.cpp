/*
 * A caret position becomes a jump target in three steps: the caret's line is cut out, the
 * statement around the caret is found by its brackets, and its keyword decides the kind of target.
 * Jump and Reference lead to a topic, the other known forms to something outside the folder. Link
 * topics skip the brackets and take their first line as the target. Text files get the same hint
 * on both ways.
 */
#include "core/jumps/jumpfollow.h"

#include "core/base/ansi.h"
#include "core/jumps/jumpchain.h"
#include "core/jumps/jumptext.h"

#include <algorithm>

namespace topicraft::jumps {

namespace {

// How far past the caret the line is read, and how far from "[" the blank
// before the argument may be.
constexpr std::size_t kLookAhead = 350;
constexpr std::size_t kKeywordReach = 30;
constexpr std::size_t kMaxTopicArgument = 255;
constexpr std::size_t kMaxOtherArgument = 517;

enum class Form { Jump, Reference, FolderJump, FileJump, TextJump, Other };

Form formOf(std::string_view keyword) {
    const struct {
        std::string_view keyword;
        Form form;
    } forms[] = {{"[~JUMP", Form::Jump},
                 {"[~REF", Form::Reference},
                 {"[~JUMPQXN", Form::FolderJump},
                 {"[~JUMPFILE", Form::FileJump},
                 {"[~JUMPTXT", Form::TextJump}};
    // Keywords are compared whole, not as prefixes; otherwise "[~JUMPTO" would pass for "[~JUMP".
    for (const auto& f : forms)
        if (ansi::equalNoCase(keyword, f.keyword))
            return f.form;
    return Form::Other;
}

// The closing bracket of the statement opened at `open`: the first "]" not
// preceded by a backslash.
std::size_t closingBracket(std::string_view line, std::size_t open) {
    // Starting after `open` means line[i - 1] always exists. In "[~JUMP a\]b]" the first "]" is
    // escaped and the last one closes the statement.
    for (std::size_t i = open + 1; i < line.size(); ++i)
        if (line[i] == ']' && line[i - 1] != '\\')
            return i;
    return std::string_view::npos;
}

std::string trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

} // namespace

std::string withTextWindowHint(std::string_view target) {
    std::string out(target);
    out += "::";
    out += TJumpInfo::kTextWindow;
    return out;
}

std::optional<JumpTarget> jumpAt(std::string_view text, std::size_t caret) {
    if (caret > text.size())
        return std::nullopt;
    // The search starts one before the caret, so a caret standing at a line break belongs to the
    // line that ends there. With caret 0 it still looks at character 0, and the test against
    // `caret` discards a break found there.
    std::size_t start = text.find_last_of("\r\n", caret == 0 ? 0 : caret - 1);
    start = start == std::string_view::npos || start >= caret ? 0 : start + 1;
    std::size_t end = text.find_first_of("\r\n", caret);
    // A statement whose closing bracket lies beyond the look-ahead counts as unclosed.
    end = std::min<std::size_t>({end, text.size(), caret + kLookAhead});
    const std::string_view line = text.substr(start, end - start);
    const std::size_t at = caret - start;

    // The nearest "[" before the caret whose statement reaches the caret.
    for (std::size_t open = line.rfind('[', at == 0 ? 0 : at - 1);
         open != std::string_view::npos && open < at;
         open = open == 0 ? std::string_view::npos : line.rfind('[', open - 1)) {
        // The caret may stand right before the closing bracket: in "[~JUMP Intro]" the "]" is at
        // 12, so positions 1 to 12 lie inside.
        const std::size_t close = closingBracket(line, open);
        if (close == std::string_view::npos || close < at)
            continue;
        // From here on the bracket does enclose the caret, so a statement that does not qualify
        // ends the search instead of passing it to a bracket further left.
        const std::size_t blank = line.find(' ', open);
        if (blank == std::string_view::npos || blank > close || blank - open > kKeywordReach)
            return std::nullopt;
        const Form form = formOf(line.substr(open, blank - open));
        if (form == Form::Other)
            return std::nullopt;
        const std::string_view argument = line.substr(blank + 1, close - blank - 1);
        const bool topicForm = form == Form::Jump || form == Form::Reference;
        // The limit applies to the argument as written, with its backslashes still in it.
        if (argument.size() > (topicForm ? kMaxTopicArgument : kMaxOtherArgument))
            return std::nullopt;
        std::string value = unescapeArgument(argument);
        if (topicForm) {
            // Whatever stands up to the first "::" is dropped: "Text::Topic" leads to "Topic".
            // "Text::" leaves nothing and is no target.
            if (const std::size_t sep = value.find("::"); sep != std::string::npos)
                value.erase(0, sep + 2);
            if (value.empty())
                return std::nullopt;
            return JumpTarget{JumpTarget::Kind::Topic, value};
        }
        // "notes.txt" becomes "notes.txt::OPENTXTWIN". The other outside forms keep their argument
        // as it is, including any "::" part.
        if (form == Form::TextJump)
            value = withTextWindowHint(value);
        return JumpTarget{JumpTarget::Kind::Outside, value};
    }
    return std::nullopt;
}

std::optional<std::string> linkTopicTarget(std::string_view name, std::string_view content) {
    const std::size_t lineEnd = content.find_first_of("\r\n");
    // Without a line break lineEnd is npos, and the whole content is the first line.
    std::string target = trimmed(content.substr(0, lineEnd));
    // Tested before the hint is added, which would make an empty target look like a real one.
    if (target.empty())
        return std::nullopt;
    if (isTextLinkTopicName(name))
        target = withTextWindowHint(target);
    return target;
}

} // namespace topicraft::jumps
