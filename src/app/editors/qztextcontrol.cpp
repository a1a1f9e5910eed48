/*
 * Routes keys, composed characters and pasted text to the editing rules before the widget may
 * change anything. Enter, line deletion and undo go straight to the attached EditText. Typed,
 * composed and inserted text must first pass accepts(), which weighs it against the current
 * selection, and only then reaches the document. Cut, paste and drop discard the program's undo
 * step beforehand. Until setEditText() attaches an EditText, keys behave as in a plain
 * QPlainTextEdit and accepts() agrees to everything.
 */
#include "app/editors/qztextcontrol.h"

#include "app/editors/qttextbuffer.h"
#include "app/text/qtext.h"
#include "core/base/messageservice.h"
#include "core/editing/edittext.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMimeData>

namespace topicraft::app {

QzTextControl::QzTextControl(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QString::number(kControlId));
}

bool QzTextControl::accepts(const QString& text) const {
    if (!m_edit)
        return true;
    QString bad;
    if (!QtTextBuffer::hasAnsiForm(text, &bad)) {
        QString name;
        // The walk does not stop at the first hit, so the outermost MDI window names the text;
        // outside one the name stays empty.
        for (const QWidget* w = this; w; w = w->parentWidget())
            if (qobject_cast<const QMdiSubWindow*>(w))
                name = w->windowTitle().remove(QStringLiteral("[*]"));
        messages().error(msg::NoAnsiForm, utf8(name), utf8(bad));
        return false;
    }
    const editing::ITextBuffer& buffer = m_edit->buffer();
    // The selection counts as removed, so typing one character over ten selected ones is asked as
    // minus 10, plus 1, and can pass even when the text is nearly full.
    const std::size_t removed = buffer.selectionEnd() - buffer.selectionStart();
    return m_edit->acceptsChange(removed, QtTextBuffer::toBytes(text).size());
}

void QzTextControl::keyPressEvent(QKeyEvent* event) {
    if (!m_edit || isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Other bits, such as the keypad one, are dropped because the Ctrl+Y test below compares for
    // equality.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // Shift+Enter counts as Enter too; the widget would insert a line separator for it.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & Qt::ControlModifier) &&
        !(mods & Qt::AltModifier)) {
        m_edit->enterKey();
        ensureCursorVisible();
        return;
    }
    if (mods == Qt::ControlModifier && (key == Qt::Key_Y || key == Qt::Key_F10)) {
        m_edit->deleteLine();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        m_edit->undo();
        return;
    }
    // Runs before the widget handles the key. Pastes and drops that come without a key are covered
    // by insertFromMimeData().
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))
        m_edit->forgetUndo();
    if (key == Qt::Key_Escape)
        messages().setEscape();
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(mods & Qt::ControlModifier) &&
        !accepts(typed))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void QzTextControl::inputMethodEvent(QInputMethodEvent* event) {
    // Composed characters are input too.
    if (!event->commitString().isEmpty() && !accepts(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool QzTextControl::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void QzTextControl::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    if (m_edit)
        m_edit->forgetUndo();
    // Clipboard texts of other programs carry CR LF; the widget would make
    // two line breaks of it.
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!accepts(text))
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace topicraft::app
