#pragma once
// A printer for tests: fixed-pitch text (10 pixels a character, 20 a line),
// 100 pixels per inch on a 8.5 x 11 inch printable area, every call recorded
// page by page. Results of the document and page brackets can be scripted.

#include "core/print/iprintdevice.h"
#include "core/print/iprintstatus.h"

#include <string>
#include <vector>

namespace topicraft::testing {

struct DrawnText {
    int x, y;
    std::string text;
    print::FontRole font;
};

class RecordingDevice : public print::IPrintDevice {
public:
    static constexpr int kCharWidth = 10, kLineHeight = 20, kDpi = 100;

    std::string name = "Recorder";
    int width = 850, height = 1100;
    print::PrintResult startDocumentResult = print::PrintResult::Ok;
    bool fontsCreatable = true;
    // The result of the n-th startPage (1-based); Ok for all others.
    int failingPage = 0;
    print::PrintResult pageResult = print::PrintResult::Ok;

    std::string documentName;
    bool documentEnded = false;
    int endedPages = 0;
    std::vector<std::vector<DrawnText>> pages;
    print::PrintFont body, title;

    std::string deviceName() const override { return name; }
    std::string port() const override { return "LPT1:"; }
    int pixelsPerInchX() const override { return kDpi; }
    int pixelsPerInchY() const override { return kDpi; }
    int printableWidth() const override { return width; }
    int printableHeight() const override { return height; }
    bool createFonts(const print::PrintFont& b, const print::PrintFont& t) override {
        body = b;
        title = t;
        return fontsCreatable;
    }
    void selectFont(print::FontRole role) override { m_font = role; }
    int lineHeight() const override { return kLineHeight; }
    int averageCharWidth() const override { return kCharWidth; }
    int textWidth(std::string_view text) const override {
        return static_cast<int>(text.size()) * kCharWidth;
    }
    void drawText(int x, int y, std::string_view text) override {
        pages.back().push_back({x, y, std::string(text), m_font});
    }
    print::PrintResult startDocument(std::string_view n) override {
        documentName = n;
        return startDocumentResult;
    }
    print::PrintResult startPage() override {
        if (static_cast<int>(pages.size()) + 1 == failingPage)
            return pageResult;
        pages.emplace_back();
        return print::PrintResult::Ok;
    }
    print::PrintResult endPage() override {
        ++endedPages;
        return print::PrintResult::Ok;
    }
    void endDocument() override { documentEnded = true; }

    // Texts drawn on a page (0-based), in order.
    std::vector<std::string> texts(std::size_t page) const {
        std::vector<std::string> out;
        for (const DrawnText& d : pages.at(page))
            out.push_back(d.text);
        return out;
    }
    const DrawnText* find(std::size_t page, std::string_view text) const {
        for (const DrawnText& d : pages.at(page))
            if (d.text == text)
                return &d;
        return nullptr;
    }

    // What was drawn on a page at height y, in order.
    std::vector<DrawnText> atY(std::size_t page, int y) const {
        std::vector<DrawnText> out;
        for (const DrawnText& d : pages.at(page))
            if (d.y == y)
                out.push_back(d);
        return out;
    }

private:
    print::FontRole m_font = print::FontRole::Body;
};

// Cancel comes after a given number of polls (0: never).
class CountingStatus : public print::IPrintStatus {
public:
    int cancelAfter = 0;
    int polls = 0;
    bool opened = false, closed = false;
    std::string printerLine;
    std::vector<std::string> progress;

    void open(std::string_view line) override {
        opened = true;
        printerLine = line;
    }
    void showProgress(std::string_view text) override { progress.emplace_back(text); }
    bool cancelRequested() override { return cancelAfter > 0 && ++polls >= cancelAfter; }
    void close() override { closed = true; }
};

} // namespace topicraft::testing
