/*
 * Keeps a text, a selection and a change counter in memory so that EditText and EditorSearch can
 * run without a real edit control. Changes to the text pass through setText(), replaceSelection()
 * or undo(), and each of them raises the revision. The public counters let a test see which calls
 * reached the buffer.
 */
#pragma once
// An edit window's text over a std::string, for the editing tests: the
// control's own undo keeps one step, and every scroll request is counted.

#include "core/editing/itextbuffer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace topicraft::testing {

class StringBuffer : public editing::ITextBuffer {
public:
    explicit StringBuffer(std::string text = {}) : m_text(std::move(text)) {}

    std::string text() const override { return m_text; }
    std::size_t length() const override { return m_text.size(); }
    std::size_t selectionStart() const override { return std::min(m_anchor, m_caret); }
    std::size_t selectionEnd() const override { return std::max(m_anchor, m_caret); }
    std::size_t caret() const override { return m_caret; }
    // The start becomes the anchor and the end the caret, so a start behind the end puts the caret
    // in front. Offsets past the text are cut to its length.
    void setSelection(std::size_t start, std::size_t end) override {
        m_anchor = std::min(start, m_text.size());
        m_caret = std::min(end, m_text.size());
    }
    // Loading a text drops the undo step but leaves the modified flag as it is.
    void setText(std::string_view bytes) override {
        m_text = bytes;
        m_anchor = m_caret = 0;
        m_hasUndo = false;
        ++m_revision;
    }
    void replaceSelection(std::string_view bytes) override {
        m_undo = m_text;
        m_hasUndo = true;
        const std::size_t start = selectionStart();
        m_text.replace(start, selectionEnd() - start, bytes);
        m_anchor = m_caret = start + bytes.size();
        m_modified = true;
        ++m_revision;
    }
    bool modified() const override { return m_modified; }
    void setModified(bool on) override { m_modified = on; }
    std::uint64_t revision() const override { return m_revision; }
    bool canUndo() const override { return m_hasUndo; }
    void undo() override {
        // Swapping keeps the undone text, so a second undo brings it back.
        m_text.swap(m_undo);
        m_anchor = m_caret = std::min(m_caret, m_text.size());
        ++m_revision;
        ++platformUndos;
    }
    void scrollCaretLineIntoView() override { ++scrollRequests; }
    std::string displayedLines() const override { return displayed; }
    void placeNextBoxBelowCaretLine() override { ++boxPlacements; }

    // What a typed character does: no rule of the program involved.
    void type(std::string_view bytes) { replaceSelection(bytes); }

    // Set by a test; it is not derived from m_text.
    std::string displayed;
    int scrollRequests = 0;
    int platformUndos = 0;
    int boxPlacements = 0;

private:
    std::string m_text;
    std::string m_undo;
    bool m_hasUndo = false;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    bool m_modified = false;
    std::uint64_t m_revision = 0;
};

} // namespace topicraft::testing
