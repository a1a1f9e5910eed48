/*
 * Works out the font and size settings of a help RTF file and builds the entries of its font
 * table. Sizes and spacings are settled first, then the font instances of the build's parser are
 * numbered by face, so instances that share a face share a number. The same pass checks each new
 * face against the font catalogue and writes its table entry, unless the author supplies the
 * header. A false return can leave the layout and the table partly filled.
 */
#include "core/helpgen/rtf/rtffonttable.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/rtfescape.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/walk/rtfmacroloading.h"

#include <algorithm>
#include <vector>

namespace topicraft::helpgen {

namespace {

constexpr std::size_t kBuiltinFonts = 3;
constexpr int kDefaultTabCharacters = 8;
constexpr int kMinFolderListIndent = 144;
// Provisional number in folder font mode; the numbering loop replaces it when it meets the
// instance named kUserDefaultFont.
constexpr int kFolderDefaultFont = 2;

std::string_view familyWord(platform::FontFamily f) {
    switch (f) {
    case platform::FontFamily::Roman:
        return "roman";
    case platform::FontFamily::Swiss:
        return "swiss";
    case platform::FontFamily::Modern:
        return "modern";
    case platform::FontFamily::Script:
        return "script";
    case platform::FontFamily::Decor:
        return "decor";
    case platform::FontFamily::Unknown:
        break;
    }
    return "nil";
}

const platform::IFontCatalogue& catalogue(const HelpBuild& build) {
    static const WindowsFontCatalogue windows;
    return build.fonts() ? *build.fonts() : windows;
}

void setSizes(HelpBuild& build, RtfLayout& layout) {
    const GlobalHelpOptions& g = build.globals;
    if (build.options.useFolderFont()) {
        const folder::FolderHeader& header = build.folder().header();
        const std::string face = header.topicFontFace();
        const int points = header.word(folder::FolderHeader::FontPointSize);
        const int tabSize = header.word(folder::FolderHeader::TabSize);
        // Half-points, with integer division for the title: 9 points give 18 and 21, and an unset
        // size gives 20 and 24.
        layout.normalSize = points ? points * 2 : 20;
        layout.titleSize = points ? points * 24 / 10 : 24;
        layout.tabWidth = catalogue(build).textWidthTwips(
            face, points ? points : 10, tabSize ? tabSize : kDefaultTabCharacters);
        layout.defaultFont = kFolderDefaultFont;
    }
    // Must come before the list indent, which is half of whichever tab width wins.
    if (g.tabStopsGiven)
        layout.tabWidth = g.tabStops;
    layout.listIndent = layout.tabWidth / 2;
    // A tab width of 200 would give an indent of 100, raised here to 144. An indent given by the
    // author is applied afterwards and may be smaller.
    if (build.options.useFolderFont())
        layout.listIndent = std::max(layout.listIndent, kMinFolderListIndent);
    if (g.listIndentGiven)
        layout.listIndent = g.listIndent;
    layout.leftMargin = g.leftMargin;
    layout.rightMargin = g.rightMargin;
    layout.lineSpacing = g.lineSpacing;
    layout.spaceBeforeParas = g.spacingBeforeParas;
    layout.emptyLineSpacing = g.spaceLineSpacing;
}

} // namespace

bool prepareRtfFonts(HelpBuild& build, RtfLayout& layout, std::string& fontTable) {
    setSizes(build, layout);
    tcml::StatementParser& parser = build.rtfMacros;
    const bool customHeader = !build.globals.customRtfHeaderInfo.empty();
    parser.selectType("rtffont");
    struct Font {
        std::string name, face;
    };
    // An instance without a face is kept with an empty one, so it still takes part in the
    // numbering.
    std::vector<Font> fonts;
    for (std::size_t i = 0; i < parser.instanceCount(); ++i)
        fonts.push_back({parser.instanceName(i),
                         rtfFontFace(build, parser.instanceName(i)).value_or(std::string())});
    if (customHeader && fonts.size() > kBuiltinFonts) {
        messages().error(msg::CustomHeaderWithFonts);
        return false;
    }
    std::vector<std::string> faces;
    for (const Font& f : fonts) {
        auto known = std::find_if(faces.begin(), faces.end(), [&f](const std::string& face) {
            return ansi::equalNoCase(face, f.face);
        });
        // For a new face this equals the size of the list, the place it is about to take: Arial,
        // ARIAL, Courier get 0, 0, 1.
        const auto number = static_cast<int>(known - faces.begin());
        if (known == faces.end()) {
            // An author's own header has its own font table; nothing to check.
            if (!customHeader) {
                const platform::FontMatch match = catalogue(build).query(f.face);
                if (!match.creatable) {
                    messages().error(msg::FontNotUsable, ansi::toUtf8(f.face),
                                     ansi::toUtf8(f.name));
                    return false;
                }
                if (!match.installedExactly &&
                    messages().question(MessageService::warningCaption(), msg::FontNotSuitable,
                                        ansi::toUtf8(f.face),
                                        ansi::toUtf8(f.name)) != platform::ResultYes)
                    return false;
                fontTable += "{\\f" + std::to_string(number) + "\\f";
                // A face that is not installed exactly is written as "nil", whatever family the
                // match reports.
                fontTable += familyWord(match.installedExactly ? match.family
                                                               : platform::FontFamily::Unknown);
                fontTable += ' ';
                appendEscapedRtf(fontTable, f.face);
                fontTable += ";}";
            }
            // Both lists grow together, also under an author's header; the numbers fit
            // layout.fontFaces only if it was empty on entry.
            faces.push_back(f.face);
            layout.fontFaces.push_back(f.face);
        }
        if (f.name == kUserDefaultFont && build.options.useFolderFont())
            layout.defaultFont = number;
    }
    return true;
}

} // namespace topicraft::helpgen
