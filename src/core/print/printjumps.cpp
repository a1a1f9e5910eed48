/*
 * Copies a line piece by piece, looking up the statement between "[~" and the next "]" in a
 * keyword table and putting a jump's argument in quotes.
 */
#include "core/print/printjumps.h"

#include "core/base/ansi.h"

namespace topicraft::print {

namespace {

// The blank at the end of a keyword keeps "[~JUMP " from matching "[~JUMPFILE x]".
constexpr std::string_view kJumpKeywords[] = {"[~JUMP ", "[~REF ", "[~JUMPQXN ", "[~JUMPFILE ",
                                              "[~JUMPTXT "};

} // namespace

std::string rewriteJumpsForPrint(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t open = line.find("[~", pos);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = line.find(']', open);
        if (close == std::string_view::npos)
            break;
        // The closing bracket is left out, so "See [~REF Setup] now" gives the statement "[~REF
        // Setup" and comes out as: See "Setup" now.
        const std::string_view statement = line.substr(open, close - open);
        out.append(line.substr(pos, open - pos));
        bool rewritten = false;
        for (std::string_view keyword : kJumpKeywords) {
            if (ansi::startsWithNoCase(statement, keyword)) {
                out += '"';
                out.append(statement.substr(keyword.size()));
                out += '"';
                rewritten = true;
                break;
            }
        }
        if (!rewritten)
            out.append(line.substr(open, close + 1 - open));
        pos = close + 1;
    }
    out.append(line.substr(pos));
    return out;
}

} // namespace topicraft::print
