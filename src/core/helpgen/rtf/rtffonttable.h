#pragma once
// The font side of the RTF header: sizes and tab widths of the font mode, the
// RtfFont instances numbered by their faces, and the font table entries.

#include "core/helpgen/rtf/rtflayout.h"

#include <string>

namespace topicraft::folder {
class FolderHeader;
}

namespace topicraft::helpgen {

class HelpBuild;

// The face of the folder's topic font; an empty face stands for the
// program's standard text font.
std::string folderFontFace(const folder::FolderHeader& header);

// Fills `layout` and, unless the header is the author's own, `fontTable`
// with "{\f0\fswiss MS Sans Serif;}"... False after the message.
bool prepareRtfFonts(HelpBuild& build, RtfLayout& layout, std::string& fontTable);

} // namespace topicraft::helpgen
