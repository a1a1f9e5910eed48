#pragma once
// The print engine's device over a Qt paged paint device: a QPrinter chosen
// in the print dialog, or a QPdfWriter. Pages are painted with one QPainter,
// which begins with the first page, so a job that prints no page leaves the
// device untouched (a PDF writer then writes nothing at all).

#include "core/print/iprintdevice.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <array>

class QPagedPaintDevice;

namespace topicraft::app {

class QtPrintDevice : public print::IPrintDevice {
public:
    // `deviceName` and `port` are what the status window shows.
    QtPrintDevice(QPagedPaintDevice& device, QString deviceName, QString port);
    ~QtPrintDevice() override;
    QtPrintDevice(const QtPrintDevice&) = delete;
    QtPrintDevice& operator=(const QtPrintDevice&) = delete;

    std::string deviceName() const override;
    std::string port() const override;
    int pixelsPerInchX() const override;
    int pixelsPerInchY() const override;
    int printableWidth() const override;
    int printableHeight() const override;

    bool createFonts(const print::PrintFont& body, const print::PrintFont& title) override;
    void selectFont(print::FontRole role) override;
    int lineHeight() const override;
    int averageCharWidth() const override;
    int textWidth(std::string_view text) const override;
    void drawText(int x, int y, std::string_view text) override;

    print::PrintResult startDocument(std::string_view name) override;
    print::PrintResult startPage() override;
    print::PrintResult endPage() override;
    void endDocument() override;

    int pagesStarted() const { return m_pages; }

private:
    const QFont& font(print::FontRole role) const { return m_fonts[static_cast<int>(role)]; }

    QPagedPaintDevice& m_device;
    QString m_name, m_port;
    QPainter m_painter;
    std::array<QFont, 2> m_fonts;
    print::FontRole m_current = print::FontRole::Body;
    int m_pages = 0;
};

} // namespace topicraft::app
