#pragma once
// Reads the help RTF subset into topics: the font and colour tables,
// character and paragraph formatting, topic breaks at \page, the footnotes
// (# $ K + !), hotspots (underlined or struck text followed by hidden
// target text), bitmap references written as escaped-brace text, and table
// rows (\trowd ... \cell ... \row), each cell its own paragraphs.
// Bounded on any input: nesting, words and numbers are limited, and every
// problem becomes a finding instead of a crash.

#include "core/hlp/diagnostics.h"
#include "core/hlp/fonttable.h"
#include "core/hlp/helptopic.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::hlp {

class RtfReader {
public:
    static constexpr std::size_t kMaxDepth = 256;
    static constexpr std::size_t kMaxFootnote = 4096;
    static constexpr std::size_t kMaxParagraph = 16000;

    RtfReader(Diagnostics& diagnostics, std::string fileName)
        : m_diag(diagnostics), m_file(std::move(fileName)) {}

    // Gets each topic as soon as it is read.
    using TopicSink = std::function<void(HelpTopic&&)>;

    // Appends the file's topics; false after an error finding when the
    // file cannot be read as RTF at all.
    bool read(std::string_view rtf, std::vector<HelpTopic>& topics);
    // The same, each topic handed to `sink` once read.
    bool read(std::string_view rtf, const TopicSink& sink);

private:
    enum class Dest : std::uint8_t { Body, Skip, FontTable, ColourTable, Footnote };

    struct CharState {
        int font = -1; // -1: the document's default font
        int halfPoints = 24;
        int colour = 0;
        bool bold = false, italic = false, underline = false, doubleUnderline = false,
             strike = false, smallCaps = false, hidden = false;
        bool operator==(const CharState&) const = default;
    };
    struct Group {
        CharState chr;
        ParagraphFormat para;
        bool keepNext = false;
        bool inTable = false; // \intbl
        TabType pendingTab = TabType::Left;
        Dest dest = Dest::Body;
        bool footnoteOwner = false; // the group whose end ends the footnote
    };
    struct FontEntry {
        std::string name;
        FontFamily family = FontFamily::Swiss;
    };
    enum class Hot : std::uint8_t { None, Text, Target };

    struct WordParam {
        bool has = false;
        int value = 0; // 0 without a parameter
        bool on() const { return !has || value != 0; }
    };
    // What one control word does in the text of the body or a footnote.
    struct TextWord {
        std::string_view word;
        void (*act)(RtfReader& reader, Group& group, WordParam param);
    };
    static const TextWord* textWord(std::string_view word);

    void controlWord(std::string_view word, bool hasParam, int param);
    // The words that open a destination; true when `word` was one.
    bool destinationWord(Group& g, std::string_view word);
    void fontTableWord(std::string_view word, bool hasParam, int param);
    void colourTableWord(std::string_view word, int param);
    // A line break or tab item in the body's paragraph.
    void breakItem(ParaItem::Kind kind);
    void controlSymbol(char c);
    void text(unsigned char c);
    // Bytes of plain text (no braces, backslashes, line ends or tabs), as
    // text() of each would take them.
    void textRun(std::string_view run);
    void bodyChar(unsigned char c);
    void appendText(unsigned char c, const CharState& state);
    // Text as it is shown, in the font of `state`.
    void shownText(std::string_view text, const CharState& state);
    void grewParagraph(std::size_t positions);
    void flushBitmap(bool complete);
    // Whether the open bitmap reference goes on with `c`, shown as a
    // hotspot or not: only a bitmap command, a blank and a file name do.
    bool bitmapTakes(unsigned char c, bool hotStyle) const;
    void resolveHotspot();
    void resolveHotspotIfHidden();
    // `inCell`: the paragraph is a table cell's, \intbl or not.
    void endParagraph(bool inCell = false);
    void endRow();
    void endTopic();
    bool hasPendingText() const;
    void startFootnote();
    void endFootnote();
    void fontTableText(unsigned char c);
    // The look of text in `s`; the last one is kept, as runs of text share it.
    const FontLook& fontFor(const CharState& s);
    // The font or colour table changed: looks made before may be wrong.
    void tablesChanged() { m_lookValid = false; }
    Paragraph& paragraph() { return m_para; }
    std::string where() const;

    Diagnostics& m_diag;
    std::string m_file;
    const TopicSink* m_sink = nullptr;

    std::vector<Group> m_groups;
    std::map<int, FontEntry> m_fonts;
    int m_fontEntry = -1;
    int m_defaultFont = 0;
    std::vector<std::array<std::uint8_t, 3>> m_colours;
    std::array<std::uint8_t, 3> m_colourEntry{0, 0, 0};
    bool m_colourSet = false;
    CharState m_lookState;
    FontLook m_look;
    bool m_lookValid = false;

    HelpTopic m_topic;
    Paragraph m_para;
    std::size_t m_paraPositions = 0; // characters and commands so far
    bool m_topicHasScroll = false;
    bool m_topicHasContent = false;
    int m_topicNumber = 1;

    TableRow m_row;       // the geometry of the row being read
    int m_cell = 0;       // its cell being read
    bool m_inRow = false; // some of its paragraphs were read

    Hot m_hot = Hot::None;
    std::size_t m_hotStart = 0;
    bool m_hotJump = false;
    std::string m_hotTarget;

    bool m_inBitmap = false;
    std::string m_bitmap;
    CharState m_bitmapState;

    std::string m_footnote;
    unsigned char m_footnoteMark = 0;
    int m_unicodeSkip = 0;
};

} // namespace topicraft::hlp
