#pragma once
// The rules for topic names that the whole system relies on.

#include <string>
#include <string_view>

namespace topicraft::folder {

inline constexpr std::size_t kMaxTopicNameLength = 255;
inline constexpr std::size_t kMaxContentLength = 40767;

// Special topics hold statements of the help markup instead of help text:
// names beginning with "~~" or one of the six special prefixes.
bool isSpecialTopicName(std::string_view name);

// The six prefixes, in the order messages list them.
extern const std::string_view kSpecialPrefixes[6];

// A name that reads back as itself from a folder file: 1 to 255 bytes, no
// blank, tab, CR or LF at either end (the reader trims those).
bool isStorableTopicName(std::string_view name);

// A name made from text that no one typed (a file name, say): every control
// character (codes 0 to 31 and 127), which no name field lets a user type
// and which would split the name across lines of a list or an export, shown
// as '?' the way a file manager shows it.
std::string withoutControlCharacters(std::string_view name);

// A name as it is used: blanks, tabs, CR and LF trimmed, at most 255 bytes.
std::string cleanTopicName(std::string_view name);

} // namespace topicraft::folder
