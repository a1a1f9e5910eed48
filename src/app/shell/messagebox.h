#pragma once
// The program's message boxes ERRORMSG, INFOMSG and YESNOMSG: a picture, a
// read-only scrolling text area and the buttons, returning the button's
// number; Escape and every other way of closing give Cancel (2).

#include "core/platform/imessagesink.h"

#include <QDialog>

class QHBoxLayout;
class QPlainTextEdit;

namespace topicraft::app {

class MessageBox : public QDialog {
    Q_OBJECT
public:
    // Dialog and control numbers of the resource templates, kept as object
    // names so that tests find the controls.
    static constexpr int kErrorDialog = 4;
    static constexpr int kInfoDialog = 11;
    static constexpr int kQuestionDialog = 22;
    static constexpr int kTextArea = 101;
    static constexpr int kQuestionPicture = 902;
    static constexpr int kErrorPicture = 903;
    static constexpr int kInfoPicture = 904;

    // `defaultAnswer`: the question box's button that has the focus.
    MessageBox(platform::BoxKind kind, const QString& caption, const QString& text, QWidget* owner,
               int defaultAnswer = platform::ResultYes);

    QPlainTextEdit* textArea() const { return m_text; }
    // The next box opens just below the screen line from `lineTop` to
    // `lineBottom`, or just above it when it would not fit below, so that
    // the line it asks about stays in sight.
    static void placeNextBelow(int lineTop, int lineBottom);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addButton(const QString& label, int result, bool isDefault);

    QPlainTextEdit* m_text = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

} // namespace topicraft::app
