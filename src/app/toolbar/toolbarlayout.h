#pragma once
// The tool bar's buttons and geometry without widgets: the 39-entry button
// table, where each button stands, which button a point hits, and which
// buttons the current menu enables. The widget only draws what this says and
// forwards the mouse here.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace topicraft::app {

// One button record, in display order.
struct ToolButton {
    // Image index into the strip, or for a separator its width in pixels.
    std::uint16_t imageOrWidth = 0;
    std::uint16_t command = 0;
    std::uint8_t state = 0;
    std::uint8_t style = 0;
};

class ToolBarLayout {
public:
    // State bits.
    static constexpr std::uint8_t kChecked = 1, kPressed = 2, kEnabled = 4, kHidden = 8,
                                  kIndeterminate = 16;
    // Style bits.
    static constexpr std::uint8_t kSeparator = 1, kCheck = 2, kGroup = 4;

    static constexpr int kHeight = 58;
    static constexpr int kButtonWidth = 24;
    static constexpr int kButtonHeight = 22;
    // Neighbouring buttons share their border line.
    static constexpr int kAdvance = 23;
    static constexpr int kLeft = 8;
    static constexpr int kFirstRowTop = 5;
    static constexpr int kSecondRowTop = 31;
    static constexpr int kFirstOfSecondRow = 19;
    // Hit testing ends here, below the second row.
    static constexpr int kHitBottom = 53;
    static constexpr int kImageCount = 34;
    // Status texts are this string id plus the button's position.
    static constexpr int kStatusTextBase = 900;

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };

    ToolBarLayout(); // the program's 39 buttons
    explicit ToolBarLayout(std::vector<ToolButton> buttons);

    const std::vector<ToolButton>& buttons() const { return m_buttons; }
    int count() const { return static_cast<int>(m_buttons.size()); }

    // Where button `pos` is drawn; none for separators, hidden buttons and
    // positions out of range.
    std::optional<Rect> buttonRect(int pos) const;
    // The button under (x, y), or -1.
    int hitTest(int x, int y) const;
    // Position of the button that sends `command`, or -1.
    int position(int command) const;

    bool isButton(int pos) const;
    bool hasState(int pos, std::uint8_t bit) const;
    // False when `pos` is not a button.
    bool setState(int pos, std::uint8_t bit, bool on);

    // How the current menu holds a command: nothing when it does not, else
    // whether the item is enabled (not grayed).
    using MenuItemState = std::function<std::optional<bool>(int command)>;
    // Sets every button's enabled bit from the menu; true when one changed.
    bool refresh(const MenuItemState& menu);

private:
    int rowTop(int pos) const;
    // Left edge of `pos` in its row, counted from kLeft.
    int offsetInRow(int pos) const;
    int advance(int pos) const;

    std::vector<ToolButton> m_buttons;
};

} // namespace topicraft::app
