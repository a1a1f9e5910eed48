#pragma once
// The hash that stands for a context string everywhere in a help file: the
// |CONTEXT keys and the targets of jumps and popups.

#include <cstdint>
#include <string_view>

namespace topicraft::hlp {

// The viewer compares keys as signed longs, so the hash is one.
std::int32_t contextHash(std::string_view context);

// Letters, digits, '.' and '_', 1 to 255 of them: only these hash without
// clashing with the viewer's own lookups, which skip everything else.
bool isValidContextString(std::string_view context);

} // namespace topicraft::hlp
