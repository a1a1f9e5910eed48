/*
 * Rebuilds a text in one pass, appending to m_out. convert copies a paragraph end as it stands,
 * skips other white space, sends a kept block through copyKeptBlock and copies each remaining word
 * whole, putting one blank before it unless m_atParagraphStart is set. m_paragraphStart marks
 * where the current paragraph begins in m_out, for measuring its length. A question not answered
 * Yes ends the pass with no result.
 */
#include "core/editing/paragraphconverter.h"

#include "core/base/messageservice.h"

#include <algorithm>

namespace topicraft::editing {

namespace {

constexpr std::size_t kShownRunMax = 10;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isSpace(char c) {
    return isBlank(c) || c == '\r' || c == '\n';
}

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// At the end of the text substr gives an empty view and the test is false; copyKeptBlock relies on
// this after a final line feed.
bool opensKeep(std::string_view text, std::size_t i) {
    return text.substr(i, 2) == "-~";
}

} // namespace

ParagraphConverter::ParagraphConverter(bool limitParagraphs, ShowRun showRun)
    : m_limitParagraphs(limitParagraphs), m_showRun(std::move(showRun)) {}

std::optional<std::string> ParagraphConverter::convert(std::string_view text) {
    m_out.clear();
    m_paragraphStart = 0;
    m_atParagraphStart = true;
    m_trimConfirmed = false;
    m_breakConfirmed = false;

    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && isBlank(text[i]))
        m_out += text[i++];
    // Where the line that closes a kept block begins: its "-~" is a plain word.
    std::size_t closingLine = std::string_view::npos;

    while (i < n) {
        const char c = text[i];
        // With CR LF line ends, i + 2 is the first character of the next line. In "a\r\n b" it is
        // a blank, so break and indentation are copied; in "a\r\nb" the break is left to the white
        // space branch.
        if (c == '\r' && i + 2 < n &&
            (text[i + 2] == '\r' || text[i + 2] == '-' || isBlank(text[i + 2]))) {
            while (i < n && isLineBreak(text[i]))
                m_out += text[i++];
            while (i < n && isBlank(text[i]))
                m_out += text[i++];
            m_paragraphStart = m_out.size();
            m_atParagraphStart = true;
            continue;
        }
        if (isSpace(c)) {
            std::size_t run = i;
            bool tab = false;
            std::size_t blanks = 0;
            std::size_t longest = 0;
            while (run < n && isSpace(text[run])) {
                tab = tab || text[run] == '\t';
                blanks = text[run] == ' ' ? blanks + 1 : 0;
                longest = std::max(longest, blanks);
                // A line break that ends a paragraph is handled above.
                if (text[run] == '\r')
                    break;
                ++run;
            }
            // Four blanks between two words give longest 4 and raise the question; two blanks
            // shrink to one without it.
            if (!m_atParagraphStart && (tab || longest >= 3) &&
                !trimAllowed(i, std::min(run - i, kShownRunMax)))
                return std::nullopt;
            // A run that starts at a CR has length zero, so one byte is stepped over or the loop
            // would never advance.
            i = run == i ? i + 1 : run;
            continue;
        }
        if (opensKeep(text, i) && i != closingLine) {
            if (!m_atParagraphStart)
                m_out += ' ';
            i = copyKeptBlock(text, i);
            closingLine = i;
            m_paragraphStart = m_out.size();
            m_atParagraphStart = true;
            continue;
        }
        if (!m_atParagraphStart)
            m_out += ' ';
        while (i < n && !isSpace(text[i]))
            m_out += text[i++];
        m_atParagraphStart = false;
        // Tested after a whole word, so no word is split: at 7165 bytes a blank and a five-letter
        // word give 7171, and the break follows.
        if (m_limitParagraphs && m_out.size() - m_paragraphStart >= kForcedBreakSize) {
            if (!forcedBreakAllowed())
                return std::nullopt;
            m_out += "\r\n\r\n";
            m_paragraphStart = m_out.size();
            m_out += StringTable::text(msg::ForcedParaBreak);
        }
    }

    // After a word the loop drops a single line break that ends the text, so it is put back here.
    // In "a\r\n\r\n" the byte at n - 3 is a line feed, and the loop has already copied both
    // breaks.
    if (n > 0 && text[n - 1] == '\n' && (n < 3 || text[n - 3] != '\n'))
        m_out += "\r\n";
    return std::move(m_out);
}

std::size_t ParagraphConverter::copyKeptBlock(std::string_view text, std::size_t i) {
    const std::size_t n = text.size();
    for (;;) {
        // To the start of the next line, its line break included.
        while (i < n && text[i] != '\n')
            m_out += text[i++];
        if (i == n)
            return n;
        m_out += text[i++];
        if (opensKeep(text, i))
            return i;
    }
}

// Only a Yes is remembered, until the next convert.
bool ParagraphConverter::trimAllowed(std::size_t offset, std::size_t length) {
    if (m_trimConfirmed)
        return true;
    if (m_showRun)
        m_showRun(offset, length);
    if (messages().question(MessageService::warningCaption(), msg::TrimEmbeddedBlanks) !=
        platform::ResultYes)
        return false;
    m_trimConfirmed = true;
    return true;
}

bool ParagraphConverter::forcedBreakAllowed() {
    if (m_breakConfirmed)
        return true;
    if (messages().question(MessageService::warningCaption(), msg::ParagraphNear8K) !=
        platform::ResultYes)
        return false;
    m_breakConfirmed = true;
    return true;
}

} // namespace topicraft::editing
