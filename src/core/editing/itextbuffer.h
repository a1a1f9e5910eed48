#pragma once
// The text of one edit window as the editing rules see it: ANSI bytes with
// CR LF line ends, a selection, a modified flag and the control's own undo.
// The desktop program implements it over its text widget (converting to and
// from the widget's characters), tests over a string. Positions are byte
// offsets into text(); a line break counts two bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::editing {

class ITextBuffer {
public:
    virtual ~ITextBuffer() = default;

    virtual std::string text() const = 0;
    virtual std::size_t length() const = 0;

    // Start <= end always; the caret stands at the end the user moved last.
    virtual std::size_t selectionStart() const = 0;
    virtual std::size_t selectionEnd() const = 0;
    virtual std::size_t caret() const = 0;
    // Selects start..end with the caret at `end` (end may lie before start).
    // Positions beyond the text are taken as its end.
    virtual void setSelection(std::size_t start, std::size_t end) = 0;

    // Replaces the whole text (a file just read), leaving nothing to undo and
    // the caret at the start.
    virtual void setText(std::string_view bytes) = 0;

    // Replaces the selection by `bytes` and leaves the caret, with nothing
    // selected, behind them. The limit check is the caller's.
    virtual void replaceSelection(std::string_view bytes) = 0;

    virtual bool modified() const = 0;
    virtual void setModified(bool on) = 0;

    // Grows with every change of the text, whoever made it; the program's own
    // undo is valid only while it stays where the insertion left it.
    virtual std::uint64_t revision() const = 0;

    // The control's own undo.
    virtual bool canUndo() const = 0;
    virtual void undo() = 0;

    // When the caret's line lies below the visible lines, scrolls so that it
    // becomes the last visible one.
    virtual void scrollCaretLineIntoView() = 0;

    // The text as the window shows it, each displayed line (soft breaks of
    // word wrap included) ending in CR LF.
    virtual std::string displayedLines() const = 0;

    // Asks for the next message box to appear just below the caret's line.
    virtual void placeNextBoxBelowCaretLine() {}
};

} // namespace topicraft::editing
