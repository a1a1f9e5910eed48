#pragma once

#include <optional>
#include <string>
#include <string_view>
// Fills the build's RTF macro parser and in-text statement parser before the
// RTF is written: the schema, the built-in macros and fonts, then every
// ~RtfMacros topic of the folder in folder order.

namespace topicraft::helpgen {

class HelpBuild;

// False after the message; a statement error opens its topic at the error.
bool loadRtfMacros(HelpBuild& build);

// The RtfFont instance of the build whose text runs use the folder's own
// font when the build does.
inline constexpr std::string_view kUserDefaultFont = "qxnuserdefault";

// The face an RtfFont instance names: its FontName, or the folder's font
// for QXNUserDefault in a build that uses that font. Nothing when the build
// has no such RtfFont.
std::optional<std::string> rtfFontFace(const HelpBuild& build, std::string_view fontName);

} // namespace topicraft::helpgen
