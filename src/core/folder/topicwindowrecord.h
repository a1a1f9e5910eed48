#pragma once
// The 36-byte topic window record stored with every topic: editor state,
// user-order keys and desktop flags, kept as the bytes of the file so that
// reserved and unknown bits survive a save untouched.

#include "core/base/bytefields.h"
#include "core/folder/rect16.h"

#include <array>
#include <cstdint>

namespace topicraft::folder {

class TopicWindowRecord {
public:
    static constexpr int kSize = 36;
    static constexpr int kOrderKeyCount = 7;

    // Offsets of the fields inside the record.
    enum Offset : int {
        WordWrap = 0,
        AutoIndent = 2,
        WindowRect = 4,
        SelectionStart = 12,
        SelectionEnd = 14,
        OrderKeys = 16, // the order number and six further keys
        DesktopFlags = 30,
        IconX = 32,
        IconY = 34,
    };
    static_assert(IconY + 2 == kSize);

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

    bool wordWrap() const { return getFlag(at(WordWrap)); }
    void setWordWrap(bool on) { putFlag(at(WordWrap), on); }
    bool autoIndent() const { return getFlag(at(AutoIndent)); }
    void setAutoIndent(bool on) { putFlag(at(AutoIndent), on); }

    Rect16 rect() const { return getRect(at(WindowRect)); }
    void setRect(const Rect16& r) { putRect(at(WindowRect), r); }
    std::uint16_t selectionStart() const { return getWord(at(SelectionStart)); }
    std::uint16_t selectionEnd() const { return getWord(at(SelectionEnd)); }
    void setSelection(std::uint16_t start, std::uint16_t end) {
        putWord(at(SelectionStart), start);
        putWord(at(SelectionEnd), end);
    }

    std::uint16_t orderKey(int i) const { return getWord(at(OrderKeys + 2 * i)); }
    void setOrderKey(int i, std::uint16_t v) { putWord(at(OrderKeys + 2 * i), v); }
    std::uint16_t orderNumber() const { return orderKey(0); }
    void setOrderNumber(std::uint16_t v) { setOrderKey(0, v); }

    std::uint16_t desktopFlags() const { return getWord(at(DesktopFlags)); }
    void setDesktopFlags(std::uint16_t f) { putWord(at(DesktopFlags), f); }
    std::int16_t iconX() const { return getSignedWord(at(IconX)); }
    std::int16_t iconY() const { return getSignedWord(at(IconY)); }
    void setIconPosition(std::int16_t x, std::int16_t y) {
        putSignedWord(at(IconX), x);
        putSignedWord(at(IconY), y);
    }

    friend bool operator==(const TopicWindowRecord&, const TopicWindowRecord&) = default;

private:
    const unsigned char* at(int offset) const { return m_bytes.data() + offset; }
    unsigned char* at(int offset) { return m_bytes.data() + offset; }

    std::array<unsigned char, kSize> m_bytes{};
};

} // namespace topicraft::folder
