#pragma once
// The value forms of the ~HelpAttributes statements (yes/no values are
// ansi::isYes): inch values, twips values and the starting context number.
// Texts are as the author wrote them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace topicraft::helpgen {

inline constexpr std::uint32_t kMaxInches = 32000;
inline constexpr int kTwipsPerInch = 1440;

// A decimal number from 0 to 32000 ("0.25", "1", ".5"), surrounding blanks
// allowed, times 1440 with the fraction dropped. Nothing for any other text,
// and for values whose twips do not fit the 16-bit fields (above about 22.7
// inches): a wrapped margin would be a different margin.
std::optional<std::int16_t> inchesToTwips(std::string_view text);

// The leading decimal integer after blanks, with an optional sign (0 when
// there is none), held to the 16-bit range.
std::int16_t leadingTwips(std::string_view text);

// Only digits, from 1 to 32767.
std::optional<std::uint32_t> startingContextNumber(std::string_view text);

} // namespace topicraft::helpgen
