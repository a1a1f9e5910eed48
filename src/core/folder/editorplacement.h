#pragma once
// Where a topic editor's window stands, as the desktop image keeps it: what
// an editor gives when its folder records the desktop, and what it is given
// when the desktop is played back.

#include "core/folder/rect16.h"

#include <cstdint>

namespace topicraft::folder {

struct EditorPlacement {
    // The window's normal rectangle (its place when neither minimized nor
    // maximized); not recorded when the editor has none to give.
    Rect16 rect;
    std::uint16_t selectionStart = 0;
    std::uint16_t selectionEnd = 0;
    bool minimized = false;
    // The minimized window's position; -1, -1 when it has none.
    std::int16_t iconX = -1;
    std::int16_t iconY = -1;

    friend bool operator==(const EditorPlacement&, const EditorPlacement&) = default;
};

} // namespace topicraft::folder
