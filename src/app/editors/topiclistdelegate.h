#pragma once
// Draws one row of the topic list: the note image stretched to a size made
// from the row height and the dialog base units, the name beside it in the
// list font exactly as it is (an '&' stays an '&'), and a selected row
// inverted as a whole.

#include "app/editors/topiclistimages.h"

#include <QAbstractItemDelegate>
#include <QFont>
#include <QFontMetrics>

namespace topicraft::app {

class TopicListDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    struct Geometry {
        int iconWidth;
        int iconHeight;
        int textLeft; // from the row's left edge
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };
    // `baseX`, `baseY`: the dialog base units (average character width and
    // height of the application font).
    static Geometry geometryFor(int rowHeight, int baseX, int baseY);

    TopicListDelegate(const TopicListImages& images, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setFont(const QFont& font);
    const QFont& font() const { return m_font; }
    // The list font's height: every row is this high.
    int rowHeight() const { return m_rowHeight; }
    Geometry geometry() const;
    // How wide rows are laid out: the list's width, or the horizontal
    // extent when that is wider.
    void setRowWidth(int width) { m_rowWidth = width; }
    int rowWidth() const { return m_rowWidth; }
    // The drawn width of a name in the list font.
    int nameWidth(const QString& name) const;
    // The advance of the list font's widest character.
    int widestCharacter() const { return m_metrics.maxWidth(); }

private:
    const TopicListImages& m_images;
    QFont m_font;
    // Made once per font: measuring every name of a large folder would
    // otherwise build it anew for each.
    QFontMetrics m_metrics;
    int m_rowHeight = 0;
    int m_rowWidth = 0;
};

} // namespace topicraft::app
