/*
 * Lets rules that count ANSI bytes with two-byte line ends work on a widget that counts characters
 * with one-character breaks. Reads leave through toBytes and byteOf, writes enter through
 * fromBytes and positionOf. The widget's document holds the only copy of the text; this class adds
 * just a change counter and the box callback. The position arithmetic relies on one byte per
 * character, so that an offset and a position differ only by the number of line breaks before
 * them.
 */
#include "app/editors/qttextbuffer.h"

#include "core/base/ansi.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace topicraft::app {

QtTextBuffer::QtTextBuffer(QPlainTextEdit* edit) : m_edit(edit) {
    // The connection's context is the widget, which may outlive this object, so the destructor has
    // to disconnect it or the lambda would use a dead `this`. Reports that neither remove nor add
    // characters leave the revision as it is.
    m_counting = QObject::connect(edit->document(), &QTextDocument::contentsChange, edit,
                                  [this](int, int removed, int added) {
                                      if (removed != 0 || added != 0)
                                          ++m_revision;
                                  });
}

QtTextBuffer::~QtTextBuffer() {
    QObject::disconnect(m_counting);
}

std::string QtTextBuffer::toBytes(const QString& text) {
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // A text cursor's selected text separates lines with U+2029 where toPlainText uses a line
    // feed, so both are turned into CR LF.
    crlf.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    std::string out;
    if (ansi::fromUtf8(crlf.toStdString(), out))
        return out;
    // Character by character, one byte each, so positions keep their place.
    out.clear();
    out.reserve(static_cast<std::size_t>(crlf.size()));
    for (QChar c : crlf) {
        std::string one;
        out += ansi::fromUtf8(QString(c).toStdString(), one) && one.size() == 1 ? one[0] : '?';
    }
    return out;
}

QString QtTextBuffer::fromBytes(std::string_view bytes) {
    const std::string utf8 = ansi::toUtf8(bytes);
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // The reverse of toBytes: "ab\r\ncd", six bytes, becomes five characters.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

bool QtTextBuffer::hasAnsiForm(const QString& text, QString* bad) {
    std::string out, badChar;
    if (ansi::fromUtf8(text.toStdString(), out, &badChar))
        return true;
    if (bad)
        *bad = QString::fromStdString(badChar);
    return false;
}

std::size_t QtTextBuffer::byteOf(int position) const {
    // Each earlier block adds one byte, its CR: in "ab\ncd" position 3, the c, lies in block 1 and
    // gives byte 4. A position outside the document finds an invalid block numbered -1, which is
    // raised to 0.
    const QTextBlock block = m_edit->document()->findBlock(position);
    return static_cast<std::size_t>(position + std::max(block.blockNumber(), 0));
}

int QtTextBuffer::positionOf(std::size_t byte) const {
    // Block n starts at widget position p and byte p + n.
    const QTextDocument* doc = m_edit->document();
    // With "ab\r\ncd", block 0 covers bytes 0 to 2 and block 1 starts at byte 4. Byte 3, between
    // CR and LF, fits neither and goes to position 2, the end of the first line; byte 4 gives
    // position 3. An offset past the end stops at the end of the last block. The walk takes time
    // in proportion to the block count.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const std::size_t startByte =
            static_cast<std::size_t>(block.position() + block.blockNumber());
        const std::size_t endByte = startByte + static_cast<std::size_t>(block.length() - 1);
        if (byte <= endByte || !block.next().isValid())
            return block.position() +
                   static_cast<int>(std::min(byte, endByte) - std::min(byte, startByte));
        if (byte < endByte + 2)
            return block.position() + block.length() - 1;
    }
    return 0;
}

std::string QtTextBuffer::text() const {
    return toBytes(m_edit->document()->toPlainText());
}

std::size_t QtTextBuffer::length() const {
    const QTextDocument* doc = m_edit->document();
    // characterCount includes the document's closing separator, hence the first -1; each break
    // between blocks then adds its CR. "ab\ncd" counts 6 - 1 + 2 - 1 = 6 bytes.
    return static_cast<std::size_t>(doc->characterCount() - 1 + doc->blockCount() - 1);
}

std::size_t QtTextBuffer::selectionStart() const {
    return byteOf(m_edit->textCursor().selectionStart());
}

std::size_t QtTextBuffer::selectionEnd() const {
    return byteOf(m_edit->textCursor().selectionEnd());
}

std::size_t QtTextBuffer::caret() const {
    return byteOf(m_edit->textCursor().position());
}

void QtTextBuffer::setSelection(std::size_t start, std::size_t end) {
    QTextCursor cursor = m_edit->textCursor();
    // The start becomes the anchor and the end the caret, so a start behind the end gives a
    // selection with the caret in front. Offsets beyond the text are cut to its length.
    cursor.setPosition(positionOf(std::min(start, length())));
    cursor.setPosition(positionOf(std::min(end, length())), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

void QtTextBuffer::setText(std::string_view bytes) {
    m_edit->setPlainText(fromBytes(bytes));
    m_edit->moveCursor(QTextCursor::Start);
}

void QtTextBuffer::replaceSelection(std::string_view bytes) {
    // textCursor() returns a copy, so the widget's own caret follows the edit only through
    // setTextCursor below.
    QTextCursor cursor = m_edit->textCursor();
    if (bytes.empty())
        cursor.removeSelectedText();
    else
        cursor.insertText(fromBytes(bytes));
    m_edit->setTextCursor(cursor);
}

bool QtTextBuffer::modified() const {
    return m_edit->document()->isModified();
}

void QtTextBuffer::setModified(bool on) {
    m_edit->document()->setModified(on);
}

bool QtTextBuffer::canUndo() const {
    return m_edit->document()->isUndoAvailable();
}

void QtTextBuffer::undo() {
    m_edit->undo();
}

void QtTextBuffer::scrollCaretLineIntoView() {
    // Scrolls only when the line reaches below the visible area; a caret line above it stays out
    // of view.
    if (m_edit->cursorRect().bottom() > m_edit->viewport()->height())
        m_edit->ensureCursorVisible();
}

void QtTextBuffer::placeNextBoxBelowCaretLine() {
    if (!m_boxPlacer)
        return;
    // cursorRect is in viewport coordinates, so it is the viewport that maps it to the screen.
    const QRect line = m_edit->cursorRect();
    const QPoint top = m_edit->viewport()->mapToGlobal(line.topLeft());
    const QPoint bottom = m_edit->viewport()->mapToGlobal(line.bottomLeft());
    m_boxPlacer(top.y(), bottom.y());
}

std::string QtTextBuffer::displayedLines() const {
    std::string out;
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        // A block that has not been laid out has no display lines to walk and goes out as one
        // line.
        if (!layout || layout->lineCount() == 0) {
            out += toBytes(text) + "\r\n";
            continue;
        }
        // A wrapped paragraph gives one CR LF line for each row of its layout, so the result can
        // have more line ends than text(). The last row gets one too.
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            out += toBytes(text.mid(line.textStart(), line.textLength())) + "\r\n";
        }
    }
    return out;
}

} // namespace topicraft::app
