/*
 * Carries out the edit window's commands on a text buffer. Dates, case changes and converted
 * paragraphs go through insert(), which checks the size limit, replaces the selection and records
 * the replaced text, the new range and the buffer's revision. undo() works from that record while
 * the revision is unchanged and otherwise falls back on the buffer's own undo. enterKey(),
 * deleteLine(), clearAll() and deleteSelection() change the buffer directly and leave no such
 * record.
 */
#include "core/editing/edittext.h"

#include "core/base/ansi.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/editing/paragraphconverter.h"
#include "core/editing/textlines.h"
#include "core/editing/wordcounter.h"

namespace topicraft::editing {

EditText::EditText(ITextBuffer& buffer, EditOptions options)
    : m_buffer(buffer), m_options(options) {}

bool EditText::acceptsChange(std::size_t removed, std::size_t added) const {
    // Removing more than there is counts as removing everything, so the subtraction cannot wrap:
    // length 10 with 12 removed keeps 0.
    const std::size_t kept = m_buffer.length() - std::min(removed, m_buffer.length());
    // The result must stay below the limit: with a limit of 100 and 60 kept, 39 more pass and 40
    // are refused. Testing `added` alone first keeps a huge value from wrapping the sum.
    if (added < m_limit && kept + added < m_limit)
        return true;
    messages().error(msg::TextTooLarge);
    return false;
}

bool EditText::enterKey() {
    return guardMemory([&] {
        std::string line = "\r\n";
        const std::size_t caret = m_buffer.selectionStart();
        if (m_options.autoIndent) {
            const std::string text = m_buffer.text();
            // At the very start of a line Enter gives a plain break, since the line's own leading
            // blanks move down with it.
            if (textlines::lineStart(text, caret) != caret)
                line += textlines::indentFor(text, caret);
        }
        if (!acceptsChange(m_buffer.selectionEnd() - caret, line.size()))
            return false;
        m_buffer.replaceSelection(line);
        return true;
    });
}

void EditText::deleteLine() {
    guardMemory([&] {
        const std::string text = m_buffer.text();
        const std::size_t caret = m_buffer.caret();
        std::size_t start = textlines::lineStart(text, caret);
        std::size_t end = textlines::nextLineStart(text, caret);
        std::size_t caretAfter = start;
        if (end == text.size() && start > 0) {
            // The last line has no break of its own: the one before it goes,
            // so no empty line is left behind.
            caretAfter = textlines::lineStart(text, start - 1);
            // For "ab\r\ncd" with the caret in "cd", start goes from 4 back to 2; removing 2..6
            // leaves "ab", and the caret lands at 0.
            start = textlines::lineEnd(text, caretAfter);
        }
        m_buffer.setSelection(start, end);
        m_buffer.replaceSelection({});
        select(caretAfter, caretAfter);
        return true;
    });
}

bool EditText::insert(std::string_view text, bool lineByLine) {
    return guardMemory([&] {
        const std::size_t start = m_buffer.selectionStart();
        const std::size_t end = m_buffer.selectionEnd();
        std::string inserted;
        if (!lineByLine || text.empty()) {
            inserted = text;
        } else {
            // The lines are entered into a copy of the text, each Enter seeing
            // the lines before it, and reach the buffer in one replacement.
            const std::string before = m_buffer.text();
            // The selection is left out of the copy, as it will be gone from the buffer too, so
            // the cursor begins where it stood.
            std::string work = before.substr(0, start) + before.substr(end);
            std::size_t cursor = start;
            std::size_t from = 0;
            for (;;) {
                const std::size_t lf = text.find('\n', from);
                // Without a further line feed, lf is npos and the count is huge; substr() cuts it
                // to the rest of the text.
                std::string_view piece = text.substr(from, lf - from);
                if (lf != std::string_view::npos && !piece.empty() && piece.back() == '\r')
                    piece.remove_suffix(1); // the Enter below makes the line break
                work.insert(cursor, piece);
                cursor += piece.size();
                if (lf == std::string_view::npos)
                    break;
                std::string lineBreak = "\r\n";
                if (m_options.autoIndent && textlines::lineStart(work, cursor) != cursor)
                    lineBreak += textlines::indentFor(work, cursor);
                work.insert(cursor, lineBreak);
                cursor += lineBreak.size();
                from = lf + 1;
            }
            // What lies between the old start and the cursor is the new text with its breaks and
            // indents; the text behind the cursor was only pushed along.
            inserted = work.substr(start, cursor - start);
        }
        // Checked before the undo fields are touched, so a refused insertion leaves the previous
        // record usable.
        if (!acceptsChange(end - start, inserted.size()))
            return false;
        // Has to be read before the replacement, while the old text is still selected.
        m_undoText = selectedText();
        m_insertStart = start;
        m_buffer.replaceSelection(inserted);
        m_insertEnd = m_buffer.caret();
        // Taken after the replacement, so the record matches the buffer as insert() leaves it and
        // a later revision makes it invalid.
        m_insertRevision = m_buffer.revision();
        m_programUndo = true;
        return true;
    });
}

bool EditText::programUndoPossible() const {
    return m_programUndo && m_buffer.revision() == m_insertRevision;
}

void EditText::undo() {
    if (!programUndoPossible()) {
        m_programUndo = false;
        if (m_buffer.canUndo())
            m_buffer.undo();
        return;
    }
    const std::string restore = m_undoText;
    m_buffer.setSelection(m_insertStart, m_insertEnd);
    // Restoring through insert() records the text being taken out, so a second undo() brings it
    // back. If "xy" replaced "abc" at 5, the first call puts "abc" into 5..7 and selects 5..8,
    // with "xy" as the new undo text.
    if (insert(restore))
        select(m_insertStart, m_insertEnd);
}

void EditText::select(std::size_t start, std::size_t end) {
    m_buffer.setSelection(start, end);
    if (!m_options.noScrollAfterSelect)
        m_buffer.scrollCaretLineIntoView();
}

void EditText::selectAll() {
    select(0, m_buffer.length());
}

void EditText::clearAll() {
    forgetUndo();
    m_buffer.setSelection(0, m_buffer.length());
    m_buffer.replaceSelection({});
}

void EditText::deleteSelection() {
    forgetUndo();
    if (m_buffer.selectionStart() != m_buffer.selectionEnd())
        m_buffer.replaceSelection({});
}

EditMenuState EditText::menuState(bool clipboardHasText) const {
    EditMenuState state;
    state.paste = clipboardHasText;
    state.selectionCommands = m_buffer.selectionStart() != m_buffer.selectionEnd();
    state.undo = m_buffer.canUndo() || programUndoPossible();
    state.wholeTextCommands = m_buffer.length() != 0;
    return state;
}

void EditText::insertDate(const datetime::DateTimeText& clock, bool longDate) {
    const std::string date =
        clock.insertDate(longDate ? datetime::DateForm::Long : datetime::DateForm::Short);
    // An empty date means the local time was not available. Inserting it anyway would delete the
    // selection.
    if (!date.empty())
        insert(date);
}

void EditText::insertDateTime(const datetime::DateTimeText& clock, bool longDate, bool timeOnly) {
    // One insertion for both pieces, so that one Undo takes back all of it.
    const std::string text = clock.insertDateTime(
        longDate ? datetime::DateForm::Long : datetime::DateForm::Short, timeOnly);
    if (!text.empty())
        insert(text);
}

void EditText::showWordCount() const {
    guardMemory([&] {
        WordCounter counter;
        counter.add(m_buffer.text());
        messages().information(MessageService::programName(), msg::WordCounts,
                               static_cast<long>(counter.words()),
                               static_cast<long>(counter.characters()));
        return true;
    });
}

bool EditText::convertIntoParagraph(bool wordWrapped, bool limitParagraphs) {
    if (m_buffer.selectionStart() == m_buffer.selectionEnd())
        return false;
    // The question comes only for text that is not word-wrapped, and an answer other than Yes
    // leaves everything as it was.
    if (!wordWrapped && messages().question(MessageService::warningCaption(),
                                            msg::NotWordWrapped) != platform::ResultYes)
        return false;
    return guardMemory([&] {
        const std::size_t start = m_buffer.selectionStart();
        const std::size_t end = m_buffer.selectionEnd();
        ParagraphConverter converter(limitParagraphs, [&](std::size_t offset, std::size_t length) {
            // The converter counts from the start of the selected text, so the selection's start
            // is added to get buffer positions.
            select(start + offset, start + offset + length);
        });
        std::optional<std::string> out = converter.convert(selectedText());
        // A question may have moved the selection to show the run it asks about.
        m_buffer.setSelection(start, end);
        // When the converter returns no text, or insert() refuses it, the original stays in place
        // and selected.
        if (!out || !insert(*out))
            return false;
        select(start, start + out->size());
        return true;
    });
}

void EditText::toLowerCase() {
    replaceCase(false);
}

void EditText::toUpperCase() {
    replaceCase(true);
}

void EditText::replaceCase(bool upper) {
    guardMemory([&] {
        const std::size_t start = m_buffer.selectionStart();
        const std::size_t end = m_buffer.selectionEnd();
        // Leaving here keeps an earlier undo record, which an empty insert() would overwrite.
        if (start == end)
            return false;
        const std::string text = selectedText();
        return insert(upper ? ansi::upper(text) : ansi::lower(text));
    });
}

std::string EditText::selectedText() const {
    const std::size_t start = m_buffer.selectionStart();
    return m_buffer.text().substr(start, m_buffer.selectionEnd() - start);
}

} // namespace topicraft::editing
