/*
 * Turns number texts into bounded integers. inchesToTwips and startingContextNumber refuse a text
 * with a wrong character or a value out of range, while leadingTwips reads the digits it finds and
 * clamps. The whole-number loops test their limit after each digit, so a long run of digits cannot
 * overflow the running value.
 */
#include "core/helpgen/analysis/statementvalues.h"

#include "core/base/ansi.h"
#include "core/helpgen/analysis/globalhelpoptions.h"

#include <algorithm>
#include <limits>

namespace topicraft::helpgen {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::int16_t> inchesToTwips(std::string_view text) {
    text = ansi::trimBlanks(text);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // Blanks or a lone "." have no digits on either side; "5." and ".5" pass.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    std::uint64_t inches = 0;
    for (char c : whole) {
        if (!isDigit(c))
            return std::nullopt;
        inches = inches * 10 + static_cast<unsigned>(c - '0');
        if (inches > kMaxInches)
            return std::nullopt;
    }
    // The fraction's share, multiplied out digit by digit from the right so
    // that no binary rounding moves a value like 0.35 inch below 504 twips.
    std::uint64_t carry = 0;
    // For "0.35": 5 * 1440 / 10 = 720, then (3 * 1440 + 720) / 10 = 504. The carry stays below
    // 1440, however many digits follow the point.
    for (auto it = fraction.rbegin(); it != fraction.rend(); ++it) {
        if (!isDigit(*it))
            return std::nullopt;
        carry = (static_cast<std::uint64_t>(*it - '0') * kTwipsPerInch + carry) / 10;
    }
    if (inches == kMaxInches && carry > 0)
        return std::nullopt;
    const std::uint64_t twips = inches * kTwipsPerInch + carry;
    // 22.75 inches is 31680 + 1080 = 32760 and fits; 22.76 comes to 32774 and is refused.
    if (twips > static_cast<std::uint64_t>(std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(twips);
}

std::int16_t leadingTwips(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    constexpr long kLimit = 1L << 16;
    long value = 0;
    // Sticks at 65536, beyond both ends of the 16-bit range, so the clamp below still sees a value
    // too large: "-40000" becomes -32768. A sign without digits leaves 0.
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    value = negative ? -value : value;
    value = std::clamp<long>(value, std::numeric_limits<std::int16_t>::min(),
                             std::numeric_limits<std::int16_t>::max());
    return static_cast<std::int16_t>(value);
}

std::optional<std::uint32_t> startingContextNumber(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > GlobalHelpOptions::kMaxStartingContextNumber)
            return std::nullopt;
    }
    // Catches "0" and "000"; leading zeros before another digit pass, so "007" is 7.
    if (value == 0)
        return std::nullopt;
    return value;
}

} // namespace topicraft::helpgen
