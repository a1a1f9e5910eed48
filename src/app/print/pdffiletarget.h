#pragma once
// A print job into a PDF file. The pages are painted into memory and the
// file is written after the last one through the replacement of a generated
// file (a complete new file renamed into place, never through a link), so a
// cancelled or failed job leaves no half file and an old one stands.

#include "app/print/printtarget.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <memory>

namespace topicraft::app {

class PdfFileTarget : public PrintTarget {
public:
    // Fine enough for text and far below a printer's grain.
    static constexpr int kResolution = 600;

    PdfFileTarget(std::filesystem::path file, const QPageLayout& layout, const QString& creator);

    QPagedPaintDevice& device() override { return *m_writer; }
    QString deviceName() const override { return QStringLiteral("PDF"); }
    QString port() const override;
    std::optional<std::filesystem::path> outputFile() const override { return m_file; }
    bool finish(bool printed) override;

    // A4 portrait without margins: the printing options set the margins.
    static QPageLayout plainA4();

private:
    std::filesystem::path m_file;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
};

} // namespace topicraft::app
