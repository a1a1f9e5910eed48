/*
 * Shows a plain text editor whose lines can be tinted and flagged in a strip at the left.
 * setMarker() installs a function that judges a line's text; applyMarks() runs it over the whole
 * document and stores the results in m_marks by line number. The tints are extra selections, and
 * paintMargin() draws the symbols from m_marks. Every text change judges all lines again, so the
 * function should be quick.
 */
#include "app/shell/markedtextedit.h"

#include <QPainter>
#include <QTextBlock>

namespace topicraft::app {

// The strip itself holds no state: it passes size and painting back to the editor, its parent,
// which therefore outlives it.
class MarkedTextEdit::Margin : public QWidget {
public:
    explicit Margin(MarkedTextEdit* edit) : QWidget(edit), m_edit(edit) {}
    QSize sizeHint() const override { return {m_edit->marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_edit->paintMargin(event); }

private:
    MarkedTextEdit* m_edit;
};

namespace {

QColor tintOf(LineMark mark) {
    return mark == LineMark::Error ? QColor(255, 214, 214) : QColor(255, 240, 190);
}

QColor inkOf(LineMark mark) {
    return mark == LineMark::Error ? QColor(170, 0, 0) : QColor(140, 90, 0);
}

} // namespace

MarkedTextEdit::MarkedTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    m_margin = new Margin(this);
    m_margin->hide();
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (!m_margin->isVisible())
            return;
        // A vertical scroll moves the pixels already drawn and repaints just the uncovered part;
        // otherwise the strip beside the changed area is redrawn.
        if (dy)
            m_margin->scroll(0, dy);
        else
            m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Extra selections do not alter the document, so applying marks here does not set off
        // textChanged again.
        if (m_markOf)
            applyMarks();
    });
}

QString MarkedTextEdit::symbolOf(LineMark mark) {
    switch (mark) {
    case LineMark::Error:
        return QStringLiteral("\u2716"); // heavy multiplication x
    case LineMark::Warning:
        return QStringLiteral("!");
    case LineMark::None:
        break;
    }
    return {};
}

// Zero without a marker, which also takes the viewport margin away in setMarker().
int MarkedTextEdit::marginWidth() const {
    return m_markOf ? fontMetrics().horizontalAdvance(QLatin1Char('W')) * 2 : 0;
}

// An empty function switches marking off: the strip is hidden and applyMarks() clears the marks
// and tints left over.
void MarkedTextEdit::setMarker(std::function<LineMark(std::string_view)> markOf) {
    m_markOf = std::move(markOf);
    setViewportMargins(marginWidth(), 0, 0, 0);
    m_margin->setVisible(static_cast<bool>(m_markOf));
    applyMarks();
}

LineMark MarkedTextEdit::markOf(int line) const {
    return line >= 0 && static_cast<std::size_t>(line) < m_marks.size()
               ? m_marks[static_cast<std::size_t>(line)]
               : LineMark::None;
}

void MarkedTextEdit::applyMarks() {
    m_marks.clear();
    QList<QTextEdit::ExtraSelection> selections;
    if (m_markOf) {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const QByteArray line = block.text().toUtf8();
            const LineMark mark = m_markOf(std::string_view(line.constData(), line.size()));
            // Unmarked lines are stored too, so that the index in m_marks equals the block number.
            m_marks.push_back(mark);
            if (mark == LineMark::None)
                continue;
            QTextEdit::ExtraSelection s;
            s.cursor = QTextCursor(block);
            s.format.setBackground(tintOf(mark));
            s.format.setFontWeight(QFont::Bold);
            // The cursor selects no text; this property stretches the tint over the full width of
            // the line.
            s.format.setProperty(QTextFormat::FullWidthSelection, true);
            selections.append(s);
        }
    }
    setExtraSelections(selections);
    m_margin->update();
}

void MarkedTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // contentsRect() includes the viewport margin, so its left edge is where the space kept free
    // for the strip begins.
    const QRect area = contentsRect();
    m_margin->setGeometry(area.left(), area.top(), marginWidth(), area.height());
}

void MarkedTextEdit::paintMargin(QPaintEvent* event) {
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), palette().window());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    // Starts at the first block in view and stops below the area to repaint, so the cost does not
    // grow with the document.
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        // contentOffset() turns document coordinates into viewport ones, which keeps the symbols
        // level with their lines.
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > event->rect().bottom())
            break;
        const LineMark mark = markOf(block.blockNumber());
        if (mark == LineMark::None || !block.isVisible())
            continue;
        painter.setPen(inkOf(mark));
        // The box is one text line high, so a wrapped line carries its symbol beside its first
        // row.
        painter.drawText(QRectF(0, box.top(), m_margin->width(), fontMetrics().height()),
                         Qt::AlignCenter, symbolOf(mark));
    }
}

} // namespace topicraft::app
