#pragma once
// The frame's status line: one shaded line at the bottom with one text
// field, sized in the units dialogs are measured in so that it fits the
// text of the program's font.

#include <QStatusBar>
#include <string_view>

namespace topicraft::app {

class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    static constexpr std::string_view kName = "STATUSBAR";

    explicit StatusLine(QWidget* parent = nullptr);

    // The line's height and the text field's insets for the given base
    // units (average character width and height of the dialog font).
    static int heightFor(int verticalUnit) { return verticalUnit * 11 / 8; }
    static int horizontalInset(int horizontalUnit) { return horizontalUnit / 4; }
    static int verticalInset(int verticalUnit) { return verticalUnit / 8; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyFont();
};

} // namespace topicraft::app
