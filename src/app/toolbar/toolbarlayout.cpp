/*
 * Keeps the buttons as one flat list, split into two rows at a fixed position, and computes the
 * geometry from it on demand. Drawing and hit testing walk a row by the same advance per entry, so
 * what is seen and what is hit stay in step. State bits live in the list too: refresh sets the
 * enabled bits by asking the menu, while the caller changes the others through setState. isButton
 * guards the position for both lookups and changes.
 */
#include "app/toolbar/toolbarlayout.h"

#include "resources/commandids.h"

#include <algorithm>

namespace topicraft::app {

namespace {

constexpr std::uint16_t kSeparatorWidth = 12;

ToolButton button(std::uint16_t image, int command) {
    return {image, static_cast<std::uint16_t>(command), ToolBarLayout::kEnabled, 0};
}

// The width goes in the image field and the command stays 0, so code must check the style before
// it reads either.
ToolButton separator() {
    return {kSeparatorWidth, 0, 0, ToolBarLayout::kSeparator};
}

// The order fixes the positions: entry 19, ShowInQxnViewer, opens the second row, and status texts
// are numbered by position as well, so inserting or moving an entry shifts both.
std::vector<ToolButton> programButtons() {
    return {
        button(6, cmd::NewFolder),
        button(0, cmd::AddTopic),
        button(1, cmd::OpenFolder),
        button(2, cmd::SaveFolder),
        button(7, cmd::SaveAll),
        button(23, cmd::CloseFolder),
        button(14, cmd::FolderDesktopOptions),
        separator(),
        button(17, cmd::NewTextFile),
        button(18, cmd::OpenTextFile),
        button(15, cmd::SaveFile),
        button(22, cmd::GeneralDesktopOptions),
        separator(),
        button(20, cmd::Print),
        button(24, cmd::CheckSpelling),
        button(9, cmd::ExportToTextFile),
        button(8, cmd::ImportDelimitedText),
        button(21, cmd::ImportWholeTextFiles),
        button(11, cmd::CreateHelp),
        button(10, cmd::ShowInQxnViewer),
        separator(),
        button(27, cmd::GoBackOnJumpChain),
        button(26, cmd::PreviousTopic),
        button(25, cmd::NextTopic),
        button(33, cmd::GoToParentFolder),
        button(30, cmd::LocateSelfInParent),
        separator(),
        button(3, cmd::Cut),
        button(4, cmd::Copy),
        button(5, cmd::Paste),
        button(12, cmd::Find),
        button(19, cmd::Replace),
        button(13, cmd::FindNext),
        button(31, cmd::SelectTopicsContaining),
        button(29, cmd::LocateHelpTopic),
        separator(),
        button(32, cmd::CloseAllTopics),
        separator(),
        button(16, cmd::Exit),
    };
}

} // namespace

ToolBarLayout::ToolBarLayout() : m_buttons(programButtons()) {}

ToolBarLayout::ToolBarLayout(std::vector<ToolButton> buttons) : m_buttons(std::move(buttons)) {}

int ToolBarLayout::rowTop(int pos) const {
    return pos < kFirstOfSecondRow ? kFirstRowTop : kSecondRowTop;
}

// A hidden entry takes no room, so those after it close up.
int ToolBarLayout::advance(int pos) const {
    const ToolButton& b = m_buttons[static_cast<size_t>(pos)];
    if (b.state & kHidden)
        return 0;
    return (b.style & kSeparator) ? b.imageOrWidth : kAdvance;
}

// Entry 8 of the program's table follows seven buttons and a separator: 7 * 23 + 12 = 173, so it
// is drawn at x = 181.
int ToolBarLayout::offsetInRow(int pos) const {
    const int first = pos < kFirstOfSecondRow ? 0 : kFirstOfSecondRow;
    int offset = 0;
    for (int i = first; i < pos; ++i)
        offset += advance(i);
    return offset;
}

bool ToolBarLayout::isButton(int pos) const {
    return pos >= 0 && pos < count() && !(m_buttons[static_cast<size_t>(pos)].style & kSeparator);
}

std::optional<ToolBarLayout::Rect> ToolBarLayout::buttonRect(int pos) const {
    if (!isButton(pos) || hasState(pos, kHidden))
        return std::nullopt;
    return Rect{kLeft + offsetInRow(pos), rowTop(pos), kButtonWidth, kButtonHeight};
}

int ToolBarLayout::hitTest(int x, int y) const {
    if (y < kFirstRowTop || y >= kHitBottom)
        return -1;
    // The gap under the first row's buttons, y from 27 to 30, still counts as the first row.
    const int first = y < kSecondRowTop ? 0 : kFirstOfSecondRow;
    // A short table may end before the second row begins.
    const int last = y < kSecondRowTop ? std::min(count(), kFirstOfSecondRow) : count();
    int offset = x - kLeft;
    if (offset < 0)
        return -1;
    for (int pos = first; pos < last; ++pos) {
        const int width = advance(pos);
        // The border pixel two buttons share goes to the right one: x = 31 gives offset 23, which
        // passes entry 0 and hits entry 1. A hidden entry has width 0 and so can't be hit.
        if (offset < width)
            return isButton(pos) ? pos : -1;
        offset -= width;
    }
    return -1;
}

// isButton keeps out the separators, whose command field holds no command.
int ToolBarLayout::position(int command) const {
    for (int pos = 0; pos < count(); ++pos)
        if (isButton(pos) && m_buttons[static_cast<size_t>(pos)].command == command)
            return pos;
    return -1;
}

bool ToolBarLayout::hasState(int pos, std::uint8_t bit) const {
    return pos >= 0 && pos < count() && (m_buttons[static_cast<size_t>(pos)].state & bit) != 0;
}

bool ToolBarLayout::setState(int pos, std::uint8_t bit, bool on) {
    if (!isButton(pos))
        return false;
    std::uint8_t& state = m_buttons[static_cast<size_t>(pos)].state;
    state = on ? (state | bit) : (state & ~bit);
    return true;
}

bool ToolBarLayout::refresh(const MenuItemState& menu) {
    // The clipboard buttons follow the mere presence of Cut: whether there
    // is a selection changes too often to be mirrored on every keystroke,
    // and the commands themselves do nothing without one.
    const bool clipboard = menu(cmd::Cut).has_value();
    bool changed = false;
    for (int pos = 0; pos < count(); ++pos) {
        if (!isButton(pos))
            continue;
        const int command = m_buttons[static_cast<size_t>(pos)].command;
        bool enabled;
        if (command == cmd::Cut || command == cmd::Copy || command == cmd::Paste) {
            enabled = clipboard;
        } else {
            const std::optional<bool> item = menu(command);
            // A command the menu lacks is disabled just like a grayed one.
            enabled = item.value_or(false);
        }
        // Unchanged buttons are skipped, so the result tells whether a redraw is needed.
        if (enabled != hasState(pos, kEnabled)) {
            setState(pos, kEnabled, enabled);
            changed = true;
        }
    }
    return changed;
}

} // namespace topicraft::app
