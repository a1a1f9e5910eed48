#pragma once
// The editing rules' view of a text widget: the widget holds characters with
// one-character line breaks, the rules see ANSI bytes with CR LF. Every
// position is converted on the way; a character without an ANSI form (which
// input refuses, so it only arrives by odd routes) reads as '?' so that
// positions stay in step.

#include "core/editing/itextbuffer.h"

#include <QObject>
#include <QString>
#include <functional>

class QPlainTextEdit;

namespace topicraft::app {

class QtTextBuffer : public editing::ITextBuffer {
public:
    explicit QtTextBuffer(QPlainTextEdit* edit);
    ~QtTextBuffer() override;
    QtTextBuffer(const QtTextBuffer&) = delete;
    QtTextBuffer& operator=(const QtTextBuffer&) = delete;

    // The widget's characters as the rules' bytes, and back.
    static std::string toBytes(const QString& text);
    static QString fromBytes(std::string_view bytes);
    // False (and the offending character in `bad`) when `text` has a
    // character without an ANSI form.
    static bool hasAnsiForm(const QString& text, QString* bad = nullptr);

    // Byte offset of a widget position, and the widget position of a byte
    // offset (one inside a CR LF counts as its end).
    std::size_t byteOf(int position) const;
    int positionOf(std::size_t byte) const;

    std::string text() const override;
    std::size_t length() const override;
    std::size_t selectionStart() const override;
    std::size_t selectionEnd() const override;
    std::size_t caret() const override;
    void setSelection(std::size_t start, std::size_t end) override;
    void setText(std::string_view bytes) override;
    void replaceSelection(std::string_view bytes) override;
    bool modified() const override;
    void setModified(bool on) override;
    std::uint64_t revision() const override { return m_revision; }
    bool canUndo() const override;
    void undo() override;
    void scrollCaretLineIntoView() override;
    std::string displayedLines() const override;
    void placeNextBoxBelowCaretLine() override;

    // Where a box asked to stay clear of the caret's line goes: told the
    // line's top and bottom in screen coordinates.
    using BoxPlacer = std::function<void(int lineTop, int lineBottom)>;
    void setBoxPlacer(BoxPlacer placer) { m_boxPlacer = std::move(placer); }

private:
    QPlainTextEdit* m_edit;
    // Counts every change of the document's characters, undo included.
    std::uint64_t m_revision = 0;
    QMetaObject::Connection m_counting;
    BoxPlacer m_boxPlacer;
};

} // namespace topicraft::app
