/*
 * Draws the rows of a topic list as a note icon followed by the topic's name, and reports their
 * size. setFont() fixes the row height from the list font, while the icon's proportions and the
 * start of the text are worked out from the application font by geometryFor().
 */
#include "app/editors/topiclistdelegate.h"

#include "app/editors/topiclistitemmodel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace topicraft::app {

// Fractions are cut off and negative results become 0, so tiny rows give an empty icon. With a row
// of 16 and a base character of 8 by 16, the height is 16 - 3 = 13, the width 26 - 2 = 24 and the
// text starts at 24 - 4 = 20, inside the icon's box.
TopicListDelegate::Geometry TopicListDelegate::geometryFor(int rowHeight, int baseX, int baseY) {
    const int height = std::max(0, static_cast<int>(rowHeight - baseY / 16.0 * 3));
    const int width = std::max(0, static_cast<int>(2 * height - baseX / 8.0 * 2));
    const int textLeft = std::max(0, static_cast<int>(width - baseX / 8.0 * 4));
    return {width, height, textLeft};
}

TopicListDelegate::TopicListDelegate(const TopicListImages& images, QObject* parent)
    : QAbstractItemDelegate(parent), m_images(images), m_metrics(QApplication::font()) {
    setFont(QApplication::font());
}

// Metrics and row height are derived from the font, so all three have to change together.
void TopicListDelegate::setFont(const QFont& font) {
    m_font = font;
    m_metrics = QFontMetrics(m_font);
    m_rowHeight = m_metrics.height();
}

TopicListDelegate::Geometry TopicListDelegate::geometry() const {
    const QFontMetrics base(QApplication::font());
    return geometryFor(m_rowHeight, base.averageCharWidth(), base.height());
}

int TopicListDelegate::nameWidth(const QString& name) const {
    return m_metrics.horizontalAdvance(name);
}

void TopicListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QVariant name = index.data(Qt::DisplayRole);
    if (!name.isValid())
        return;
    const QRect row = option.rect;
    const Geometry g =
        geometryFor(row.height(), QFontMetrics(QApplication::font()).averageCharWidth(),
                    QFontMetrics(QApplication::font()).height());
    painter->save();
    const auto icon = static_cast<NoteIcon>(index.data(TopicListItemModel::IconRole).toInt());
    if (icon != NoteIcon::None)
        painter->drawPixmap(row.topLeft(), m_images.note(icon, QSize(g.iconWidth, g.iconHeight)));
    painter->setFont(m_font);
    painter->setPen(option.palette.color(QPalette::Text));
    QRect text = row;
    text.setLeft(row.left() + g.textLeft);
    // No mnemonic flag: the name is shown as it is.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name.toString());
    // XOR with white inverts the colours of the whole row. It has to come after the icon and the
    // name so that both are inverted too.
    if (option.state & QStyle::State_Selected) {
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter->fillRect(row, Qt::white);
    }
    painter->restore();
}

// The width is at least 1, so a row has a usable size even while m_rowWidth is still 0.
QSize TopicListDelegate::sizeHint(const QStyleOptionViewItem& /*option*/,
                                  const QModelIndex& /*index*/) const {
    return QSize(std::max(m_rowWidth, 1), m_rowHeight);
}

} // namespace topicraft::app
