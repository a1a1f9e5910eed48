#pragma once
// |FONT in the 3.1 layout: a table of face names and one descriptor per
// distinct face, size, attribute set and colour that the text uses. Text
// selects a descriptor by its index.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace topicraft::hlp {

// Family numbers as the help file counts them (not Windows' own order).
enum class FontFamily : std::uint8_t {
    Modern = 1,
    Roman = 2,
    Swiss = 3,
    Script = 4,
    Decorative = 5
};

namespace fontattr {
constexpr std::uint8_t kBold = 0x01;
constexpr std::uint8_t kItalic = 0x02;
constexpr std::uint8_t kUnderline = 0x04;
constexpr std::uint8_t kStrikeout = 0x08;
constexpr std::uint8_t kDoubleUnderline = 0x10;
constexpr std::uint8_t kSmallCaps = 0x20;
} // namespace fontattr

struct FontLook {
    std::string face = "MS Sans Serif";
    FontFamily family = FontFamily::Swiss;
    std::uint8_t halfPoints = 20;
    std::uint8_t attributes = 0;
    std::array<std::uint8_t, 3> colour{0, 0, 0};

    auto key() const { return std::tie(face, family, halfPoints, attributes, colour); }
    bool operator==(const FontLook& o) const { return key() == o.key(); }
    bool operator<(const FontLook& o) const { return key() < o.key(); }
};

class FontTable {
public:
    static constexpr std::size_t kFaceWidth = 20;
    static constexpr std::size_t kMaxDescriptors = 0x5000;
    static constexpr std::size_t kMaxFaces = 3000;

    // The descriptor's index, added when new.
    std::uint16_t descriptorFor(const FontLook& look);
    std::size_t descriptorCount() const { return m_descriptors.size(); }

    std::string bytes() const;

private:
    std::uint16_t faceIndex(const std::string& face);

    std::vector<std::string> m_faces;
    std::vector<FontLook> m_descriptors;
    std::map<FontLook, std::uint16_t> m_index;
};

} // namespace topicraft::hlp
