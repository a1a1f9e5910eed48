#pragma once
// COPYRIGHT, the About box. As the start-up notice it has no OK button and
// closes itself with OK 1.5 seconds after it is first painted; Escape closes
// it with Cancel, which ends the program.

#include <QDialog>

class QPushButton;

namespace topicraft::app {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialog = 2;
    static constexpr int kNoticeMilliseconds = 1500;

    enum class Mode { About, StartupNotice };
    AboutBox(Mode mode, QWidget* owner);

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mode m_mode;
    bool m_painted = false;
};

} // namespace topicraft::app
