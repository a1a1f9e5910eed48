#pragma once
// PRSTATUS: the window of a running print job. It names the printer, follows
// the pages and offers Cancel; while it is up the rest of the program takes
// no input (it is application modal) and it cannot be closed but by Cancel.
// Its texts are UTF-8. The engine polls it between lines, and the poll is where the events of the
// program are processed, so Cancel, repaints and timers go on during a job.

#include "core/print/iprintstatus.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace topicraft::app {

class PrintStatusWindow : public QDialog, public print::IPrintStatus {
    Q_OBJECT
public:
    static constexpr int kDialog = 15;
    static constexpr int kPrinterLine = 102;
    static constexpr int kProgressLine = 103;

    explicit PrintStatusWindow(QWidget* parent);

    void open(std::string_view printerLine) override;
    void showProgress(std::string_view text) override;
    bool cancelRequested() override;
    void close() override;

    QPushButton* cancelButton() const { return m_cancel; }
    QString printerLine() const;
    QString progressLine() const;

    // Escape is the dialog key for Cancel.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_printer = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = false;
};

} // namespace topicraft::app
