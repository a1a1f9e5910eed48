#pragma once
// Browse sequences: the author's ListBrowseGroup statements, each a sequence
// in the order of its entries, or else one default sequence of all help
// topics in folder order headed by the contents topic. A browse string is
// the folder's prefix, a group number and a position, five digits each.

#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::tcml {
class StatementParser;
}

namespace topicraft::helpgen {

class HelpBuild;
class HelpTopicTable;

inline constexpr std::uint32_t kMaxBrowseNumber = 99999;

// "%s%.5u:%.5u"
std::string browseString(std::string_view prefix, std::uint32_t group, std::uint32_t position);

// Group i is the i-th ListBrowseGroup statement of `parser` (from 0), its
// j-th entry (from 0) position j. False after the message (117, 153, 154),
// the statement's topic opened at the statement; also false when the build
// is cancelled.
bool assignBrowseGroups(tcml::StatementParser& parser, HelpBuild& build);

// Group 1: the contents topic at position 0, every other help topic at its
// place among the help topics in folder order, counted from 1. False after
// message 154 when a position needs more than five digits.
bool assignDefaultBrowse(HelpTopicTable& table, std::string_view prefix);

} // namespace topicraft::helpgen
