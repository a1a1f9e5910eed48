#pragma once
// Fills the build's RTF macro parser and in-text statement parser before the
// RTF is written: the schema, the built-in macros and fonts, then every
// ~RtfMacros topic of the folder in folder order.

namespace topicraft::helpgen {

class HelpBuild;

// False after the message; a statement error opens its topic at the error.
bool loadRtfMacros(HelpBuild& build);

} // namespace topicraft::helpgen
