#pragma once
// Little-endian bytes of the help file's structures, appended one field at a
// time, plus the compressed integers that topic records and pictures use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::hlp {

class ByteWriter {
public:
    void u8(std::uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void bytes(std::string_view b) { m_bytes.append(b); }
    // The text and its NUL.
    void stringz(std::string_view s);
    // `s` in a field of `width` bytes, cut to leave room for the NUL.
    void fixedString(std::string_view s, std::size_t width);
    void zeros(std::size_t n) { m_bytes.append(n, '\0'); }

    // Compressed integers; values outside the long form's range are clamped,
    // so a corrupt source can never produce a field that reads back as
    // something else.
    void cus(std::uint32_t v);
    void css(std::int32_t v);
    void cul(std::uint32_t v);
    void csl(std::int32_t v);

    void patchU16(std::size_t at, std::uint16_t v);
    void patchU32(std::size_t at, std::uint32_t v);

    std::size_t size() const { return m_bytes.size(); }
    const std::string& str() const { return m_bytes; }
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

} // namespace topicraft::hlp
