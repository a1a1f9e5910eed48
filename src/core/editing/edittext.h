#pragma once
// What an edit window's text control adds to a plain text widget, and the
// Edit menu commands that are rules about the text: auto indent, the
// line-delete key, program insertions with their own undo, the text limit,
// date insertion, word count, paragraph conversion and case change. The
// widget forwards keys and commands here; every change goes through the
// buffer.

#include "core/datetime/datetimetext.h"
#include "core/editing/itextbuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::editing {

// Which Edit menu items are enabled.
struct EditMenuState {
    bool paste = false;
    bool selectionCommands = false; // Cut, Copy, Delete, Convert, Lower and Upper Case
    bool undo = false;
    bool wholeTextCommands = false; // Select All, Clear All
};

struct EditOptions {
    bool autoIndent = false;
    // The TryFix2 setting: programmatic selections leave the view alone.
    bool noScrollAfterSelect = false;
};

class EditText {
public:
    // A text holds fewer bytes than its limit; input that would reach it is
    // refused. This is the edit control's; a topic editor's storage is larger.
    static constexpr std::size_t kTextLimit = 32767;

    explicit EditText(ITextBuffer& buffer, EditOptions options = {});

    ITextBuffer& buffer() { return m_buffer; }
    bool autoIndent() const { return m_options.autoIndent; }
    void setAutoIndent(bool on) { m_options.autoIndent = on; }
    void setNoScrollAfterSelect(bool on) { m_options.noScrollAfterSelect = on; }
    std::size_t textLimit() const { return m_limit; }
    void setTextLimit(std::size_t limit) { m_limit = limit; }

    // True when replacing `removed` bytes by `added` keeps the text below the
    // limit; otherwise message 92 and false. The widget asks before taking
    // typed or pasted input.
    bool acceptsChange(std::size_t removed, std::size_t added) const;

    // Enter: a line break, followed by the indentation of the caret's line
    // (or the nearest non-blank line above) when auto indent is on and the
    // caret is not at the start of its line.
    bool enterKey();
    // Ctrl+Y / Ctrl+F10: removes the caret's line with its line break.
    void deleteLine();

    // The one way the program puts text in: replaces the selection and keeps
    // what it replaced for Undo. In line-by-line mode the lines of `text`
    // (split at line feeds) are entered as if Enter were pressed between
    // them, so auto indent applies to each. False (text unchanged) when the
    // result would be too large.
    bool insert(std::string_view text, bool lineByLine = false);
    // Swaps a program insertion back (a second Undo swaps it again); any
    // other change made since hands Undo to the widget's own undo.
    void undo();
    bool programUndoPossible() const;
    // Cut, Paste, Delete and Clear All call this first.
    void forgetUndo() { m_programUndo = false; }

    // A programmatic selection: the caret's line is scrolled into view.
    void select(std::size_t start, std::size_t end);
    void selectAll();
    void clearAll();
    void deleteSelection();

    EditMenuState menuState(bool clipboardHasText) const;

    // Insert Date (F4) and Insert Date/Time (F5); `timeOnly` is the
    // InsertTimeOnly setting.
    void insertDate(const datetime::DateTimeText& clock, bool longDate);
    void insertDateTime(const datetime::DateTimeText& clock, bool longDate, bool timeOnly);

    // Give Word Count All: message 203.
    void showWordCount() const;

    // Convert into Paragraph on the selection, asking its questions.
    // `limitParagraphs` is on for a platform whose text control cannot show
    // paragraphs over 8K. False when nothing changed.
    bool convertIntoParagraph(bool wordWrapped, bool limitParagraphs = false);

    void toLowerCase();
    void toUpperCase();

private:
    std::string selectedText() const;
    void replaceCase(bool upper);

    ITextBuffer& m_buffer;
    EditOptions m_options;
    std::size_t m_limit = kTextLimit;
    std::string m_undoText;
    std::size_t m_insertStart = 0;
    std::size_t m_insertEnd = 0;
    bool m_programUndo = false;
    // The buffer's revision right after the last program insertion.
    std::uint64_t m_insertRevision = 0;
};

} // namespace topicraft::editing
