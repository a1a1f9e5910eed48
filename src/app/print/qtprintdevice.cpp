/*
 * Carries out the print engine's calls with one QPainter on a paged Qt device, turning ANSI text
 * into QString on the way. createFonts() comes before measuring and drawing, and startPage()
 * before any drawText(), which does nothing without an active painter. Measuring uses font metrics
 * for the device and needs no painter, so a layout can be worked out before the first page. The
 * selected font role is shared by measuring and drawing.
 */
#include "app/print/qtprintdevice.h"

#include "core/base/ansi.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <algorithm>

namespace topicraft::app {

namespace {

QString fromAnsi(std::string_view text) {
    return QString::fromStdString(ansi::toUtf8(text));
}

QFont makeFont(const print::PrintFont& f) {
    QFont font(QString::fromStdString(ansi::toUtf8(f.face)));
    // Courier New stands for any fixed-pitch face where it is not installed.
    if (f.face.find("Courier") != std::string::npos)
        font.setStyleHint(QFont::TypeWriter);
    // The height is in device pixels, not points: at 600 dots per inch, 83 pixels are about 10
    // points.
    font.setPixelSize(f.height);
    // Keeps the cast within Qt's named weights: 0 becomes 100 and 1000 becomes 900.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

} // namespace

QtPrintDevice::QtPrintDevice(QPagedPaintDevice& device, QString deviceName, QString port)
    : m_device(device), m_name(std::move(deviceName)), m_port(std::move(port)) {}

// Ends the painter of a job that stopped without endDocument(), while the device it paints on
// still exists.
QtPrintDevice::~QtPrintDevice() {
    if (m_painter.isActive())
        m_painter.end();
}

std::string QtPrintDevice::deviceName() const {
    return m_name.toStdString();
}

std::string QtPrintDevice::port() const {
    return m_port.toStdString();
}

int QtPrintDevice::pixelsPerInchX() const {
    return m_device.logicalDpiX();
}

int QtPrintDevice::pixelsPerInchY() const {
    return m_device.logicalDpiY();
}

int QtPrintDevice::printableWidth() const {
    return m_device.width();
}

int QtPrintDevice::printableHeight() const {
    return m_device.height();
}

bool QtPrintDevice::createFonts(const print::PrintFont& body, const print::PrintFont& title) {
    // Qt takes no pixel size of 0 or less, so both fonts fall back to the default and the caller
    // is told.
    if (body.height <= 0 || title.height <= 0) {
        m_fonts = {QFont(), QFont()};
        return false;
    }
    m_fonts = {makeFont(body), makeFont(title)};
    return true;
}

// The role is kept even without an active painter: measuring follows it at once, and startPage()
// sets it for drawing.
void QtPrintDevice::selectFont(print::FontRole role) {
    m_current = role;
    if (m_painter.isActive())
        m_painter.setFont(font(role));
}

// Measured with the body font whatever role is selected, so the line step stays the same while a
// title is drawn.
int QtPrintDevice::lineHeight() const {
    const QFontMetrics metrics(font(print::FontRole::Body), &m_device);
    return metrics.height() + metrics.leading();
}

int QtPrintDevice::averageCharWidth() const {
    return QFontMetrics(font(m_current), &m_device).averageCharWidth();
}

int QtPrintDevice::textWidth(std::string_view text) const {
    return QFontMetrics(font(m_current), &m_device).horizontalAdvance(fromAnsi(text));
}

void QtPrintDevice::drawText(int x, int y, std::string_view text) {
    if (!m_painter.isActive())
        return;
    const QFontMetrics metrics(font(m_current), &m_device);
    // The caller gives the top of the line, while QPainter wants the baseline: y 100 with an
    // ascent of 75 draws at 175.
    m_painter.drawText(x, y + metrics.ascent(), fromAnsi(text));
}

print::PrintResult QtPrintDevice::startDocument(std::string_view name) {
    if (auto* pdf = dynamic_cast<QPdfWriter*>(&m_device))
        pdf->setTitle(fromAnsi(name));
    return print::PrintResult::Ok;
}

print::PrintResult QtPrintDevice::startPage() {
    // Beginning the painter already opens page one; newPage() there would leave an empty sheet in
    // front. A failed start is not counted, so m_pages holds only pages that did begin.
    if (m_pages == 0) {
        if (!m_painter.begin(&m_device))
            return print::PrintResult::Failed;
    } else if (!m_device.newPage()) {
        return print::PrintResult::Failed;
    }
    ++m_pages;
    // begin() resets the painter's font, so the selected one has to be set after it.
    m_painter.setFont(font(m_current));
    return print::PrintResult::Ok;
}

// Nothing to do: the page is completed by the next newPage() or by the end of the painter.
print::PrintResult QtPrintDevice::endPage() {
    return print::PrintResult::Ok;
}

void QtPrintDevice::endDocument() {
    if (m_painter.isActive())
        m_painter.end();
}

} // namespace topicraft::app
