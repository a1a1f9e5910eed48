/*
 * Expands an item's content in one left-to-right scan, matching placeholders in any case. Offsets
 * are taken from the output built so far, so "a%CARET%b" gives "ab" with the caret at 1.
 */
#include "core/zestmenu/zestmenupaste.h"

#include "core/base/ansi.h"

namespace topicraft::zestmenu {

namespace {
constexpr std::string_view kSelText = "%SELTEXT%";
constexpr std::string_view kCaret = "%CARET%";
constexpr std::string_view kSentry = "%SENTRY%";
constexpr std::string_view kShowMessage = "%qxmShowMessage% ";
} // namespace

ZestPaste buildZestPaste(std::string_view content, std::string_view selectedText) {
    ZestPaste paste;
    std::optional<std::size_t> caretMark, emptySelection;
    std::size_t at = 0;
    while (at < content.size()) {
        const std::size_t percent = content.find('%', at);
        // With no '%' left, npos minus at is still a huge count, which substr clips to the rest of
        // the content.
        paste.text.append(content.substr(at, percent - at));
        if (percent == std::string_view::npos)
            break;
        const std::string_view rest = content.substr(percent);
        if (ansi::startsWithNoCase(rest, kSelText)) {
            if (selectedText.empty())
                emptySelection = paste.text.size();
            // The scan goes on in content, so a placeholder inside the selected text stays as it
            // is.
            paste.text.append(selectedText);
            at = percent + kSelText.size();
        } else if (ansi::startsWithNoCase(rest, kCaret)) {
            caretMark = paste.text.size();
            at = percent + kCaret.size();
        } else if (ansi::startsWithNoCase(rest, kSentry)) {
            at = percent + kSentry.size();
        } else {
            // Only the '%' is consumed, so "%%CARET%" still finds the placeholder after a plain
            // '%'.
            paste.text += '%';
            at = percent + 1;
        }
    }
    // An explicit caret wins over the place of an empty selection; of several, the last counts.
    paste.caret = caretMark ? caretMark : emptySelection;
    return paste;
}

std::optional<std::string> zestMessage(std::string_view content) {
    if (!ansi::startsWithNoCase(content, kShowMessage))
        return std::nullopt;
    return std::string(content.substr(kShowMessage.size(), kMaxMessage));
}

} // namespace topicraft::zestmenu
