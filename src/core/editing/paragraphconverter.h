#pragma once
// Convert into Paragraph: joins the lines of a text into paragraphs. A line
// break followed by an empty line, or by a line that begins with '-', a blank
// or a tab, ends a paragraph and is kept; any other line break becomes a blank
// between words. Inside a paragraph white space shrinks to one blank. A word
// beginning with "-~" starts a kept block, copied line by line unchanged up to
// the next line that begins with "-~".
//
// Two questions may stop the conversion (the text then stays as it was):
// embedded runs of three blanks or a tab are about to be trimmed (asked once,
// with the run shown first), and, where the text control cannot show long
// paragraphs, a paragraph is about to be broken at 7168 characters (asked once).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::editing {

class ParagraphConverter {
public:
    static constexpr std::size_t kForcedBreakSize = 7168;

    // Shows the user the bytes at offset..offset+length of the text being
    // converted, before a question about them.
    using ShowRun = std::function<void(std::size_t offset, std::size_t length)>;

    ParagraphConverter(bool limitParagraphs, ShowRun showRun);

    // The converted text, or nothing when a question was answered No.
    std::optional<std::string> convert(std::string_view text);

private:
    bool trimAllowed(std::size_t offset, std::size_t length);
    bool forcedBreakAllowed();
    // Copies the kept block that starts at `i`; returns where the text goes on.
    std::size_t copyKeptBlock(std::string_view text, std::size_t i);

    bool m_limitParagraphs;
    ShowRun m_showRun;
    std::string m_out;
    std::size_t m_paragraphStart = 0;
    bool m_atParagraphStart = true;
    bool m_trimConfirmed = false;
    bool m_breakConfirmed = false;
};

} // namespace topicraft::editing
