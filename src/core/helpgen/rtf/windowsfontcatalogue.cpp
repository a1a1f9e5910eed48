#include "core/helpgen/rtf/windowsfontcatalogue.h"

#include "core/base/ansi.h"

#include <array>

namespace topicraft::helpgen {

namespace {

using platform::FontFamily;

struct Face {
    std::string_view name;
    FontFamily family;
    // Average character width in thousandths of the point size (the em).
    int averageWidth;
};

// Faces every Windows help viewer finds. Symbol is a "tech" face in Windows,
// which the RTF family words do not have; roman is what Windows maps it to.
constexpr std::array kFaces = {
    Face{"MS Sans Serif", FontFamily::Swiss, 460},
    Face{"MS Serif", FontFamily::Roman, 430},
    Face{"Times New Roman", FontFamily::Roman, 420},
    Face{"Arial", FontFamily::Swiss, 450},
    Face{"Courier New", FontFamily::Modern, 600},
    Face{"Courier", FontFamily::Modern, 600},
    Face{"Symbol", FontFamily::Roman, 460},
    Face{"Wingdings", FontFamily::Decor, 900},
    Face{"Marlett", FontFamily::Decor, 1000},
    Face{"Small Fonts", FontFamily::Swiss, 400},
    Face{"System", FontFamily::Swiss, 500},
    Face{"Terminal", FontFamily::Modern, 600},
    Face{"Tahoma", FontFamily::Swiss, 460},
    Face{"Verdana", FontFamily::Swiss, 520},
    Face{"Georgia", FontFamily::Roman, 480},
    Face{"Comic Sans MS", FontFamily::Script, 500},
    Face{"Lucida Console", FontFamily::Modern, 600},
    Face{"Impact", FontFamily::Swiss, 470},
    Face{"Trebuchet MS", FontFamily::Swiss, 470},
    Face{"Palatino Linotype", FontFamily::Roman, 450},
    Face{"Book Antiqua", FontFamily::Roman, 450},
    Face{"Century Gothic", FontFamily::Swiss, 520},
    Face{"Arial Black", FontFamily::Swiss, 580},
    Face{"Webdings", FontFamily::Decor, 1000},
};

// Faces Windows does not know are measured as a middling proportional face.
constexpr int kUnknownAverageWidth = 500;

const Face* findFace(std::string_view name) {
    for (const Face& f : kFaces)
        if (ansi::equalNoCase(f.name, name))
            return &f;
    return nullptr;
}

} // namespace

platform::FontMatch WindowsFontCatalogue::query(std::string_view faceName) const {
    platform::FontMatch m;
    if (const Face* f = findFace(faceName)) {
        m.installedExactly = true;
        m.family = f->family;
        return m;
    }
    m.creatable = !faceName.empty() && faceName.size() <= kMaxFaceName;
    return m;
}

int WindowsFontCatalogue::textWidthTwips(std::string_view faceName, int pointSize,
                                         int characters) const {
    const Face* f = findFace(faceName);
    const long long width = f ? f->averageWidth : kUnknownAverageWidth;
    // A point is 20 twips; the table is in thousandths of the em.
    return static_cast<int>(width * 20 * pointSize * characters / 1000);
}

} // namespace topicraft::helpgen
