#pragma once
// The file side of a text file editor's buffer: a file whose lines end in a
// bare line feed is written back with bare line feeds, though the editing
// rules work on CR LF throughout. Everything but the whole text passes
// through to the window's buffer unchanged.

#include "core/editing/itextbuffer.h"

namespace topicraft::app {

class LineEndBuffer : public editing::ITextBuffer {
public:
    explicit LineEndBuffer(editing::ITextBuffer& inner) : m_inner(inner) {}

    // The text as it goes to the file.
    std::string text() const override;
    // A file just read: its line ends decide how it is written back.
    void setText(std::string_view bytes) override;

    std::size_t length() const override { return m_inner.length(); }
    std::size_t selectionStart() const override { return m_inner.selectionStart(); }
    std::size_t selectionEnd() const override { return m_inner.selectionEnd(); }
    std::size_t caret() const override { return m_inner.caret(); }
    void setSelection(std::size_t start, std::size_t end) override {
        m_inner.setSelection(start, end);
    }
    void replaceSelection(std::string_view bytes) override { m_inner.replaceSelection(bytes); }
    bool modified() const override { return m_inner.modified(); }
    void setModified(bool on) override { m_inner.setModified(on); }
    std::uint64_t revision() const override { return m_inner.revision(); }
    bool canUndo() const override { return m_inner.canUndo(); }
    void undo() override { m_inner.undo(); }
    void scrollCaretLineIntoView() override { m_inner.scrollCaretLineIntoView(); }
    std::string displayedLines() const override { return m_inner.displayedLines(); }

private:
    editing::ITextBuffer& m_inner;
    // New files get CR LF, the line end of the files this program exchanges.
    bool m_crlf = true;
};

} // namespace topicraft::app
