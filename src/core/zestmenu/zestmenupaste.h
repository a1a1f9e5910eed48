#pragma once
// What a ZestMenu item puts into an editor: its content with the
// placeholders filled in ("%SELTEXT%" the selected text, "%CARET%" where the
// caret goes, "%SENTRY%" nothing), or, for a content that begins with
// "%qxmShowMessage% ", a message to show instead. Texts are the editor's
// bytes (ANSI, CR LF); offsets count bytes of the paste text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::zestmenu {

struct ZestPaste {
    std::string text;
    // Where the caret goes, from the start of the paste; none: after it.
    std::optional<std::size_t> caret;
};

ZestPaste buildZestPaste(std::string_view content, std::string_view selectedText);

inline constexpr std::size_t kMaxMessage = 4095;
// The message of a "%qxmShowMessage% " content, at most 4095 bytes.
std::optional<std::string> zestMessage(std::string_view content);

} // namespace topicraft::zestmenu
