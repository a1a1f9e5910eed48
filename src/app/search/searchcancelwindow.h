#pragma once
// SEARCHREPLCANCEL (dialog 17): the modeless window shown while a folder
// replaces names without asking; its Cancel stops the walk as Escape does.

#include <QDialog>

namespace topicraft::app {

class SearchCancelWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 17;
    static constexpr int kCancelButton = 2;

    explicit SearchCancelWindow(QWidget* parent = nullptr);

protected:
    // Closing the window by hand (Escape, the title bar) cancels as well.
    void reject() override;
};

} // namespace topicraft::app
