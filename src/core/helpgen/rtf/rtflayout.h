#pragma once
// The sizes, fonts and spacings of one help RTF file: fixed by the font mode
// and the global options when the header is written, read by every topic.
// Twips unless said otherwise.

#include <string>
#include <vector>

namespace topicraft::helpgen {

struct RtfLayout {
    // The font table: a face's number is its place here.
    std::vector<std::string> fontFaces;
    int normalSize = 20; // half-points
    int titleSize = 24;  // half-points
    int defaultFont = 0;
    // Set by statements until the next topic; -1 when unset.
    int tempFont = -1;
    int tempSize = -1;
    int tabWidth = 720;
    int listIndent = 360;
    int leftMargin = 0;
    int rightMargin = 0;
    int lineSpacing = 0;
    int spaceBeforeParas = 0;
    int emptyLineSpacing = 0;

    int lineFont() const { return tempFont >= 0 ? tempFont : defaultFont; }
    int lineSize() const { return tempSize >= 0 ? tempSize : normalSize; }
};

} // namespace topicraft::helpgen
