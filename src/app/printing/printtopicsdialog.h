#pragma once
// PRINTOPTIONS: before Print All Topics (and Print Selected Topics of more
// than one topic) the title of the printout and whether each topic starts a
// new page.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace topicraft::app {

class PrintTopicsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialog = 14;
    static constexpr int kTitle = 101;
    static constexpr int kPageBreak = 102;
    static constexpr int kMaxTitle = 80;

    PrintTopicsDialog(const QString& caption, const QString& title, bool pageBreaks,
                      QWidget* parent);

    QString title() const;
    bool pageBreaks() const;
    QLineEdit* titleField() const { return m_title; }
    QCheckBox* pageBreakBox() const { return m_pageBreak; }

private:
    QLineEdit* m_title = nullptr;
    QCheckBox* m_pageBreak = nullptr;
};

} // namespace topicraft::app
