#pragma once
// The print dialog over QPrintDialog. The printer chosen (device, options,
// page setup) stays in use for the rest of the program run and is offered
// again. Printing to a PDF file is one of its printers; that file is written
// as a complete new file after the last page.

#include "app/printing/iprintdialog.h"

#include <memory>

class QPrinter;

namespace topicraft::app {

class QtPrintDialog : public IPrintDialog {
public:
    QtPrintDialog();
    ~QtPrintDialog() override;

    std::unique_ptr<PrintTarget> choose(QWidget* parent) override;

    // The remembered setup (tests look at what a job left behind).
    QPrinter& printer() { return *m_printer; }

    // What the printer chosen in the dialog gives a job: its own pages, or a
    // PDF file written afterwards.
    static std::unique_ptr<PrintTarget> targetFor(QPrinter& printer);

private:
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace topicraft::app
