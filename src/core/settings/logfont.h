#pragma once
// A font description in the 16-bit Windows LOGFONT layout (50 bytes), the form
// in which the program's files keep fonts.
//
//   0  height (signed; negative: character height in device units)
//   2  width   4 escapement   6 orientation   8 weight
//  10  italic, underline, strike-out, character set, output precision,
//      clip precision, quality, pitch and family (one byte each)
//  18  face name, 32 bytes, NUL-terminated

#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::settings {

// The program's standard text font: the text editor's until the user picks
// another, and the font of a folder whose topic font names no face.
inline constexpr std::string_view kStandardTextFace = "Courier New";

struct LogFont {
    static constexpr int kSize = 50;
    static constexpr int kFaceNameSize = 32;

    std::int16_t height = 0;
    std::int16_t width = 0;
    std::int16_t escapement = 0;
    std::int16_t orientation = 0;
    std::int16_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName; // at most 31 characters

    static LogFont fromBytes(const unsigned char* p);
    // Writes over the 50 bytes at `p`, leaving those that already hold the
    // same values untouched.
    void toBytes(unsigned char* p) const;

    // False for a description no font can have (a weight outside 0..1000,
    // an angle beyond a full turn): a file damaged or written by something
    // else. A face that is not installed is no such case; the nearest font
    // stands in for it.
    bool creatable() const;

    bool operator==(const LogFont&) const = default;
};

} // namespace topicraft::settings
