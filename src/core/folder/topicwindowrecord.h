#pragma once
// The 36-byte topic window record stored with every topic: editor state,
// user-order keys and desktop flags, kept as the bytes of the file so that
// reserved and unknown bits survive a save untouched.

#include "core/base/littleendian.h"
#include "core/folder/rect16.h"

#include <array>
#include <cstdint>

namespace topicraft::folder {

class TopicWindowRecord {
public:
    static constexpr int kSize = 36;
    static constexpr int kOrderKeyCount = 7;

    enum DesktopFlag : std::uint16_t {
        WindowOpen = 1 << 0,
        KeepPlacement = 1 << 1,
        Minimized = 1 << 2,
        CaretRow = 1 << 3,
        SelectedRow = 1 << 4,
    };

    // A new topic: no stored placement, selection 0, order keys 0, no desktop,
    // icon position -1, -1.
    TopicWindowRecord();

    std::array<unsigned char, kSize>& bytes() { return m_bytes; }
    const std::array<unsigned char, kSize>& bytes() const { return m_bytes; }

    bool wordWrap() const { return word(0) != 0; }
    void setWordWrap(bool on) { setWord(0, on ? 1 : 0); }
    bool autoIndent() const { return word(2) != 0; }
    void setAutoIndent(bool on) { setWord(2, on ? 1 : 0); }

    Rect16 rect() const;
    void setRect(const Rect16& r);
    std::uint16_t selectionStart() const { return word(12); }
    std::uint16_t selectionEnd() const { return word(14); }
    void setSelection(std::uint16_t start, std::uint16_t end) {
        setWord(12, start);
        setWord(14, end);
    }

    std::uint16_t orderKey(int i) const { return word(16 + 2 * i); }
    void setOrderKey(int i, std::uint16_t v) { setWord(16 + 2 * i, v); }
    std::uint16_t orderNumber() const { return orderKey(0); }
    void setOrderNumber(std::uint16_t v) { setOrderKey(0, v); }

    std::uint16_t desktopFlags() const { return word(30); }
    void setDesktopFlags(std::uint16_t f) { setWord(30, f); }
    std::int16_t iconX() const { return static_cast<std::int16_t>(word(32)); }
    std::int16_t iconY() const { return static_cast<std::int16_t>(word(34)); }
    void setIconPosition(std::int16_t x, std::int16_t y) {
        setWord(32, static_cast<std::uint16_t>(x));
        setWord(34, static_cast<std::uint16_t>(y));
    }

    friend bool operator==(const TopicWindowRecord&, const TopicWindowRecord&) = default;

private:
    std::uint16_t word(int off) const { return getWord(m_bytes.data() + off); }
    void setWord(int off, std::uint16_t v) { putWord(m_bytes.data() + off, v); }

    std::array<unsigned char, kSize> m_bytes{};
};

} // namespace topicraft::folder
