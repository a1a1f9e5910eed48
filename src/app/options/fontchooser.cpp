/*
 * Converts between the LOGFONT record the options keep and the QFont that Qt's dialog works with,
 * and holds the choice to a range of sizes. choose() runs the whole trip: toQFont() gives the
 * dialog its starting font, done() refuses an accepted size outside the range, and toLogFont()
 * writes the result back. The point size travels beside the record because a height in whole
 * pixels only approximates it.
 */
#include "app/options/fontchooser.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"

#include <QFontInfo>
#include <algorithm>
#include <cmath>

namespace topicraft::app {

namespace {

constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kVariablePitch = 2;
constexpr std::uint8_t kFamilyRoman = 0x10, kFamilySwiss = 0x20, kFamilyModern = 0x30,
                       kFamilyScript = 0x40, kFamilyDecorative = 0x50;

// Pitch sits in the low bits and family in the high four, so the two can be or-ed: a fixed font
// hinted Monospace gives 0x31. The pitch comes from the font the system matched, the family from
// the hint set on the QFont.
std::uint8_t pitchAndFamily(const QFont& font) {
    const std::uint8_t pitch = QFontInfo(font).fixedPitch() ? kFixedPitch : kVariablePitch;
    switch (font.styleHint()) {
    case QFont::Serif:
        return pitch | kFamilyRoman;
    case QFont::SansSerif:
        return pitch | kFamilySwiss;
    case QFont::TypeWriter:
    case QFont::Monospace:
        return pitch | kFamilyModern;
    case QFont::Cursive:
        return pitch | kFamilyScript;
    case QFont::Decorative:
    case QFont::Fantasy:
        return pitch | kFamilyDecorative;
    default:
        return pitch == kFixedPitch ? (pitch | kFamilyModern) : pitch;
    }
}

} // namespace

FontChooser::FontChooser(const settings::LogFont& font, int pointSize, QWidget* parent)
    : QFontDialog(parent) {
    // The platform's own dialog could not be held to the size range.
    setOption(QFontDialog::DontUseNativeDialog);
    setCurrentFont(toQFont(font, pointSize));
}

QFont FontChooser::toQFont(const settings::LogFont& font, int pointSize) {
    QFont q(QString::fromStdString(ansi::toUtf8(font.faceName)));
    int size = pointSize;
    // The height counts only when no point size is given: -13 is 13 * 72 / 96 = 9.75, rounded to
    // 10.
    if (size <= 0 && font.height != 0)
        size = static_cast<int>(std::lround(std::abs(font.height) * 72.0 / kLogFontDpi));
    // With neither size nor height the font gets 10 points. A stored 40 is cut to 30, so the
    // dialog starts on a size that done() accepts.
    q.setPointSize(std::clamp(size > 0 ? size : 10, kMinPointSize, kMaxPointSize));
    if (font.weight > 0)
        q.setWeight(static_cast<QFont::Weight>(std::clamp<int>(font.weight, 100, 900)));
    q.setItalic(font.italic != 0);
    q.setUnderline(font.underline != 0);
    q.setStrikeOut(font.strikeOut != 0);
    if ((font.pitchAndFamily & 0xF0) == kFamilyModern)
        q.setStyleHint(QFont::TypeWriter);
    return q;
}

settings::LogFont FontChooser::toLogFont(const QFont& font) {
    settings::LogFont f;
    const int points = font.pointSize() > 0 ? font.pointSize() : 10;
    // Negative, as in a LOGFONT whose height measures the characters and not the cell: 12 points
    // give -16.
    f.height = static_cast<std::int16_t>(-std::lround(points * kLogFontDpi / 72.0));
    f.weight = static_cast<std::int16_t>(font.weight());
    f.italic = font.italic() ? 1 : 0;
    f.underline = font.underline() ? 1 : 0;
    f.strikeOut = font.strikeOut() ? 1 : 0;
    f.pitchAndFamily = pitchAndFamily(font);
    // A face name without an ANSI form can not be stored; its characters
    // that have one are kept and the rest dropped, so that the name that
    // comes back still finds the family by its closest match.
    std::string face;
    for (const QChar c : font.family()) {
        std::string byte;
        if (ansi::fromUtf8(QString(c).toStdString(), byte))
            face += byte;
    }
    f.faceName = face.substr(0, settings::LogFont::kFaceNameSize - 1);
    return f;
}

// Returning without the base call keeps the dialog open. A cancel passes unchecked, whatever size
// is set.
void FontChooser::done(int result) {
    if (result == QDialog::Accepted) {
        const int size = currentFont().pointSize();
        if (size < kMinPointSize || size > kMaxPointSize) {
            messages().error(msg::FontSizeRange, kMinPointSize, kMaxPointSize);
            return;
        }
    }
    QFontDialog::done(result);
}

bool FontChooser::choose(QWidget* parent, settings::LogFont& font, std::uint16_t& pointSize) {
    FontChooser dialog(font, pointSize, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The base class sets selectedFont() when done() accepts, so this is read only after that
    // result.
    const QFont chosen = dialog.selectedFont();
    font = toLogFont(chosen);
    pointSize = static_cast<std::uint16_t>(chosen.pointSize());
    return true;
}

} // namespace topicraft::app
