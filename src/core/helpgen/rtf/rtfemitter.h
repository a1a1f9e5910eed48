#pragma once
// The help RTF publisher of topic-text events: turns what the walker finds
// into the RTF of the help compiler, appending to a buffer the topic writer
// owns. Export mode writes the visible parts only.

#include "core/helpgen/rtf/rtfbuffer.h"
#include "core/helpgen/rtf/rtflayout.h"
#include "core/helpgen/walk/itopictextevents.h"

#include <array>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class RtfEmitter : public ITopicTextEvents {
public:
    RtfEmitter(RtfLayout& layout, bool exportMode) : m_layout(layout), m_export(exportMode) {}

    void setOutput(RtfBuffer* out) { m_out = out; }

    void lineStart() override;
    void text(std::string_view authorText) override;
    void storedText(std::string_view text) override;
    void rtfNumber(long long number) override { appendNumber(number); }
    void raw(std::string_view authorRtf) override { m_out->append(authorRtf); }
    void paragraphEnd(bool visibleText, bool inList) override;
    void paragraphFormat(int indent, bool inList) override {
        writeParagraphFormat(indent, inList, true);
    }
    void listItem(ListMark mark, unsigned number) override;
    void listItemText(ListMark mark) override;
    void jump(const JumpEvent& jump) override;
    void bitmap(std::string_view kind, std::string_view file) override;
    void keywords(char kind, std::string_view keywords) override;
    void fontSize(int halfPoints) override;
    void fontSizeNormal() override { fontSize(m_layout.normalSize); }
    void fontSizeTitle() override { fontSize(m_layout.titleSize); }
    void resetFormat() override;
    void nonScrollingRegion() override { m_out->append("\\keepn "); }
    void tempDefaultFont(std::optional<std::string_view> face) override;
    void tempDefaultFontSize(std::optional<int> halfPoints) override;
    void fontRun(std::string_view face, std::optional<std::string_view> text) override;

    // Algorithm of the paragraph format, also for titles (with or without margins).
    void writeParagraphFormat(int indent, bool inList, bool margins);
    // One footnote "<mark>{\footnote \pard\plain <font>\fs20 {\fs20 <mark>} <text>}".
    void footnote(char mark, std::string_view text, bool font0 = false);
    // Keywords in footnotes of at most 1000 characters, cut at semicolons.
    void keywordFootnotes(char mark, std::string_view escapedKeywords);

    void appendNumber(long long n);

private:
    int fontNumber(std::string_view face) const;

    struct LineStartKey {
        int spacing = 0;
        int font = 0;
        int size = 0;
        bool operator==(const LineStartKey&) const = default;
    };

    struct ParagraphFormatKey {
        int indent = 0;
        bool inList = false;
        bool margins = false;
        int leftMargin = 0;
        int rightMargin = 0;
        int lineSpacing = 0;
        int tabWidth = 0;
        bool operator==(const ParagraphFormatKey&) const = default;
    };
    struct ParagraphFormat {
        bool made = false;
        ParagraphFormatKey key;
        std::string bytes;
    };

    RtfLayout& m_layout;
    bool m_export;
    RtfBuffer* m_out = nullptr;
    // The bytes that start every line, for the layout values they were made of.
    LineStartKey m_lineStartKey;
    char m_lineStart[64] = {};
    std::size_t m_lineStartSize = 0;
    std::array<ParagraphFormat, 4> m_formats;
    std::size_t m_nextFormat = 0;
};

} // namespace topicraft::helpgen
