/*
 * Turns option values into edit texts and typed texts back into checked values, reporting what is
 * wrong through the message service. Both directions for the printing options run over the same
 * two tables, kMargins and kIntFields, which tie each PrintField to its member in the record.
 * number() and integer() decide whether a text is a number at all, and their callers apply the
 * ranges. A text must be a number from end to end, apart from blanks around it.
 */
#include "app/options/optionfields.h"

#include "core/base/messageservice.h"
#include "core/settings/generaloptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace topicraft::app {

namespace {

using settings::PrintOptions;

std::string_view trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// One whole-number field: its place among the texts, the string id of its name for the message,
// its limits, both allowed, and the member that holds it.
struct IntField {
    OptionFields::PrintField field;
    int name;
    int lo, hi;
    std::uint16_t PrintOptions::*value;
};

constexpr IntField kIntFields[] = {
    {OptionFields::LinesBefore, msg::FieldLinesBefore, PrintOptions::kMinLinesBefore,
     PrintOptions::kMaxLinesBefore, &PrintOptions::linesBeforeTitle},
    {OptionFields::LinesAfter, msg::FieldLinesAfter, PrintOptions::kMinLinesAfter,
     PrintOptions::kMaxLinesAfter, &PrintOptions::linesAfterTitle},
    {OptionFields::KeepLines, msg::FieldKeepLines, PrintOptions::kMinKeepLines,
     PrintOptions::kMaxKeepLines, &PrintOptions::keepLines},
    {OptionFields::SpacingLines, msg::FieldSpacingLines, PrintOptions::kMinSpacingLines,
     PrintOptions::kMaxSpacingLines, &PrintOptions::spacingLines},
};

// The index here doubles as the PrintField value, so the order must match the first four
// enumerators.
constexpr float PrintOptions::*kMargins[] = {&PrintOptions::leftMargin, &PrintOptions::rightMargin,
                                             &PrintOptions::topMargin, &PrintOptions::bottomMargin};

} // namespace

std::optional<double> OptionFields::number(std::string_view text) {
    text = trimmed(text);
    double value = 0;
    const char* end = text.data() + text.size();
    // The fixed format takes no exponent: "1e1" stops at the "e" and is refused because text is
    // left over. from_chars also reads "inf" and "nan", which the finite test turns away.
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long> OptionFields::integer(std::string_view text) {
    text = trimmed(text);
    long value = 0;
    const char* end = text.data() + text.size();
    // "12a" and "2.5" leave text over and are refused, as is "+3", since from_chars takes no plus
    // sign. "-3" is read and left to the caller's range check.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string OptionFields::tabSizeText(int tabSize) {
    return std::to_string(tabSize);
}

std::optional<int> OptionFields::readTabSize(std::string_view text) {
    // Only the first two characters count, as in the edit: "123" would be read as 12. An empty
    // text is no number and gets the range message too.
    const auto value = integer(text.substr(0, kTabSizeLength));
    if (!value || *value < settings::GeneralOptions::kMinTabSize ||
        *value > settings::GeneralOptions::kMaxTabSize) {
        messages().error(msg::InvalidTabSize, settings::GeneralOptions::kMinTabSize,
                         settings::GeneralOptions::kMaxTabSize);
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

OptionFields::PrintTexts OptionFields::printTexts(const PrintOptions& options) {
    PrintTexts texts;
    for (int i = 0; i < 4; ++i) {
        char buffer[32];
        // Rounds to two decimals, so a third decimal in a stored margin does not survive a trip
        // through the dialog.
        std::snprintf(buffer, sizeof buffer, "%4.2f", static_cast<double>(options.*kMargins[i]));
        texts[static_cast<size_t>(i)] = buffer;
    }
    for (const IntField& f : kIntFields)
        texts[f.field] = std::to_string(options.*f.value);
    return texts;
}

std::optional<OptionFields::PrintField> OptionFields::readPrintTexts(const PrintTexts& texts,
                                                                     PrintOptions& options) {
    // Values gather in a copy, which replaces the caller's record only after the last field has
    // passed.
    PrintOptions read = options;
    for (int i = 0; i < 4; ++i) {
        const std::string& text = texts[static_cast<size_t>(i)];
        const auto value = number(text);
        // Compared as the record stores it, so that what passes is what the
        // print engine will see.
        const float margin = value ? static_cast<float>(*value) : -1.0f;
        // Written as a negated "inside the range", so that a value that compares false with
        // everything would fail as well.
        if (!value || !(margin >= PrintOptions::kMinMargin && margin <= PrintOptions::kMaxMargin)) {
            messages().error(msg::InvalidFloatEntry, text, StringTable::text(msg::FieldMargin),
                             static_cast<double>(PrintOptions::kMinMargin),
                             static_cast<double>(PrintOptions::kMaxMargin));
            return static_cast<PrintField>(i);
        }
        read.*kMargins[i] = margin;
    }
    for (const IntField& f : kIntFields) {
        const std::string& text = texts[f.field];
        const auto value = integer(text);
        // Compared as a long, before it is narrowed: 65540 is tested as itself and not as the 4
        // that 16 bits would keep.
        if (!value || *value < f.lo || *value > f.hi) {
            messages().error(msg::InvalidIntEntry, text, StringTable::text(f.name), f.lo, f.hi);
            return f.field;
        }
        read.*f.value = static_cast<std::uint16_t>(*value);
    }
    options = read;
    return std::nullopt;
}

} // namespace topicraft::app
