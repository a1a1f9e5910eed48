#pragma once
// The tag list of selective generation: tags are 1 to 32 letters or digits,
// kept in upper case, each followed by ';' ("BETA;PRINT;").

#include <optional>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

inline constexpr std::size_t kMaxTagLength = 32;

// A tag named by a statement is in use when the list is not empty and the
// tag, cut to 32 characters and in upper case, is one of the list's words.
bool isTagInUse(std::string_view tagList, std::string_view tag);

struct TagListResult {
    std::string stored;                // the list to keep, when valid
    std::optional<std::string> badTag; // the first invalid piece (maybe empty)
};
// Splits typed text at ';', trims each piece and checks it; empty pieces
// between semicolons vanish, but a piece of blanks is an invalid tag.
TagListResult normalizeTagList(std::string_view typed);

} // namespace topicraft::helpgen
