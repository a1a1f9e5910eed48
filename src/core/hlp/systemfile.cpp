/*
 * Builds the bytes of the help system data: a fixed header with the date and the compression flag,
 * then a run of records, each made of a type, a size and its data. bytes() sets their order, with
 * one record per macro and per window and a citation only when there is one. Text passes through
 * stringz() before record() frames it, and windowRecord() lays out a window.
 */
#include "core/hlp/systemfile.h"

#include "core/hlp/bytewriter.h"

namespace topicraft::hlp {

namespace {

constexpr std::uint16_t kMagic = 0x036C;
constexpr std::uint16_t kMinorHc31 = 21;
constexpr std::uint16_t kFlagsLz77 = 4;

enum Record : std::uint16_t {
    Title = 1,
    Copyright = 2,
    Contents = 3,
    Config = 4,
    Window = 6,
    Citation = 8
};

void record(ByteWriter& w, std::uint16_t type, const std::string& data) {
    // A record's size is a u16: an over-long string is cut, never wrapped.
    std::string d = data.substr(0, 0xFFF0);
    w.u16(type);
    w.u16(static_cast<std::uint16_t>(d.size()));
    w.bytes(d);
}

std::string stringz(const std::string& s) {
    ByteWriter w;
    // The cut is one byte shorter than the one in record(): 0xFFEF characters and the closing zero
    // make 0xFFF0, so record() never cuts the zero off.
    w.stringz(s.substr(0, 0xFFEF));
    return w.take();
}

} // namespace

std::string SystemFile::windowRecord(const WindowDef& win) {
    std::uint16_t flags = 0x0002;
    if (!win.caption.empty())
        flags |= 0x0004;
    if (win.placement)
        flags |= 0x0008 | 0x0010 | 0x0020 | 0x0040;
    if (win.maximize)
        flags |= 0x0080;
    if (win.scrollColour)
        flags |= 0x0100;
    if (win.nonScrollColour)
        flags |= 0x0200;
    if (win.onTop)
        flags |= 0x0400;
    if (win.autoSizeHeight)
        flags |= 0x0800;
    ByteWriter w;
    w.u16(flags);
    w.fixedString("", 10);
    w.fixedString(win.name, 9);
    w.fixedString(win.caption, 51);
    // Fields that are not set are still written, here as zeros and below as white, so that later
    // fields keep their offsets. The flag bits tell which of them were given.
    std::array<std::int16_t, 4> place = win.placement.value_or(std::array<std::int16_t, 4>{});
    for (std::int16_t v : place)
        w.i16(v);
    w.i16(win.maximize ? 1 : 0);
    for (const auto& colour : {win.scrollColour, win.nonScrollColour}) {
        std::array<std::uint8_t, 3> rgb =
            colour.value_or(std::array<std::uint8_t, 3>{255, 255, 255});
        w.u8(rgb[0]);
        w.u8(rgb[1]);
        w.u8(rgb[2]);
        w.u8(0);
    }
    return w.take();
}

std::string SystemFile::bytes() const {
    ByteWriter w;
    w.u16(kMagic);
    w.u16(kMinorHc31);
    w.u16(1);
    w.u32(m_date);
    w.u16(m_compressed ? kFlagsLz77 : 0);
    record(w, Title, stringz(m_title));
    record(w, Copyright, stringz(m_copyright));
    ByteWriter contents;
    contents.u32(m_contents);
    record(w, Contents, contents.str());
    for (const std::string& m : m_macros)
        record(w, Config, stringz(m));
    for (const WindowDef& win : m_windows)
        record(w, Window, windowRecord(win));
    if (!m_citation.empty())
        record(w, Citation, stringz(m_citation));
    return w.take();
}

} // namespace topicraft::hlp
