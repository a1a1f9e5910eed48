/*
 * Runs the Qt print dialog on one long-lived QPrinter and turns the answer into a print target. A
 * PDF choice becomes a PdfFileTarget that takes over only the file name and page layout, so the
 * QPrinter itself is not painted; any other choice paints straight on the QPrinter. A page range,
 * if chosen, is added to either kind.
 */
#include "app/printing/qtprintdialog.h"

#include "app/print/pdffiletarget.h"
#include "core/base/messageservice.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace topicraft::app {

namespace {

// A printer takes the pages as they are painted.
class PrinterTarget : public PrintTarget {
public:
    // The printer is borrowed, so the QtPrintDialog that owns it must outlive the target.
    explicit PrinterTarget(QPrinter& printer) : m_printer(printer) {}
    QPagedPaintDevice& device() override { return m_printer; }
    QString deviceName() const override { return m_printer.printerName(); }
    QString port() const override {
        // CUPS names no port; where it keeps the printer says the most.
        const QString location = QPrinterInfo::printerInfo(m_printer.printerName()).location();
        return location.isEmpty() ? QStringLiteral("CUPS") : location;
    }
    // The pages have already gone to the printer as they were painted, so no step is left that
    // could fail here.
    bool finish(bool) override { return true; }

private:
    QPrinter& m_printer;
};

} // namespace

QtPrintDialog::QtPrintDialog() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // Gives the page fields of the first dialog the full range, 1 to 9999.
    m_printer->setFromTo(kFirstPage, kLastPage);
}

QtPrintDialog::~QtPrintDialog() = default;

std::unique_ptr<PrintTarget> QtPrintDialog::targetFor(QPrinter& printer) {
    std::unique_ptr<PrintTarget> target;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // Without a file name there is nothing to write to; the null result ends the job just as a
        // cancelled dialog does.
        if (printer.outputFileName().isEmpty())
            return nullptr;
        target = std::make_unique<PdfFileTarget>(
            std::filesystem::path(printer.outputFileName().toStdString()), printer.pageLayout(),
            QString::fromStdString(MessageService::programName()));
    } else {
        target = std::make_unique<PrinterTarget>(printer);
    }
    // A first page of 0 means that no range was set, so `range` stays empty. A last page before
    // the first is raised to it: 5 to 3 prints page 5 alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        target->range =
            print::PageRange{printer.fromPage(), std::max(printer.fromPage(), printer.toPage())};
    return target;
}

std::unique_ptr<PrintTarget> QtPrintDialog::choose(QWidget* parent) {
    // The dialog edits m_printer itself, which is how the accepted setup is there again for the
    // next job.
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setMinMax(kFirstPage, kLastPage);
    // The job has no notion of a selection or a current page, so only all pages or a page range
    // are offered.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The PDF printer is one of the dialog's printers.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return targetFor(*m_printer);
}

} // namespace topicraft::app
