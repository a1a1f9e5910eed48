/*
 * Converts the general options between their 312-byte record and named fields. Reading keeps the
 * whole record in raw and decodes the fields from it; writing lays raw down first and the fields
 * over it, so bytes without a field survive. Comparison goes through the same writing path.
 */
#include "core/settings/generaloptions.h"

#include "core/base/bytefields.h"

#include <algorithm>

namespace topicraft::settings {

namespace {

enum Offset : int {
    EditorFont = 0,
    EditorFontPointSize = 50,
    EditorTabSize = 52,
    RestoreDesktop = 54,
    NoConfirmReorder = 56,
    NoConfirmMove = 58,
    OptionByte = 60,
    ToolBarHidden = 62,
    StatusBarHidden = 64,
    AlwaysOnTop = 66,
    LongDateFormat = 68,
    Printing = 70,
    TextImport = 126,
    TextExport = 151,
};
// 151 + 33 = 184, where the reserved tail begins; a change in the export options' size stops the
// build here.
static_assert(TextExport + TextExportOptions::kSize == 184);

} // namespace

// A negative LOGFONT height measures the characters without internal leading: 10 * 96 / 72 = 13.3,
// stored as -13.
GeneralOptions::GeneralOptions() {
    // 10-point Courier New on a 96 dpi screen, fixed pitch, modern family.
    editorFont.height = -13;
    editorFont.weight = 400;
    editorFont.pitchAndFamily = 0x31;
    editorFont.faceName = kStandardTextFace;
}

GeneralOptions GeneralOptions::fromBytes(const unsigned char* p) {
    GeneralOptions o;
    std::copy(p, p + kSize, o.raw.begin());
    o.editorFont = LogFont::fromBytes(p + EditorFont);
    o.editorFontPointSize = getWord(p + EditorFontPointSize);
    std::uint16_t tab = getWord(p + EditorTabSize);
    // Outside the range the member keeps its initial value, so a stored 40 is read as 8.
    if (tab >= kMinTabSize && tab <= kMaxTabSize)
        o.editorTabSize = tab;
    o.restoreDesktop = getFlag(p + RestoreDesktop);
    o.noConfirmReorder = getFlag(p + NoConfirmReorder);
    o.noConfirmMove = getFlag(p + NoConfirmMove);
    o.noPathInTitles = (p[OptionByte] & kNoPathInTitlesBit) != 0;
    o.noConfirmSaveTopics = (p[OptionByte] & kNoConfirmSaveTopicsBit) != 0;
    o.toolBarHidden = getFlag(p + ToolBarHidden);
    o.statusBarHidden = getFlag(p + StatusBarHidden);
    o.alwaysOnTop = getFlag(p + AlwaysOnTop);
    o.longDateFormat = getFlag(p + LongDateFormat);
    o.printing = PrintOptions::fromBytes(p + Printing);
    o.textImport = TextImportOptions::fromBytes(p + TextImport);
    o.textExport = TextExportOptions::fromBytes(p + TextExport);
    // Values replaced by their defaults show in `raw` too, so that writing
    // the record back and reading it again gives the same options.
    o.toBytes(o.raw.data());
    return o;
}

void GeneralOptions::toBytes(unsigned char* p) const {
    // fromBytes passes raw itself as the destination, and std::copy must not be given a
    // destination that lies inside its source range. The copy has to come before the field writes,
    // or it would undo them.
    if (p != raw.data())
        std::copy(raw.begin(), raw.end(), p);
    editorFont.toBytes(p + EditorFont);
    putWord(p + EditorFontPointSize, editorFontPointSize);
    putWord(p + EditorTabSize, editorTabSize);
    putFlagIfChanged(p + RestoreDesktop, restoreDesktop);
    putFlagIfChanged(p + NoConfirmReorder, noConfirmReorder);
    putFlagIfChanged(p + NoConfirmMove, noConfirmMove);
    setBit(p[OptionByte], kNoPathInTitlesBit, noPathInTitles);
    setBit(p[OptionByte], kNoConfirmSaveTopicsBit, noConfirmSaveTopics);
    putFlagIfChanged(p + ToolBarHidden, toolBarHidden);
    putFlagIfChanged(p + StatusBarHidden, statusBarHidden);
    putFlagIfChanged(p + AlwaysOnTop, alwaysOnTop);
    putFlagIfChanged(p + LongDateFormat, longDateFormat);
    printing.toBytes(p + Printing);
    textImport.toBytes(p + TextImport);
    textExport.toBytes(p + TextExport);
}

bool GeneralOptions::operator==(const GeneralOptions& other) const {
    // Because raw is part of what is written, two records with the same named options still differ
    // when their reserved bytes do.
    std::array<unsigned char, kSize> a{}, b{};
    toBytes(a.data());
    other.toBytes(b.data());
    return a == b;
}

} // namespace topicraft::settings
