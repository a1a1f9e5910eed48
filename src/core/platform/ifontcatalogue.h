#pragma once
// Which font faces the help file may name. The help file is read on Windows,
// so the answer is about Windows faces as much as about this machine's fonts;
// tests install a fixed catalogue so that RTF output does not depend on the
// fonts a machine happens to have.

#include <string_view>

namespace topicraft::platform {

enum class FontFamily { Roman, Swiss, Modern, Script, Decor, Unknown };

struct FontMatch {
    // False when no font at all can be made from the face name (an empty or
    // malformed name): the face cannot go into the font table.
    bool creatable = true;
    // The face exists under exactly this name (letter case aside).
    bool installedExactly = false;
    FontFamily family = FontFamily::Unknown;
};

class IFontCatalogue {
public:
    virtual ~IFontCatalogue() = default;
    virtual FontMatch query(std::string_view faceName) const = 0;
    // The width of `characters` average characters of the face at the point
    // size, in twips, as the screen would show it (tab widths of the folder font).
    virtual int textWidthTwips(std::string_view faceName, int pointSize, int characters) const = 0;
};

} // namespace topicraft::platform
