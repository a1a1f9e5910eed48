#pragma once
// The standard Windows faces that a help file may name: the help file is read
// on Windows, so these count as installed whatever this machine has. Widths
// come from a fixed table of average character widths, so a folder-font build
// writes the same tab stops on every machine.

#include "core/platform/ifontcatalogue.h"

namespace topicraft::helpgen {

class WindowsFontCatalogue : public platform::IFontCatalogue {
public:
    // Windows refuses face names longer than this (LOGFONT's 32 bytes).
    static constexpr std::size_t kMaxFaceName = 31;

    platform::FontMatch query(std::string_view faceName) const override;
    int textWidthTwips(std::string_view faceName, int pointSize, int characters) const override;
};

} // namespace topicraft::helpgen
