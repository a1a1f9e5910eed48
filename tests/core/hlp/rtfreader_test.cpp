/*
 * Feeds small RTF texts to the reader and compares the topics and findings that come out.
 * readBody() puts the shared header before a text and closes the document group; dump() flattens a
 * topic to one line, so that order, hotspots and table places compare as a string. byteByByte()
 * and everything() serve the check that the way text is cut into runs changes nothing. Tests that
 * need their own outer braces or their own text after the document call the reader directly.
 */
#include "core/hlp/rtfreader.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

// The outermost group stays open for the body to go into. Font 0 is the default, and the first
// colour entry is empty, so \cf1 is black and \cf2 blue.
const std::string kHeader =
    "{\\rtf1 \\ansi\\deff0\\fs20 {\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman Times New Roman;}}\n{\\colortbl;\n\\red0\\green0\\blue0;\n"
    "\\red0\\green0\\blue255;\n}";

// The paragraphs in a compact form: hotspots as <J target>…</> or
// <P target>…</> ('%' after the letter when plain), pictures as [bmc name],
// line breaks as '|', tabs as '>', anchors as #name#, a table cell's
// paragraph led by R<row>C<cell>:; paragraphs separated by " / ".
std::string dump(const HelpTopic& t) {
    std::string out;
    for (const Paragraph& p : t.paragraphs) {
        if (!out.empty())
            out += " / ";
        if (p.nonScroll)
            out += "^";
        if (p.row >= 0)
            out += "R" + std::to_string(p.row) + "C" + std::to_string(p.cell) + ":";
        for (const ParaItem& i : p.items) {
            switch (i.kind) {
            case ParaItem::Kind::Text:
                out += i.text;
                break;
            case ParaItem::Kind::LineBreak:
                out += "|";
                break;
            case ParaItem::Kind::Tab:
                out += ">";
                break;
            case ParaItem::Kind::HotspotBegin:
                out += std::string("<") + (i.jump ? "J" : "P") + (i.plain ? "%" : "") + " " +
                       i.text + ">";
                break;
            case ParaItem::Kind::HotspotEnd:
                out += "</>";
                break;
            case ParaItem::Kind::Anchor:
                out += "#" + i.text + "#";
                break;
            case ParaItem::Kind::Picture:
                out += std::string("[") +
                       (i.align == PictureAlign::Inline ? "bmc"
                        : i.align == PictureAlign::Left ? "bml"
                                                        : "bmr") +
                       " " + i.text + "]";
                break;
            }
        }
    }
    return out;
}

// The diagnostics live here, beside the topics, because the reader that writes to them is gone
// once readBody() returns.
struct Read {
    Diagnostics diag;
    std::vector<HelpTopic> topics;
    bool ok = false;
};

// The name T.RTF comes back in the findings and in each topic's source.
Read readBody(const std::string& body) {
    Read r;
    r.ok = RtfReader(r.diag, "T.RTF").read(kHeader + body + "}", r.topics);
    return r;
}

// `body` with an empty group after each byte of plain text, which changes
// nothing the reader shows but makes every byte a run of its own.
std::string byteByByte(const std::string& body) {
    // For example, "a\b0 c" becomes "a{}\b0 c{}". A group inserted inside the control word would
    // cut off its parameter and change its meaning, not just the runs.
    std::string out;
    for (std::size_t i = 0; i < body.size();) {
        const char c = body[i];
        if (c != '\\') {
            out += c;
            ++i;
            if (c != '{' && c != '}')
                out += "{}";
            continue;
        }
        // A control word with its parameter and delimiter, a hex escape or
        // a control symbol goes over as it is.
        std::size_t end = i + 1;
        // The cast is needed because isalpha() and isdigit() are undefined for negative values
        // other than EOF, and a char above 0x7F may be negative.
        if (end < body.size() && std::isalpha(static_cast<unsigned char>(body[end]))) {
            while (end < body.size() && std::isalpha(static_cast<unsigned char>(body[end])))
                ++end;
            if (end < body.size() && body[end] == '-')
                ++end;
            while (end < body.size() && std::isdigit(static_cast<unsigned char>(body[end])))
                ++end;
            if (end < body.size() && body[end] == ' ')
                ++end;
        } else if (end < body.size() && body[end] == '\'') {
            // Backslash, quote and two hex digits go over together; min() keeps an escape cut off
            // by the end of the body in bounds.
            end = std::min(body.size(), end + 3);
        } else {
            end = std::min(body.size(), end + 1);
        }
        out += body.substr(i, end - i);
        i = end;
    }
    return out;
}

// Puts a reading into one string, findings included, so that two readings compare at once. The
// looks follow each topic's paragraphs. Of a colour only the blue part is written, which is enough
// to tell black from the header's blue of 255 and the later table's blue of 3.
std::string everything(const Read& r) {
    std::string out = r.ok ? "ok" : "not ok";
    for (const HelpTopic& t : r.topics) {
        out += "\n[" + t.source + "|" + t.title + "|" + t.browse;
        for (const auto* list : {&t.contexts, &t.keywords, &t.macros})
            for (const std::string& v : *list)
                out += "|" + v;
        out += "] " + dump(t);
        for (const Paragraph& p : t.paragraphs)
            for (const ParaItem& i : p.items)
                out += " " + std::to_string(i.font.attributes) + "/" +
                       std::to_string(i.font.halfPoints) + "/" + i.font.face + "/" +
                       std::to_string(i.font.colour[2]);
    }
    for (const std::string& line : r.diag.lines())
        out += "\n" + line;
    return out;
}

// Text is taken in runs between control words; a run must read as its
// bytes one by one would, whatever state it starts in or changes.
TEST(RtfReader, RunsOfTextReadAsTheirBytesOneByOne) {
    const std::string cases[] = {
        "\\page Hi {\\uldb there}{\\v second}.\\par more {\\b bold\\b0  plain}\\par",
        "\\page {\\ul pop}{\\v %POP} {\\strike old}{\\v OLD}x\\par",
        "\\page {\\uldb Go}{\\v CTX>side}{\\uldb Far}{\\v  X@other.hlp}\\par",
        "\\page {\\v hidden alone}shown {\\uldb a}{\\v  }b\\par",
        "\\page a\\line b\\tab c\tt\\par\r\nnext line\nand more\\par",
        "\\page \\{bmc pic.bmp\\} \\{bml l.bmp\\}\\{BMRT r.bmp\\}\\{bmx no\\} \\{bmc\\par",
        "\\page \\pard x \\{ipsum {\\uldb go}{\\v a} tail\\par",
        "\\page caf\\'e9 \\u233? na\\u-3913 ?ve {\\f1\\fs32\\cf2 blue times} \\~\\_\\par",
        "#{\\footnote  CTX_1}${\\footnote A \\u233?title}K{\\footnote one; two ;three}"
        "+{\\footnote seq:2}!{\\footnote Macro(\\\"x\\\")}@{\\footnote note}"
        "\\pard\\keepn Head\\par\\pard body #{\\footnote anchor_1}after\\page",
        "\\page " + std::string(16100, 'x') + "\\par " + std::string(200, 'y') + " {\\uldb " +
            std::string(16100, 'z') + "}{\\v FAR}\\par",
        "\\page \\trowd\\trgaph100\\cellx1000\\cellx2000\\intbl one\\cell two\\cell\\row "
        "after\\par",
        "\\page {\\colortbl;\\red1\\green2\\blue3;}{\\cf1 after a new table}\\par",
    };
    for (const std::string& body : cases) {
        SCOPED_TRACE(body.substr(0, 80));
        EXPECT_EQ(everything(readBody(byteByByte(body))), everything(readBody(body)));
    }
}

// The look of text is worked out once per formatting; a font or colour
// table read later changes what the same formatting looks like.
TEST(RtfReader, ATableReadLaterChangesTheLookOfTheSameFormatting) {
    // \f1\cf2 is used before and after both tables change, so a look remembered from the first
    // paragraph would show in the second. The third goes back to the default font with \plain, and
    // \deff1 then moves that default.
    Read r = readBody("\\page {\\f1\\cf2 one}\\par{\\colortbl;\\red1\\green2\\blue3;\\red4\\green5"
                      "\\blue6;}{\\fonttbl{\\f1\\fmodern Courier;}}{\\f1\\cf2 two}\\par"
                      "{\\plain\\cf2 three}\\par\\deff1 {\\plain\\cf2 four}\\par"
                      "{\\colortbl}{\\fonttbl{\\f1}}{\\plain\\cf2 five}\\par");
    ASSERT_EQ(r.topics.size(), 1u);
    const std::vector<Paragraph>& p = r.topics[0].paragraphs;
    ASSERT_EQ(p.size(), 5u);
    // Font 1 is still the default in the last case, so the MS Sans Serif there is the fallback for
    // a nameless font, not font 0.
    struct Case {
        std::string face;
        FontFamily family;
        std::array<std::uint8_t, 3> colour;
    } expected[] = {
        {"Times New Roman", FontFamily::Roman, {0, 0, 255}},
        {"Courier", FontFamily::Modern, {4, 5, 6}},
        {"MS Sans Serif", FontFamily::Swiss, {4, 5, 6}},
        {"Courier", FontFamily::Modern, {4, 5, 6}}, // the default font is now font 1
        // Emptied tables: a font without a name, a colour past the table.
        {"MS Sans Serif", FontFamily::Swiss, {0, 0, 0}},
    };
    for (std::size_t k = 0; k < 5; ++k) {
        ASSERT_FALSE(p[k].items.empty()) << k;
        const FontLook& f = p[k].items[0].font;
        EXPECT_EQ(f.face, expected[k].face) << k;
        EXPECT_EQ(f.family, expected[k].family) << k;
        EXPECT_EQ(f.colour, expected[k].colour) << k;
    }
}

TEST(RtfReader, HotspotsPicturesAndBreaks) {
    struct Case {
        const char* body;
        const char* paragraphs;
    } cases[] = {
        {"\\page Hi {\\uldb there}{\\v second}.\\par", "Hi <J second>there</>."},
        {"\\page {\\ul pop}{\\v %POP} {\\strike old}{\\v OLD}\\par",
         "<P% POP>pop</> <J OLD>old</>"},
        {"\\page {\\uldb Go}{\\v CTX>side}{\\uldb Far}{\\v  X@other.hlp}\\par",
         "<J CTX>side>Go</><J X@other.hlp>Far</>"},
        {"\\page {\\uldb quit}{\\v !Exit()}\\par", "<J !Exit()>quit</>"},
        {"\\page {\\ul underlined only} text\\par", "underlined only text"},
        {"\\page {\\v hidden alone}shown\\par", "shown"},
        {"\\page a\\line b\\tab c\tt\\par", "a|b>c>t"},
        {"\\page \\{bmc pic.bmp\\} \\{bml l.bmp\\}\\{BMRT r.bmp\\}\\par",
         "[bmc pic.bmp] [bml l.bmp][bmr r.bmp]"},
        {"\\page {\\uldb \\{bmc a.bmp\\}}{\\v LISTS}\\par", "<J LISTS>[bmc a.bmp]</>"},
        {"\\page \\{button Go\\} \\{unclosed\\par", "{button Go} {unclosed"},
        // An escaped brace that opens no bitmap reference is plain text.
        {"\\page \\pard x \\{ipsum {\\uldb go}{\\v a} tail\\par", "x {ipsum <J a>go</> tail"},
        {"\\page \\{bmc a.bmp {\\uldb go}{\\v a} \\{b\\}\\par", "{bmc a.bmp <J a>go</> {b}"},
        {"\\page \\{bm\\{bmc b.bmp\\}\\{BMLT\\par", "{bm[bmc b.bmp]{BMLT"},
        // Binary data is skipped whole, braces and all.
        {"\\page a{\\*\\blipuid\\bin3 }}}}b\\par", "ab"},
        {"\\page a{\\*\\blipuid\\bin2 \\}}b\\par", "ab"},
        {"\\page caf\\'e9 \\{x\\} \\\\ \\~\\_\\par", "caf\xe9 {x} \\ \xa0-"},
        {"\\page \\pard\\keepn Title\\par \\pard Body\\par \\pard\\keepn late\\par",
         "^Title / Body / late"},
        {"\\page one\\page two", ""},
    };
    for (const Case& c : cases) {
        Read r = readBody(c.body);
        ASSERT_TRUE(r.ok) << c.body;
        ASSERT_FALSE(r.topics.empty()) << c.body;
        // Only the first topic is compared. In the last case the second \page ends it after "one",
        // whose text is kept without a \par.
        EXPECT_EQ(dump(r.topics[0]), c.paragraphs == std::string() ? "one" : c.paragraphs)
            << c.body;
        // The message calls front() only when the check fails, and then there is at least one
        // line.
        EXPECT_EQ(r.diag.lines().size(), 0u) << c.body << ": " << r.diag.lines().front();
    }
}

TEST(RtfReader, FootnotesFillTheTopic) {
    // Each mark stands before its footnote and may be repeated in a group inside it; the values
    // must come out trimmed and without it. ';' separates keywords, and the empty entry in ";;" is
    // dropped. The '>' footnote is accepted without a finding.
    Read r = readBody("\\page\n${\\footnote \\pard\\plain \\fs20 {\\fs20 $} The Title}\n"
                      "K{\\footnote \\pard\\plain \\fs20 {\\fs20 K} alpha; beta ;;gamma}\n"
                      "#{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 #} CTX_ONE}\n"
                      "#{\\footnote CTX_TWO}\n"
                      "+{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 +} seq:0002}\n"
                      "!{\\footnote \\pard\\plain \\fs20 {\\fs20 !} CloseWindow()}\n"
                      ">{\\footnote \\pard\\plain \\fs20 {\\fs20 >} side}\n"
                      "\\pard Text\\par\n\\page\n#{\\footnote SECOND}\\pard x\\par");
    ASSERT_EQ(r.topics.size(), 2u);
    const HelpTopic& t = r.topics[0];
    EXPECT_EQ(t.title, "The Title");
    EXPECT_EQ(t.keywords, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(t.contexts, (std::vector<std::string>{"CTX_ONE", "CTX_TWO"}));
    EXPECT_EQ(t.browse, "seq:0002");
    EXPECT_EQ(t.macros, (std::vector<std::string>{"CloseWindow()"}));
    EXPECT_EQ(dump(t), "Text");
    EXPECT_EQ(r.topics[1].contexts, (std::vector<std::string>{"SECOND"}));
    // Topics count from 1, and the \page that opens the text uses up no number.
    EXPECT_EQ(r.topics[1].source, "T.RTF, topic 2");
    EXPECT_EQ(r.diag.lines().size(), 0u);
}

TEST(RtfReader, UnknownFootnotesAreReportedAndLeftOut) {
    // The title is read before the unknown footnote, so the warning can name the topic. The mark
    // 'A' goes with its footnote, which leaves only "x" as text.
    Read r = readBody("\\page\n${\\footnote Named}A{\\footnote linked}x\\par");
    ASSERT_EQ(r.topics.size(), 1u);
    EXPECT_EQ(dump(r.topics[0]), "x");
    ASSERT_EQ(r.diag.lines().size(), 1u);
    EXPECT_EQ(r.diag.lines()[0],
              "Warning: T.RTF, topic 1 'Named': footnote 'A' has no meaning in a WinHelp 3.1 "
              "file; left out");
}

TEST(RtfReader, CharacterAndParagraphFormatting) {
    // \tqr and \tqc apply to the next \tx only, so 720 is a left stop, 2880 a right one and 4000 a
    // centred one. Sizes stay in half points. Each inner group ends its attribute before the next
    // text, which gives four items that take nothing from one another.
    Read r = readBody("\\page \\pard\\li720\\ri360\\fi-180\\sb60\\sa120\\sl240\\qc\\keep"
                      "\\tx720\\tqr\\tx2880\\tqc\\tx4000 "
                      "\\plain\\f1\\fs24 {\\b\\i B}{\\cf2 C}{\\scaps S}{\\strike X}\\par");
    ASSERT_EQ(r.topics.size(), 1u);
    const Paragraph& p = r.topics[0].paragraphs.at(0);
    EXPECT_EQ(p.format.leftIndent, 720);
    EXPECT_EQ(p.format.rightIndent, 360);
    EXPECT_EQ(p.format.firstIndent, -180);
    EXPECT_EQ(p.format.spaceBefore, 60);
    EXPECT_EQ(p.format.spaceAfter, 120);
    EXPECT_EQ(p.format.lineSpacing, 240);
    EXPECT_EQ(p.format.alignment, Alignment::Center);
    EXPECT_TRUE(p.format.noWrap);
    EXPECT_EQ(p.format.tabs,
              (std::vector<TabStop>{
                  {720, TabType::Left}, {2880, TabType::Right}, {4000, TabType::Center}}));
    ASSERT_EQ(p.items.size(), 4u);
    EXPECT_EQ(p.items[0].font.face, "Times New Roman");
    EXPECT_EQ(p.items[0].font.family, FontFamily::Roman);
    EXPECT_EQ(p.items[0].font.halfPoints, 24);
    EXPECT_EQ(p.items[0].font.attributes, fontattr::kBold | fontattr::kItalic);
    EXPECT_EQ(p.items[1].font.colour, (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(p.items[2].font.attributes, fontattr::kSmallCaps);
    // Struck text without a hidden target is just struck.
    EXPECT_EQ(p.items[3].font.attributes, fontattr::kStrikeout);
}

TEST(RtfReader, HotspotTextLosesItsMarkerUnderline) {
    Read r = readBody("\\page {\\uldb\\b Go}{\\v X} {\\ul plain}\\par");
    const Paragraph& p = r.topics.at(0).paragraphs.at(0);
    // The items are hotspot start, "Go", hotspot end, the space and "plain". In "Go" the double
    // underline only marked the hotspot and must go, while bold is real formatting and stays. No
    // target follows "plain", so its underline is kept.
    ASSERT_EQ(p.items.size(), 5u);
    EXPECT_EQ(p.items[1].font.attributes, fontattr::kBold);
    EXPECT_EQ(p.items[4].text, "plain");
    EXPECT_EQ(p.items[4].font.attributes, fontattr::kUnderline);
}

TEST(RtfReader, OverlongParagraphsAreSplit) {
    // The split comes once the limit has been passed, so the first paragraph holds 16001
    // characters. The other 3999 and the 1000 tabs make a second one of 4999, under the limit,
    // hence a single warning.
    Read r = readBody("\\page " + std::string(20000, 'x') + std::string(1000, '\t') + "\\par");
    ASSERT_EQ(r.topics.size(), 1u);
    ASSERT_EQ(r.topics[0].paragraphs.size(), 2u);
    EXPECT_EQ(r.topics[0].paragraphs[0].items.at(0).text.size(), 16001u);
    ASSERT_EQ(r.diag.lines().size(), 1u);
    EXPECT_EQ(r.diag.lines()[0],
              "Warning: T.RTF, topic 1: paragraph longer than 16000 characters split");
}

TEST(RtfReader, TextAfterTheDocumentIsReported) {
    // Blanks, tabs, line ends and a 0x1A byte may follow the document without a finding. Real text
    // there gives one warning, even a whole topic, and read() still returns true with the
    // document's own topic intact.
    struct Case {
        const char* tail;
        bool warned;
    } cases[] = {
        {"", false}, {"\r\n", false}, {" \t\r\n\x1a", false}, {"\r\n\\page lost topic\\par}", true},
        {"x", true},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        std::vector<HelpTopic> topics;
        EXPECT_TRUE(RtfReader(d, "T.RTF").read(kHeader + "\\page x\\par}" + c.tail, topics));
        ASSERT_EQ(topics.size(), 1u) << c.tail;
        EXPECT_EQ(dump(topics[0]), "x");
        if (c.warned) {
            ASSERT_EQ(d.lines().size(), 1u) << c.tail;
            EXPECT_EQ(d.lines()[0],
                      "Warning: T.RTF: text after the end of the RTF document left out");
        } else {
            EXPECT_TRUE(d.lines().empty()) << c.tail << ": " << d.lines().front();
        }
    }
    // A NUL after the end is no text either.
    Diagnostics d;
    std::vector<HelpTopic> topics;
    RtfReader(d, "T.RTF").read(kHeader + "\\page x\\par}" + std::string(3, '\0'), topics);
    EXPECT_TRUE(d.lines().empty());
}

TEST(RtfReader, BrokenInputGivesFindings) {
    // Text that is not RTF, or groups nested too deep, make read() fail; groups left open only
    // give a warning. In the \bin99 case the count runs past the input and swallows the three
    // closing braces, so the inner group and the document both stay open. A null `first` asks only
    // for the return value.
    struct Case {
        std::string rtf;
        bool ok;
        const char* first;
    } cases[] = {
        {"plain text", false, "Error: T.RTF: not an RTF file"},
        {"{\\rtf1 " + std::string(300, '{') + "x", false,
         "Error: T.RTF: unreadable RTF: groups nested more than 256 deep"},
        {"{\\rtf1 \\page {\\b open\\par", true,
         "Warning: T.RTF: unreadable RTF end: 2 group(s) left open"},
        {"{\\rtf1 \\page {\\ul}{\\v X}x\\par}", true, nullptr},
        {"{\\rtf1 \\page a{\\*\\bin99 }}}", true,
         "Warning: T.RTF: unreadable RTF end: 2 group(s) left open"},
        {"{\\rtf1 \\page x{\\pict\\wmetafile8 0102}\\par}", true,
         "Warning: T.RTF, topic 1: picture embedded in the RTF left out; name a .BMP file with "
         "{bmc file} instead"},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        std::vector<HelpTopic> topics;
        EXPECT_EQ(RtfReader(d, "T.RTF").read(c.rtf, topics), c.ok);
        if (c.first) {
            ASSERT_FALSE(d.lines().empty()) << c.rtf;
            EXPECT_EQ(d.lines()[0], c.first);
        }
    }
}

// A context string given after the topic's first text names that place.
TEST(RtfReader, ContextFootnotesInsideATopicAreAnchors) {
    // What decides is whether the topic has text yet. "top" comes before any and names the topic.
    // "second" opens a later paragraph and becomes an anchor at its start. "tail" follows the last
    // text, so it ends its paragraph as an anchor and the topic has no context string of its own.
    struct Case {
        const char* body;
        std::vector<std::string> contexts;
        const char* paragraphs;
    } cases[] = {
        {"\\page #{\\footnote top}\\pard Head\\par Body #{\\footnote mid}text\\par",
         {"top"},
         "Head / Body #mid#text"},
        {"\\page #{\\footnote top}\\pard Head\\par #{\\footnote second} Next\\par",
         {"top"},
         "Head / #second# Next"},
        {"\\page Lead #{\\footnote tail}\\page", {}, "Lead #tail#"},
        {"\\page #{\\footnote a}#{\\footnote b}\\pard Text\\par", {"a", "b"}, "Text"},
    };
    for (const Case& c : cases) {
        Read r = readBody(c.body);
        ASSERT_EQ(r.topics.size(), 1u) << c.body;
        EXPECT_EQ(r.topics[0].contexts, c.contexts) << c.body;
        EXPECT_EQ(dump(r.topics[0]), c.paragraphs) << c.body;
        EXPECT_TRUE(r.diag.lines().empty()) << r.diag.lines().front();
    }
}

TEST(RtfReader, TableRowsKeepTheirCells) {
    // \cell ends a cell, while \par only ends a paragraph inside it, so "two" and "more" share
    // R0C1. The second \trowd starts a fresh definition with 3000 as its single boundary, and its
    // empty cell still yields a paragraph.
    Read r = readBody("\\page \\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000"
                      "\\pard\\intbl one\\cell two\\par more\\cell\\row"
                      "\\trowd\\cellx3000\\pard\\intbl \\cell\\row\\pard after\\par");
    ASSERT_EQ(r.topics.size(), 1u);
    EXPECT_TRUE(r.diag.lines().empty()) << r.diag.lines().front();
    EXPECT_EQ(dump(r.topics[0]), "R0C0:one / R0C1:two / R0C1:more / R1C0: / after");
    ASSERT_EQ(r.topics[0].rows.size(), 2u);
    EXPECT_EQ(r.topics[0].rows[0].left, -108);
    EXPECT_EQ(r.topics[0].rows[0].gap, 108);
    EXPECT_EQ(r.topics[0].rows[0].cellRight, (std::vector<std::int32_t>{2000, 4000}));
    EXPECT_EQ(r.topics[0].rows[1].cellRight, (std::vector<std::int32_t>{3000}));
}

// A row the table record cannot hold keeps a paragraph per cell and says so.
TEST(RtfReader, RowsThatCannotBeTablesBecomeParagraphs) {
    std::string wide = "\\trowd";
    for (int i = 1; i <= 33; ++i)
        wide += "\\cellx" + std::to_string(i * 100);
    // The last row has two cells for 33 columns, yet the column limit is the one thing reported.
    struct Case {
        std::string row;
        const char* warning;
    } cases[] = {
        {"\\trowd\\pard\\intbl one\\cell two\\cell\\row",
         "Warning: T.RTF, topic 1 'T': table row has no cell boundaries (\\cellx); its cells are "
         "written as paragraphs"},
        {"\\trowd\\cellx1000\\pard\\intbl one\\cell two\\cell\\row",
         "Warning: T.RTF, topic 1 'T': table row has 2 cells but 1 cell boundaries; its cells are "
         "written as paragraphs"},
        {wide + "\\pard\\intbl one\\cell two\\cell\\row",
         "Warning: T.RTF, topic 1 'T': table row has 33 columns, more than 32; its cells are "
         "written as paragraphs"},
    };
    for (const Case& c : cases) {
        Read r = readBody("\\page ${\\footnote T}" + c.row + "\\pard after\\par");
        ASSERT_EQ(r.topics.size(), 1u);
        // The missing R0C0: prefix shows that the paragraphs gave up their row number. With no
        // rows stored, a number left behind would point at nothing.
        EXPECT_EQ(dump(r.topics[0]), "one / two / after") << c.row;
        EXPECT_TRUE(r.topics[0].rows.empty());
        EXPECT_EQ(r.diag.lines(), std::vector<std::string>{c.warning});
    }
}

} // namespace
} // namespace topicraft::hlp
