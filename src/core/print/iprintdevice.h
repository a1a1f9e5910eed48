#pragma once
// What the print layout needs from a printer: its name and port, its
// resolution and printable area, fonts, text measurement and output, and the
// document and page brackets. Texts are ANSI bytes; positions are device
// pixels from the printable area's top left corner, y naming a line's top.

#include <string>
#include <string_view>

namespace topicraft::print {

// How a printer operation ended; the two shortages have messages of their
// own, any other failure ends the job silently.
enum class PrintResult { Ok, OutOfDisk, OutOfMemory, Failed };

struct PrintFont {
    std::string face;
    int height = 0; // character height in device pixels
    int weight = 400;
    bool italic = false;
    bool underline = false;
};

enum class FontRole { Body, Title };

class IPrintDevice {
public:
    virtual ~IPrintDevice() = default;

    virtual std::string deviceName() const = 0;
    virtual std::string port() const = 0;
    virtual int pixelsPerInchX() const = 0;
    virtual int pixelsPerInchY() const = 0;
    virtual int printableWidth() const = 0;
    virtual int printableHeight() const = 0;

    // False when either font cannot be made; the device then uses its own
    // default font for both roles.
    virtual bool createFonts(const PrintFont& body, const PrintFont& title) = 0;
    virtual void selectFont(FontRole role) = 0;
    // Text height plus external leading of the body font.
    virtual int lineHeight() const = 0;
    virtual int averageCharWidth() const = 0;
    // Width of text without tabs in the selected font.
    virtual int textWidth(std::string_view text) const = 0;
    virtual void drawText(int x, int y, std::string_view text) = 0;

    virtual PrintResult startDocument(std::string_view name) = 0;
    virtual PrintResult startPage() = 0;
    virtual PrintResult endPage() = 0;
    virtual void endDocument() = 0;
};

} // namespace topicraft::print
