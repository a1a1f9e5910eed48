#pragma once
// The typed values of the option dialogs, as text in and records out, with
// their checks and messages. No widgets: the dialogs show the texts, hand
// them back here on OK, and move the focus where this says.

#include "core/settings/printoptions.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::app {

class OptionFields {
public:
    // The tab size edit shows at most this many characters.
    static constexpr int kTabSizeLength = 2;

    static std::string tabSizeText(int tabSize);
    // The tab size typed, or nothing after the range message.
    static std::optional<int> readTabSize(std::string_view text);

    // The numeric fields of the printing options, in the order they are
    // checked.
    enum PrintField {
        LeftMargin,
        RightMargin,
        TopMargin,
        BottomMargin,
        LinesBefore,
        LinesAfter,
        KeepLines,
        SpacingLines,
        kPrintFieldCount
    };
    using PrintTexts = std::array<std::string, kPrintFieldCount>;

    static PrintTexts printTexts(const settings::PrintOptions& options);
    // Reads the texts into `options` (which keeps its other fields). On the
    // first value that is not a number in its range, reports it and returns
    // that field, leaving `options` as it was.
    static std::optional<PrintField> readPrintTexts(const PrintTexts& texts,
                                                    settings::PrintOptions& options);

private:
    static std::optional<double> number(std::string_view text);
    static std::optional<long> integer(std::string_view text);
};

} // namespace topicraft::app
