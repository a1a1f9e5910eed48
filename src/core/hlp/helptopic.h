#pragma once
// A help topic as the RTF reader leaves it and the topic writer takes it:
// the footnote values and the paragraphs, each a run of items.

#include "core/hlp/fonttable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace topicraft::hlp {

enum class TabType : std::uint8_t { Left = 0, Right = 1, Center = 2 };
enum class Alignment : std::uint8_t { Left, Right, Center };

struct TabStop {
    std::int32_t position = 0; // twips
    TabType type = TabType::Left;
    bool operator==(const TabStop&) const = default;
};

// Metrics in twips, as RTF gives them.
struct ParagraphFormat {
    std::int32_t spaceBefore = 0;
    std::int32_t spaceAfter = 0;
    std::int32_t lineSpacing = 0;
    std::int32_t leftIndent = 0;
    std::int32_t rightIndent = 0;
    std::int32_t firstIndent = 0;
    std::vector<TabStop> tabs;
    Alignment alignment = Alignment::Left;
    bool noWrap = false;
    bool operator==(const ParagraphFormat&) const = default;
};

enum class PictureAlign : std::uint8_t { Inline, Left, Right };

struct ParaItem {
    enum class Kind : std::uint8_t {
        Text, // `text` in `font`
        LineBreak,
        Tab,
        HotspotBegin, // `text` is the hidden target without its prefix
        HotspotEnd,
        Picture, // `text` is the bitmap file name
        Anchor,  // `text` is a context string defined at this place
    };
    Kind kind = Kind::Text;
    std::string text;
    FontLook font;
    bool jump = false;  // hotspot: jump rather than popup
    bool plain = false; // hotspot: shown without colour and underline
    PictureAlign align = PictureAlign::Inline;
};

// The geometry of one table row, in twips as RTF gives it.
struct TableRow {
    // A row record counts its columns in a byte; the compilers stop at 32.
    static constexpr std::size_t kMaxColumns = 32;
    std::int32_t left = 0;               // \trleft
    std::int32_t gap = 0;                // \trgaph: half the space between cells
    std::vector<std::int32_t> cellRight; // \cellx of each cell, left to right
};

struct Paragraph {
    ParagraphFormat format;
    bool nonScroll = false; // \keepn at the top of a topic
    std::vector<ParaItem> items;
    // In a table: the topic's row it belongs to and its cell. The paragraphs
    // of one row follow each other.
    int row = -1;
    int cell = 0;
};

struct HelpTopic {
    std::string title;
    std::vector<std::string> contexts;
    std::vector<std::string> keywords;
    std::vector<std::string> macros;
    std::string browse;
    std::vector<Paragraph> paragraphs;
    std::vector<TableRow> rows;
    // Where the topic came from, for messages: file and topic number.
    std::string source;
};

} // namespace topicraft::hlp
