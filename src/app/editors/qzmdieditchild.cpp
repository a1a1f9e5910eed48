#include "app/editors/qzmdieditchild.h"

#include "resources/commandids.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>

namespace topicraft::app {

QzMDIEditChild::QzMDIEditChild(ChildKind kind, IDocumentHost& host, QWidget* parent)
    : QzMDIChild(kind, host, parent), m_edit(new QPlainTextEdit(this)) {
    setWidget(m_edit);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->viewport()->installEventFilter(this);
    connect(m_edit->document(), &QTextDocument::modificationChanged, this,
            [this] { setWindowModified(modified()); });
}

bool QzMDIEditChild::modified() const {
    return m_edit->document()->isModified();
}

void QzMDIEditChild::setModified(bool modified) {
    m_edit->document()->setModified(modified);
}

bool QzMDIEditChild::wordWrap() const {
    return m_edit->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void QzMDIEditChild::setWordWrap(bool on) {
    m_edit->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void QzMDIEditChild::setCaret(long position) {
    QTextCursor cursor = m_edit->textCursor();
    const int last = m_edit->document()->characterCount() - 1;
    cursor.setPosition(static_cast<int>(std::clamp<long>(position, 0, std::max(last, 0))));
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

std::optional<CommandState> QzMDIEditChild::commandState(int id) const {
    const bool selection = m_edit->textCursor().hasSelection();
    const bool text = !m_edit->document()->isEmpty();
    switch (id) {
    case cmd::Paste: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return CommandState::on(data && data->hasText());
    }
    case cmd::Copy:
    case cmd::Cut:
    case cmd::Delete:
        return CommandState::on(selection);
    case cmd::Undo:
        return CommandState::on(m_edit->document()->isUndoAvailable());
    case cmd::SelectAll:
    case cmd::ClearAll:
        return CommandState::on(text);
    case cmd::WordWrap:
        return CommandState::check(wordWrap());
    default:
        return std::nullopt;
    }
}

bool QzMDIEditChild::runCommand(int id) {
    switch (id) {
    case cmd::Undo:
        m_edit->undo();
        return true;
    case cmd::Cut:
        m_edit->cut();
        return true;
    case cmd::Copy:
        m_edit->copy();
        return true;
    case cmd::Paste:
        m_edit->paste();
        return true;
    case cmd::Delete:
        m_edit->textCursor().removeSelectedText();
        return true;
    case cmd::SelectAll:
        m_edit->selectAll();
        return true;
    case cmd::ClearAll: {
        QTextCursor cursor(m_edit->document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        return true;
    }
    case cmd::WordWrap:
        setWordWrap(!wordWrap());
        return true;
    default:
        return false;
    }
}

bool QzMDIEditChild::eventFilter(QObject* watched, QEvent* event) {
    // The click that activates a window must not move its caret.
    if (watched == m_edit->viewport() && event->type() == QEvent::MouseButtonPress &&
        freshlyActivated()) {
        setFreshlyActivated(false);
        m_edit->setFocus();
        return true;
    }
    return QzMDIChild::eventFilter(watched, event);
}

} // namespace topicraft::app
