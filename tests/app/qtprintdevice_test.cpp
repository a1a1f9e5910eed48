// The print engine's Qt device on a PDF writer: what the layout measures is
// what it paints, fixed-pitch for the standard face, and nothing is written
// for a job that never starts a page.
#include "app/print/qtprintdevice.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace topicraft::app {
namespace {

struct PdfDevice {
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QtPrintDevice> device;

    PdfDevice() {
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        writer->setResolution(600);
        writer->setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        device = std::make_unique<QtPrintDevice>(*writer, "PDF", "out.pdf");
    }
};

print::PrintFont font(std::string face, int height, int weight = 400) {
    print::PrintFont f;
    f.face = std::move(face);
    f.height = height;
    f.weight = weight;
    return f;
}

TEST(QtPrintDevice, MeasuresInPrinterPixelsWithAFixedPitchStandardFace) {
    PdfDevice d;
    QtPrintDevice& device = *d.device;
    EXPECT_EQ(device.pixelsPerInchX(), 600);
    EXPECT_EQ(device.pixelsPerInchY(), 600);
    // A4 is 8.27 by 11.69 inches.
    EXPECT_NEAR(device.printableWidth(), 4960, 2);
    EXPECT_NEAR(device.printableHeight(), 7015, 2);
    ASSERT_TRUE(device.createFonts(font("Courier New", 100), font("Courier New", 100, 700)));
    device.selectFont(print::FontRole::Body);
    EXPECT_GE(device.lineHeight(), 100);
    EXPECT_LT(device.lineHeight(), 160);
    // Columns and dot leaders line up only with a fixed pitch.
    EXPECT_EQ(device.textWidth("iiii"), device.textWidth("MMMM"));
    EXPECT_EQ(device.textWidth("...."), 4 * device.textWidth("."));
    EXPECT_GT(device.averageCharWidth(), 0);
    // ANSI bytes are measured as the characters they stand for.
    EXPECT_EQ(device.textWidth("caf\xE9"), device.textWidth("cafe"));
    EXPECT_FALSE(device.createFonts(font("Courier New", 0), font("Courier New", 0)));
}

TEST(QtPrintDevice, PagesBecomePdfPagesAndNoPageWritesNothing) {
    {
        PdfDevice d;
        ASSERT_EQ(d.device->startDocument("empty"), print::PrintResult::Ok);
        d.device->endDocument();
        EXPECT_EQ(d.buffer.data().size(), 0);
    }
    PdfDevice d;
    QtPrintDevice& device = *d.device;
    ASSERT_TRUE(device.createFonts(font("Courier New", 100), font("Courier New", 100, 700)));
    ASSERT_EQ(device.startDocument("two pages"), print::PrintResult::Ok);
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(device.startPage(), print::PrintResult::Ok);
        device.drawText(600, 600, "text");
        ASSERT_EQ(device.endPage(), print::PrintResult::Ok);
    }
    device.endDocument();
    EXPECT_EQ(device.pagesStarted(), 2);
    const QByteArray pdf = d.buffer.data();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains("/Count 2"));
}

} // namespace
} // namespace topicraft::app
