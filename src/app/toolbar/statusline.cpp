/*
 * Derives the status line's height and margins from its font's metrics, at construction and again
 * on each font change, so that the text keeps fitting.
 */
#include "app/toolbar/statusline.h"

#include <QEvent>
#include <QFontMetrics>

namespace topicraft::app {

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QString::fromLatin1(kName.data(), static_cast<int>(kName.size())));
    setSizeGripEnabled(false);
    applyFont();
}

void StatusLine::applyFont() {
    const QFontMetrics metrics(font());
    const int vertical = metrics.height();
    const int horizontal = metrics.averageCharWidth();
    // With a font height of 16 and an average width of 7, the insets are 2 and 1 and the line is
    // 22 high.
    setContentsMargins(horizontalInset(horizontal), verticalInset(vertical),
                       horizontalInset(horizontal), verticalInset(vertical));
    setFixedHeight(heightFor(vertical));
}

void StatusLine::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        applyFont();
    QStatusBar::changeEvent(event);
}

} // namespace topicraft::app
