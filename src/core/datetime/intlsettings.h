#pragma once
// The international settings record that the date/time library fills and its
// callers hand back to it unchanged. It is a fixed byte layout (not a struct)
// because callers treat it as an opaque, caller-owned block of at least 370
// bytes and only ever read the fields below from it:
//
//   offset  size  field
//       94     2  time flag word: non-zero = 24-hour clock
//       96     2  time flag word: non-zero = hours with a leading zero
//      110    20  AM designator, zero-terminated
//      130    20  PM designator, zero-terminated
//      190    20  time separator, zero-terminated
//      210    80  short-date picture, zero-terminated
//      290    80  long-date picture, zero-terminated
//
// Words are little-endian. Every other byte is zero after fillSettings().

#include "core/base/bytefields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace topicraft::datetime {

class IntlSettings {
public:
    static constexpr std::size_t kSize = 370;

    static constexpr std::size_t kTwentyFourHourOffset = 94;
    static constexpr std::size_t kLeadingZeroOffset = 96;
    static constexpr std::size_t kAmDesignatorOffset = 110;
    static constexpr std::size_t kPmDesignatorOffset = 130;
    static constexpr std::size_t kTimeSeparatorOffset = 190;
    static constexpr std::size_t kShortDatePictureOffset = 210;
    static constexpr std::size_t kLongDatePictureOffset = 290;

    static constexpr std::size_t kStringSize = 20;
    static constexpr std::size_t kPictureSize = 80;

    IntlSettings() { clear(); }

    void clear() { m_bytes.fill(0); }

    const std::uint8_t* data() const { return m_bytes.data(); }
    std::uint8_t* data() { return m_bytes.data(); }
    static constexpr std::size_t size() { return kSize; }

    std::uint16_t twentyFourHour() const { return word(kTwentyFourHourOffset); }
    std::uint16_t leadingZero() const { return word(kLeadingZeroOffset); }
    // The text fields stop at their zero byte or at the end of their field,
    // whichever comes first, so a record whose bytes were overwritten by hand
    // can never make a reader run into the neighbouring field.
    std::string_view amDesignator() const { return text(kAmDesignatorOffset, kStringSize); }
    std::string_view pmDesignator() const { return text(kPmDesignatorOffset, kStringSize); }
    std::string_view timeSeparator() const { return text(kTimeSeparatorOffset, kStringSize); }
    std::string_view shortDatePicture() const {
        return text(kShortDatePictureOffset, kPictureSize);
    }
    std::string_view longDatePicture() const { return text(kLongDatePictureOffset, kPictureSize); }

    void setTwentyFourHour(std::uint16_t value) { setWord(kTwentyFourHourOffset, value); }
    void setLeadingZero(std::uint16_t value) { setWord(kLeadingZeroOffset, value); }
    // Texts longer than their field are cut so that the zero byte still fits.
    void setAmDesignator(std::string_view value) {
        setText(kAmDesignatorOffset, kStringSize, value);
    }
    void setPmDesignator(std::string_view value) {
        setText(kPmDesignatorOffset, kStringSize, value);
    }
    void setTimeSeparator(std::string_view value) {
        setText(kTimeSeparatorOffset, kStringSize, value);
    }
    void setShortDatePicture(std::string_view value) {
        setText(kShortDatePictureOffset, kPictureSize, value);
    }
    void setLongDatePicture(std::string_view value) {
        setText(kLongDatePictureOffset, kPictureSize, value);
    }

private:
    std::uint16_t word(std::size_t offset) const { return getWord(m_bytes.data() + offset); }
    void setWord(std::size_t offset, std::uint16_t value) {
        putWord(m_bytes.data() + offset, value);
    }
    std::string_view text(std::size_t offset, std::size_t size) const {
        return fieldText(m_bytes.data() + offset, size);
    }
    void setText(std::size_t offset, std::size_t size, std::string_view value) {
        putText(m_bytes.data() + offset, size, value);
    }

    std::array<std::uint8_t, kSize> m_bytes;
};

} // namespace topicraft::datetime
