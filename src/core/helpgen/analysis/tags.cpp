/*
 * Builds and searches the list of tags. normalizeTagList turns typed text into upper-case words,
 * each ended by ';', and isTagInUse looks for one tag in such a list. The search compares whole
 * words without trimming them, so it relies on the list having that form.
 */
#include "core/helpgen/analysis/tags.h"

#include "core/base/ansi.h"

namespace topicraft::helpgen {

namespace {

bool isTagCharacter(unsigned char c) {
    // Windows' IsCharAlphaNumeric in the ANSI code page: ASCII letters and
    // digits and the accented letters of Windows-1252.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    // 0xd7 and 0xf7 are the multiplication and division signs, which sit among the accented
    // letters.
    return c == 0x8a || c == 0x8c || c == 0x8e || c == 0x9a || c == 0x9c || c == 0x9e ||
           c == 0x9f || c == 0xaa || c == 0xb5 || c == 0xba ||
           (c >= 0xc0 && c != 0xd7 && c != 0xf7);
}

std::string_view trimTagPiece(std::string_view s) {
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

} // namespace

bool isTagInUse(std::string_view tagList, std::string_view tag) {
    if (tagList.empty())
        return false;
    const std::string wanted = ansi::upper(tag.substr(0, kMaxTagLength));
    std::size_t start = 0;
    // After a final ';' one more pass sees an empty word at the end of the list; start then
    // becomes size + 1 and the loop ends.
    while (start <= tagList.size()) {
        std::size_t end = tagList.find(';', start);
        if (end == std::string_view::npos)
            end = tagList.size();
        std::string_view word = tagList.substr(start, end - start);
        // Without the test for empty, an empty tag would match the empty word after the last ';'.
        if (!word.empty() && ansi::upper(word) == wanted)
            return true;
        start = end + 1;
    }
    return false;
}

TagListResult normalizeTagList(std::string_view typed) {
    TagListResult result;
    const std::string_view text = trimTagPiece(typed);
    if (text.empty())
        return result;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Tested before trimming: "a;;b" is stored as "A;B;", but in "a; ;b" the middle piece
        // trims to nothing and is invalid.
        if (raw.empty())
            continue;
        const std::string_view piece = trimTagPiece(raw);
        bool valid = !piece.empty() && piece.size() <= kMaxTagLength;
        for (unsigned char c : piece)
            valid = valid && isTagCharacter(c);
        if (!valid) {
            // One bad piece drops the tags already accepted. badTag may hold an empty string, so
            // callers must test whether it is set, not whether it has text.
            result.stored.clear();
            result.badTag = std::string(piece);
            return result;
        }
        result.stored += ansi::upper(piece);
        result.stored += ';';
    }
    return result;
}

} // namespace topicraft::helpgen
