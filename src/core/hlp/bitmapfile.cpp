/*
 * Turns an uncompressed Windows bitmap held in memory into a WinHelp picture file with a single
 * picture. The source headers are checked first, and every refusal returns a reason in place of
 * data. The pixels are then packed if that saves space, and the picture's fields are written to a
 * buffer of their own, because the offset of the pixel data depends on their length. Header,
 * fields, palette and pixels are joined last.
 */
#include "core/hlp/bitmapfile.h"

#include "core/base/littleendian.h"
#include "core/hlp/bytewriter.h"
#include "core/hlp/lz77.h"

namespace topicraft::hlp {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::uint16_t kPictureMagic = 0x506C;
constexpr std::uint8_t kDib = 6;
constexpr std::uint8_t kRaw = 0;
constexpr std::uint8_t kLz77 = 2;

BitmapResult fail(std::string why) {
    return {std::nullopt, std::move(why)};
}

} // namespace

BitmapResult bitmapFile(std::string_view bmp, bool compress) {
    auto u = [&](std::size_t at) {
        return reinterpret_cast<const unsigned char*>(bmp.data()) + at;
    };
    // The file header plus the smallest accepted info header make 54 bytes, which covers all the
    // fixed fields read below.
    if (bmp.size() < kFileHeader + 40 || bmp.substr(0, 2) != "BM")
        return fail("not a Windows bitmap");
    const std::uint32_t bitsOffset = getLong(u(10));
    const std::uint32_t infoSize = getLong(u(14));
    if (infoSize < 40 || infoSize > bmp.size() - kFileHeader)
        return fail("bitmap header of an unsupported kind");
    const auto width = static_cast<std::int32_t>(getLong(u(18)));
    const auto height = static_cast<std::int32_t>(getLong(u(22)));
    const std::uint16_t planes = getWord(u(26));
    const std::uint16_t bitCount = getWord(u(28));
    const std::uint32_t compression = getLong(u(30));
    const std::uint32_t colorsUsed = getLong(u(46));
    // Top-down bitmaps store a negative height and are refused here. The upper limit also keeps
    // the pixel size computed below within 32 bits, even at 24 bits per pixel.
    if (width <= 0 || width > 32767 || height <= 0 || height > 32767 || planes != 1)
        return fail("bitmap size not supported (bottom-up, 1 to 32767 pixels)");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)
        return fail("only 1-, 4-, 8- and 24-bit bitmaps are supported");
    if (compression != 0)
        return fail("compressed bitmaps are not supported");
    std::uint32_t paletteCount = 0;
    if (bitCount <= 8) {
        // A count of 0 in the header means a full palette, such as 16 colours at 4 bits. At 24
        // bits the palette count stays 0 whatever the header says.
        paletteCount = colorsUsed ? colorsUsed : (1u << bitCount);
        if (paletteCount > (1u << bitCount))
            return fail("bitmap palette larger than its colour depth");
    }
    const std::size_t paletteAt = kFileHeader + infoSize;
    // Rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits take 30 bytes and occupy 32.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(height);
    // bitsOffset is compared with the size first, so the subtraction cannot wrap around.
    if (paletteAt + paletteCount * 4 > bmp.size() || bitsOffset > bmp.size() ||
        pixelBytes > bmp.size() - bitsOffset)
        return fail("bitmap file is cut short");

    std::string_view pixels = bmp.substr(bitsOffset, pixelBytes);
    std::string packed = compress ? lz77::compress(pixels) : std::string(pixels);
    // Packed data is kept only when it is really smaller. The method byte written below must agree
    // with this choice, or a reader would unpack raw pixels.
    const bool useLz = compress && packed.size() < pixels.size();
    if (!useLz)
        packed = std::string(pixels);

    ByteWriter fieldsBeforeOffsets;
    fieldsBeforeOffsets.u8(kDib);
    fieldsBeforeOffsets.u8(useLz ? kLz77 : kRaw);
    fieldsBeforeOffsets.cul(96);
    fieldsBeforeOffsets.cul(96);
    fieldsBeforeOffsets.cus(1);
    fieldsBeforeOffsets.cus(bitCount);
    fieldsBeforeOffsets.cul(static_cast<std::uint32_t>(width));
    fieldsBeforeOffsets.cul(static_cast<std::uint32_t>(height));
    fieldsBeforeOffsets.cul(paletteCount);
    fieldsBeforeOffsets.cul(0); // colours important: 1 would mean transparent
    fieldsBeforeOffsets.cul(static_cast<std::uint32_t>(packed.size()));
    fieldsBeforeOffsets.cul(0);
    // Counts from the start of the picture, not of the file: its fields, the two 4-byte offsets
    // and the palette at 4 bytes a colour. The 8 bytes written first below are not included.
    const std::size_t dataOffset = fieldsBeforeOffsets.size() + 8 + paletteCount * 4;

    ByteWriter w;
    w.u16(kPictureMagic);
    w.u16(1);
    // The picture's own position in the file, just after the two 16-bit values and this 32-bit
    // one.
    w.u32(8);
    w.bytes(fieldsBeforeOffsets.str());
    w.u32(static_cast<std::uint32_t>(dataOffset));
    w.u32(0);
    w.bytes(bmp.substr(paletteAt, paletteCount * 4));
    w.bytes(packed);
    return {w.take(), {}};
}

} // namespace topicraft::hlp
