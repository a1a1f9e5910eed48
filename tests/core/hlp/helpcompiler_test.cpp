/*
 * Compiles small RTF sources into help files in memory and reads the result back to check it.
 * RtfReader turns the text into topics, HelpCompiler turns these and a Project into the file's
 * bytes, and both report to one Diagnostics, whose lines are compared in order. The helpers of
 * hlpreading.h then split the bytes into internal files and walk the topic records. Most offsets
 * are not literals: they are recomputed from that walk by adding up the text of the records
 * passed, then compared with what the lookup files say.
 */
#include "core/hlp/contexthash.h"
#include "core/hlp/helpcompiler.h"
#include "core/hlp/rtfreader.h"
#include "hlpreading.h"
#include "tempdir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

using testing::u16At;
using testing::u32At;

const std::string kRtf =
    "{\\rtf1 \\ansi\\deff0 {\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\n"
    "\\page ${\\footnote One}#{\\footnote ONE}#{\\footnote FIRST}K{\\footnote Apple;pear}"
    "+{\\footnote s:2}\\pard Go {\\uldb two}{\\v TWO}.\\par\n"
    "\\page ${\\footnote Two}#{\\footnote TWO}K{\\footnote apple}+{\\footnote s:1}"
    "\\pard Back {\\ul one}{\\v ONE}.\\par}";

// A 2 x 2, 1-bit bitmap file.
std::string twoByTwoBitmap() {
    // Each row of two pixels is padded to four bytes, so the pixel data takes eight.
    return testing::fromHex("42 4D 46 00 00 00 00 00 00 00 3E 00 00 00"
                            "28 00 00 00 02 00 00 00 02 00 00 00 01 00 01 00"
                            "00 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00"
                            "00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF 00"
                            "80 00 00 00 40 00 00 00");
}

// The outcome of one run. hlp is empty when the compiler refused to write, and files is then empty
// too. Reading files with [] gives an empty string for a name that is not there, so a lookup file
// that was not written shows up as a failed comparison.
struct Compiled {
    Diagnostics diag;
    std::optional<std::string> hlp;
    std::map<std::string, std::string> files;
};

// Runs reader and compiler with disk standing in for the file system. Findings of both stages land
// in the same diag, the reader's first, and 'T.RTF' is the source name they carry.
Compiled compile(const std::string& rtf, Project project,
                 std::map<std::string, std::string> disk = {}) {
    Compiled c;
    std::vector<HelpTopic> topics;
    RtfReader(c.diag, "T.RTF").read(rtf, topics);
    HelpCompiler compiler(c.diag, [&](const std::filesystem::path& p, std::string& out) {
        // Only the last part of the path counts, so the project's directory plays no role here.
        // The key is compared exactly, case included, and a name that is not in disk is reported
        // as unreadable.
        auto it = disk.find(p.filename().string());
        if (it == disk.end())
            return fileio::ReadRefusal::Unreadable;
        out = it->second;
        return fileio::ReadRefusal::None;
    });
    c.hlp = compiler.compile(project, std::move(topics));
    if (c.hlp)
        c.files = testing::internalFiles(*c.hlp);
    return c;
}

TEST(HelpCompiler, LookUpFilesPointAtTheTopics) {
    Project p;
    p.title = "Fruit";
    p.contents = "TWO";
    // Given in descending order of number, so that the sorted |CTXOMAP below cannot come from
    // copying the lines as they stand.
    p.map = {{"TWO", 20, "P.HPJ line 3"}, {"ONE", 10, "P.HPJ line 2"}};
    Compiled c = compile(kRtf, p);
    ASSERT_TRUE(c.hlp) << c.diag.lines().front();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(c.diag.lines().empty()) << c.diag.lines().front();
    for (const char* name : {"|SYSTEM", "|FONT", "|TOPIC", "|CONTEXT", "|TTLBTREE", "|CTXOMAP",
                             "|KWBTREE", "|KWDATA", "|KWMAP"})
        EXPECT_EQ(c.files.count(name), 1u) << name;

    // Topic offsets as the topic walk gives them.
    auto records = testing::walkTopic(c.files["|TOPIC"], false);
    std::vector<std::uint32_t> topicOffsets;
    std::uint32_t chars = 0;
    // A record of type 2 opens a topic, whose offset is the amount of text before it. The header
    // itself adds nothing; only the text records, type 0x20, move the count on. The header whose
    // next is 0xFFFFFFFF ends the chain and stands for no topic, so it is passed over.
    for (const auto& r : records) {
        if (r.type == 2 && r.next != 0xFFFFFFFF)
            topicOffsets.push_back(chars);
        if (r.type == 0x20)
            chars += static_cast<std::uint32_t>(r.linkData2.size());
    }
    ASSERT_EQ(topicOffsets.size(), 2u);
    const std::uint32_t one = topicOffsets[0], two = topicOffsets[1];
    EXPECT_EQ(testing::lookupLong(c.files["|CONTEXT"], contextHash("ONE")), one);
    // The source spells this one FIRST; the lookup works in lower case because the hash ignores
    // case. It is a second context string of the first topic and so leads to the same offset.
    EXPECT_EQ(testing::lookupLong(c.files["|CONTEXT"], contextHash("first")), one);
    EXPECT_EQ(testing::lookupLong(c.files["|CONTEXT"], contextHash("TWO")), two);

    // Contents record, then |CTXOMAP sorted by number.
    const std::string& sys = c.files["|SYSTEM"];
    // Records start after 12 bytes. The title record is a two-byte type, a two-byte length and the
    // text with its NUL: 2 + 2 + 6 = 10 bytes for 'Fruit'.
    EXPECT_EQ(sys.substr(12, 10), std::string("\x01\x00\x06\x00"
                                              "Fruit\0",
                                              10));
    EXPECT_EQ(u32At(sys, 12 + 10 + 5 + 4), two);
    const std::string& map = c.files["|CTXOMAP"];
    // A two-byte count, then 8 bytes per line: the number and the topic offset, four bytes each.
    ASSERT_EQ(map.size(), 2u + 16);
    EXPECT_EQ(u32At(map, 2), 10u);
    EXPECT_EQ(u32At(map, 6), one);
    EXPECT_EQ(u32At(map, 10), 20u);
    EXPECT_EQ(u32At(map, 14), two);

    // An entry is a four-byte topic offset and the title with its NUL. Titles of three letters
    // make that 4 + 3 + 1 = 8 bytes, the fixed size asked for here.
    auto titles = testing::leafEntriesFixed(c.files["|TTLBTREE"], 8);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], std::string(4, '\0') + std::string("One\0", 4));
    // Keywords merge regardless of case, keeping the first spelling.
    auto kw = testing::leafEntriesZ(c.files["|KWBTREE"], 6);
    // Three keywords were given, but 'Apple' and 'apple' become one entry. After the spelling come
    // a two-byte count of topics, here 2, and the position of their offsets in |KWDATA, where the
    // topics stand in file order.
    ASSERT_EQ(kw.size(), 2u);
    EXPECT_EQ(kw[0].substr(0, 6), std::string("Apple\0", 6));
    EXPECT_EQ(u16At(kw[0], 6), 2);
    EXPECT_EQ(u32At(kw[0], 8), 0u);
    EXPECT_EQ(u32At(c.files["|KWDATA"], 0), one);
    EXPECT_EQ(u32At(c.files["|KWDATA"], 4), two);
    EXPECT_EQ(c.files["|KWMAP"], testing::fromHex("01 00 00 00 00 00 00 00"));

    // Browse order follows the sequence's order strings: two, then one.
    auto header = [&](std::uint32_t index) { return records[index].linkData1; };
    // LinkData1 of a topic header holds the previous topic of the browse sequence at 4 and the
    // next at 8. Topic one has the number s:2, so it follows two and ends the sequence; 0xFFFFFFFF
    // means there is no neighbour.
    EXPECT_EQ(u32At(header(0), 4), two);
    EXPECT_EQ(u32At(header(0), 8), 0xFFFFFFFFu);
}

TEST(HelpCompiler, FindingsNameTopicAndReason) {
    const std::string head = "{\\rtf1 \\ansi {\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\n";
    // An error keeps the file from being written, a warning does not. The first case shows that
    // context strings clash regardless of case: 'X' and 'x' are the same name. A topic without a
    // title is named by its number alone.
    struct Case {
        std::string body;
        bool written;
        const char* line;
    } cases[] = {
        {"\\page ${\\footnote A}#{\\footnote X}x\\par\\page ${\\footnote B}#{\\footnote x}y\\par",
         false,
         "Error: T.RTF, topic 2 'B': context string 'x' is already defined in T.RTF, topic 1 'A'"},
        {"\\page #{\\footnote bad one}x\\par", false,
         "Error: T.RTF, topic 1: context string 'bad one' must be 1 to 255 letters"},
        {"\\page #{\\footnote A}{\\uldb go}{\\v NOWHERE}\\par", true,
         "Warning: T.RTF, topic 1: unresolved jump to 'NOWHERE'"},
        {"\\page #{\\footnote A}{\\ul go}{\\v NOWHERE}\\par", true,
         "Warning: T.RTF, topic 1: unresolved popup to 'NOWHERE'"},
        {"\\page #{\\footnote A}{\\uldb go}{\\v A>nosuch}\\par", true,
         "Warning: T.RTF, topic 1: jump to 'A' names window 'nosuch', which [WINDOWS] does not "
         "define"},
        {"\\page #{\\footnote A}\\{bmc none.bmp\\}\\par", false,
         "Error: T.RTF, topic 1: bitmap file 'none.bmp' not found"},
        {"\\page #{\\footnote A}\\{bmc bad.bmp\\}\\par", false,
         "Error: T.RTF, topic 1: bitmap file 'bad.bmp': not a Windows bitmap"},
        {"", false, "Error: no topics in the RTF files"},
    };
    for (const Case& c : cases) {
        // 'bad.bmp' starts with the letters of a bitmap file but holds nothing usable after them,
        // so it passes a check of the first two bytes alone and must be refused later. 'none.bmp'
        // is not on the disk at all.
        Compiled r = compile(head + c.body + "}", Project{}, {{"bad.bmp", "BMnonsense"}});
        EXPECT_EQ(r.hlp.has_value(), c.written) << c.body;
        ASSERT_FALSE(r.diag.lines().empty()) << c.body;
        // rfind with position 0 can match only at the start, so this tests a prefix: the wording
        // after the expected part is left free.
        EXPECT_EQ(r.diag.lines()[0].rfind(c.line, 0), 0u) << r.diag.lines()[0];
    }
}

// The viewer finds one topic per number and one number per context string:
// the first [MAP] line of each is written, every later one that differs is
// named, and a mere repeat is written once.
TEST(HelpCompiler, MapRepeatsAreWarnedAndTheFirstIsKept) {
    // In the first case the first line claims both context ONE and number 1. The second line gives
    // ONE another number and the third gives number 1 to another context, so each clashes with the
    // first in a different way and only {1, ONE} is written.
    struct Case {
        const char* what;
        std::vector<MapLine> map;
        std::vector<std::pair<std::uint32_t, const char*>> written; // number, context
        std::vector<std::string> warnings;
    } cases[] = {
        {"one context twice, one number twice",
         {{"ONE", 1, "P.HPJ line 2"}, {"ONE", 2, "P.HPJ line 3"}, {"TWO", 1, "P.HPJ line 4"}},
         {{1, "ONE"}},
         {"Warning: P.HPJ line 3: context string 'ONE' is mapped to 1 already; number 2 left out",
          "Warning: P.HPJ line 4: context number 1 of 'TWO' is already given to 'ONE'; left out"}},
        {"a repeat in another case",
         {{"ONE", 1, "P.HPJ line 2"}, {"one", 1, "P.HPJ line 3"}, {"TWO", 2, "P.HPJ line 4"}},
         {{1, "ONE"}, {2, "TWO"}},
         {}},
        {"a number each",
         {{"TWO", 5, "P.HPJ line 2"}, {"ONE", 3, "P.HPJ line 3"}},
         {{3, "ONE"}, {5, "TWO"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        p.map = c.map;
        Compiled compiled = compile(kRtf, p);
        ASSERT_TRUE(compiled.hlp);
        EXPECT_EQ(compiled.diag.lines(), c.warnings);
        auto records = testing::walkTopic(compiled.files["|TOPIC"], false);
        // Topics are told apart by their order in kRtf: the first header met is ONE, the next is
        // TWO. Their offsets are taken from the walk, as the text records before them add up.
        std::map<std::string, std::uint32_t> offsetOf;
        std::uint32_t chars = 0;
        int topic = 0;
        for (const auto& r : records) {
            if (r.type == 2 && r.next != 0xFFFFFFFF)
                offsetOf[topic++ == 0 ? "ONE" : "TWO"] = chars;
            if (r.type == 0x20)
                chars += static_cast<std::uint32_t>(r.linkData2.size());
        }
        const std::string& map = compiled.files["|CTXOMAP"];
        // The exact size shows that nothing follows the expected pairs. It is asserted, not just
        // expected, because the loop below reads at offsets that depend on it.
        ASSERT_EQ(map.size(), 2 + 8 * c.written.size());
        EXPECT_EQ(u16At(map, 0), c.written.size());
        for (std::size_t k = 0; k < c.written.size(); ++k) {
            EXPECT_EQ(u32At(map, 2 + 8 * k), c.written[k].first);
            EXPECT_EQ(u32At(map, 6 + 8 * k), offsetOf[c.written[k].second]);
        }
    }
}

// A results line has room for about 198 characters: a long title gives up
// its end, the reason stays whole.
TEST(HelpCompiler, ALongTitleNeverHidesTheReason) {
    const std::string reason = "unresolved jump to 'NOWHERE'";
    // The text around the title is 25 characters of head, 3 of closing quote and colon and 28 of
    // reason, 56 in all. A title of 141 makes a line of 197, which fits; one of 142 would make 198
    // and is cut.
    struct Case {
        std::size_t titleLength;
        bool cut;
    } cases[] = {{20, false}, {141, false}, {142, true}, {255, true}};
    for (const Case& c : cases) {
        // The letters run through the alphabet, so a title that lost its start or its middle
        // instead of its end would no longer match the beginning of the original.
        std::string title;
        for (std::size_t k = 0; k < c.titleLength; ++k)
            title.push_back(static_cast<char>('a' + k % 26));
        Compiled compiled = compile("{\\rtf1 \\page ${\\footnote " + title +
                                        "}#{\\footnote A}{\\uldb go}{\\v NOWHERE}\\par}",
                                    Project{});
        ASSERT_EQ(compiled.diag.lines().size(), 1u) << c.titleLength;
        const std::string& line = compiled.diag.lines()[0];
        EXPECT_LE(line.size(), Diagnostics::kMaxLine) << line;
        const std::string head = "Warning: T.RTF, topic 1 '";
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        const std::string tail = (c.cut ? "...': " : "': ") + reason;
        // Both lengths are subtracted from the line's below. On a shorter line the unsigned result
        // would wrap around, so the test stops here first.
        ASSERT_GE(line.size(), head.size() + tail.size()) << line;
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
        const std::string shown = line.substr(head.size(), line.size() - head.size() - tail.size());
        EXPECT_EQ(shown, title.substr(0, shown.size())) << line;
        // A cut title fills the line to the limit, so no more of it is given up than the dots
        // require.
        if (c.cut)
            EXPECT_EQ(line.size(), Diagnostics::kMaxLine) << line;
        else
            EXPECT_EQ(shown, title);
    }
}

TEST(HelpCompiler, ProjectReferencesWithoutTopicsAreWarnings) {
    Project p;
    p.contents = "MISSING";
    p.map = {{"NOTOPIC", 5, "P.HPJ line 9"}};
    p.baggage = {"DATA.BIN"};
    Compiled c = compile(kRtf, p, {{"DATA.BIN", "payload"}});
    ASSERT_TRUE(c.hlp);
    // References to missing topics do not stop the build: the file is written, and the mapping is
    // reported before the contents topic.
    ASSERT_EQ(c.diag.lines().size(), 2u);
    EXPECT_EQ(c.diag.lines()[0],
              "Warning: P.HPJ line 9: mapped context string 'NOTOPIC' has no topic");
    EXPECT_EQ(c.diag.lines()[1],
              "Warning: contents topic 'MISSING' is not defined; the first topic is the contents");
    // Baggage is stored unchanged under its own name, without the '|' that the compiler's own
    // files carry.
    EXPECT_EQ(c.files["DATA.BIN"], "payload");
    // The one mapping was left out, which leaves just the two-byte count of zero. The file itself
    // is still there.
    EXPECT_EQ(c.files["|CTXOMAP"], std::string(2, '\0'));
}

TEST(HelpCompiler, TheBuildsOwnContextIdsWithoutTopicsAreCountedNotWarned) {
    // The help build's include file lists topics its tags left out; the
    // author's own map lines keep their warning.
    Project p;
    // The last field marks a line as coming from the generated include file. Two of these lines
    // have no topic and are only added up; TYPO is left at the default and gets a warning of its
    // own.
    p.map = {{"LEFT_OUT", 5, "HELP.INC line 9", true},
             {"TWO", 6, "HELP.INC line 12", true},
             {"ALSO_OUT", 7, "HELP.INC line 15", true},
             {"TYPO", 8, "P.HPJ line 4"}};
    Compiled c = compile(kRtf, p);
    ASSERT_TRUE(c.hlp);
    // The closing line that gives the total is a note: it appears in lines() but does not raise
    // the warning count, so there are two lines and one warning.
    EXPECT_EQ(c.diag.warningCount(), 1);
    EXPECT_EQ(c.diag.lines(),
              (std::vector<std::string>{
                  "Warning: P.HPJ line 4: mapped context string 'TYPO' has no topic",
                  "  2 context id(s) of the generated include file name no topic of this build"}));
    // Only the mapped topic is in |CTXOMAP.
    EXPECT_EQ(u16At(c.files["|CTXOMAP"], 0), 1u);
    EXPECT_EQ(u32At(c.files["|CTXOMAP"], 2), 6u);
}

TEST(HelpCompiler, AliasesAreMoreNamesForATopic) {
    Project p;
    // One alias that works, one whose target does not exist and one whose name is already taken by
    // a topic. The second is a warning and the third an error, so the third has to go before a
    // file can be expected.
    p.aliases = {{"OLD_NAME", "TWO", "P.HPJ line 4"},
                 {"GONE", "NOWHERE", "P.HPJ line 5"},
                 {"ONE", "TWO", "P.HPJ line 6"}};
    Compiled c = compile(kRtf, p);
    ASSERT_EQ(c.diag.lines().size(), 2u);
    EXPECT_EQ(c.diag.lines()[0], "Warning: P.HPJ line 5: alias 'GONE' names context string "
                                 "'NOWHERE', which no topic defines");
    EXPECT_EQ(c.diag.lines()[1], "Error: P.HPJ line 6: alias 'ONE' is already a context string of "
                                 "T.RTF, topic 1 'One'");
    // Drops the line with the error. The alias without a target stays, and the file is written in
    // spite of its warning.
    p.aliases.pop_back();
    c = compile(kRtf, p);
    ASSERT_TRUE(c.hlp);
    // An alias is entered in |CONTEXT under its own hash, with the offset of the topic it names.
    EXPECT_EQ(testing::lookupLong(c.files["|CONTEXT"], contextHash("OLD_NAME")),
              testing::lookupLong(c.files["|CONTEXT"], contextHash("TWO")));
}

// The RTF the help build's writer produces (its golden file), compiled: the
// contract between the two sides.
TEST(HelpCompiler, TheHelpRtfWritersOutputCompiles) {
    // The golden file is found through this environment variable, so the test fails at once when
    // it is not set.
    const char* root = std::getenv("TOPICRAFT_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    std::string rtf = topicraft::testing::readFileBytes(
        std::filesystem::path(root) / "tests/core/helpgen/rtf/golden/everystatement.rtf");
    ASSERT_FALSE(rtf.empty());
    const std::string bmp = twoByTwoBitmap();
    Project p;
    p.contents = "CONTENTS";
    // A window's number is its place in this list, so 'small' is 0. Putting it after 'main' would
    // change the number expected in the jump below.
    p.windows = {WindowDef{"small"}, WindowDef{"main"}};
    // The four bitmaps have the same bytes under different names, and four pictures are expected:
    // contents do not decide what is stored once.
    Compiled c = compile(rtf, p, {{"a.bmp", bmp}, {"b.bmp", bmp}, {"c.bmp", bmp}, {"d.bmp", bmp}});
    ASSERT_TRUE(c.hlp);
    EXPECT_EQ(
        c.diag.lines(),
        (std::vector<std::string>{
            "Warning: T.RTF, topic 1 'Contents': footnote 'A' has no meaning in a WinHelp 3.1 "
            "file; left out",
            "Warning: T.RTF, topic 1 'Contents': unresolved popup to 'IDH_Y'"}));
    for (const char* context : {"CONTENTS", "LISTS", "FORMATS", "POPUP"})
        EXPECT_TRUE(testing::lookupLong(c.files["|CONTEXT"], contextHash(context))) << context;
    for (const char* bitmap : {"|bm0", "|bm1", "|bm2", "|bm3"})
        EXPECT_EQ(c.files.count(bitmap), 1u) << bitmap;
    // A jump into the secondary window carries its number, 0.
    auto records = testing::walkTopic(c.files["|TOPIC"], false);
    // The start of a jump that names a window: the code EB, a two-byte length and a kind. The
    // length 6 covers what follows it: one byte of kind, four of context hash and one of window
    // number.
    std::string formatsInSmall = testing::fromHex("EB 06 00 01");
    auto hash = static_cast<std::uint32_t>(contextHash("FORMATS"));
    // The hash is stored low byte first. It was made unsigned above so that the shifts work on
    // plain bits even when the hash is negative.
    for (int i = 0; i < 4; ++i)
        formatsInSmall.push_back(static_cast<char>(hash >> (8 * i)));
    formatsInSmall.push_back('\0');
    bool found = false;
    // Link codes are part of a record's LinkData1; the visible text is in LinkData2. The search
    // covers each record, because the place of the jump depends on the golden file.
    for (const auto& r : records)
        found = found || r.linkData1.find(formatsInSmall) != std::string::npos;
    EXPECT_TRUE(found);
}

TEST(HelpCompiler, BrowseSequences) {
    struct Case {
        std::vector<std::string> browse;
        // Previous and next topic for each topic, as indexes into the list, with -1 for none. For
        // a:2, a:10 and a:1 the order is 1, 2, 10, so the first topic has topic 2 before it and
        // topic 1 after it: numbers are compared by value, not letter by letter.
        std::vector<std::pair<int, int>> links;
    } cases[] = {
        {{"a:2", "a:10", "a:1"}, {{2, 1}, {0, -1}, {-1, 0}}},
        {{"0002", "", "0001"}, {{2, -1}, {-1, -1}, {-1, 0}}},
        {{"x:1", "y:1", "x:2"}, {{-1, 2}, {-1, -1}, {0, -1}}},
        {{"auto", "auto", "auto"}, {{-1, 1}, {0, 2}, {1, -1}}},
    };
    // The other cases show that a topic with an empty browse string stays out of the chain of its
    // neighbours, that sequences of different names are linked apart, so y:1 stands alone, and
    // that 'auto' follows the order of the topics.
    for (const Case& c : cases) {
        std::vector<HelpTopic> topics(c.browse.size());
        for (std::size_t i = 0; i < topics.size(); ++i)
            topics[i].browse = c.browse[i];
        EXPECT_EQ(HelpCompiler::browseLinks(topics), c.links);
    }
}

TEST(HelpCompiler, BitmapsBecomePictureFiles) {
    // A 2 x 2, 1-bit bitmap: file header, info header, palette, two rows.
    std::string bmp = testing::fromHex("42 4D 46 00 00 00 00 00 00 00 3E 00 00 00"
                                       "28 00 00 00 02 00 00 00 02 00 00 00 01 00 01 00"
                                       "00 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00"
                                       "00 00 00 00 00 00 00 00"
                                       "00 00 00 00 FF FF FF 00"
                                       "80 00 00 00 40 00 00 00");
    const std::string rtf = "{\\rtf1 \\page #{\\footnote A}\\{bmc p.bmp\\} \\{bmr P.BMP\\}\\par}";
    // The disk holds both spellings, so that either way of asking for the file succeeds.
    Compiled c = compile(rtf, Project{}, {{"p.bmp", bmp}, {"P.BMP", bmp}});
    ASSERT_TRUE(c.hlp) << c.diag.lines().front();
    EXPECT_EQ(c.files.count("|bm1"), 0u); // one name, any case: one picture
    // Width and height 2 appear as 04 00, the short compressed form in which the value is doubled.
    // The palette and the two rows are taken over as they stand in the bitmap file.
    EXPECT_EQ(c.files["|bm0"], testing::fromHex("6C 50 01 00 08 00 00 00"
                                                "06 00 C0 00 C0 00 02 02 04 00 04 00 04 00 00 00"
                                                "10 00 00 00 24 00 00 00 00 00 00 00"
                                                "00 00 00 00 FF FF FF 00"
                                                "80 00 00 00 40 00 00 00"));
}

// The opening brace is left open on purpose: each text built on this has to end with its own
// closing brace.
const std::string kHead = "{\\rtf1 \\ansi\\deff0 {\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\n";

// Each display record as the topic walk meets it, with its TOPICOFFSET.
struct Shown {
    // The text counted before this record. A topic header adds none, so it has the same offset as
    // the first text record after it.
    std::uint32_t offset;
    std::uint8_t type;
    std::string text; // LinkData2
};
// Lists the records in walk order with the offset at which each begins. A record is stored before
// its own text is counted. Unlike the plain text loops above, this also counts table records, type
// 0x23, without which topics after a table would seem to lie too early.
std::vector<Shown> shownRecords(const std::string& topicFile) {
    std::vector<Shown> out;
    std::uint32_t chars = 0;
    for (const auto& r : testing::walkTopic(topicFile, false)) {
        out.push_back({chars, r.type, r.linkData2});
        // Other types, the topic headers among them, take up no space in the offsets.
        if (r.type == 0x20 || r.type == 0x23)
            chars += static_cast<std::uint32_t>(r.linkData2.size());
    }
    return out;
}

// A topic of footnotes alone has a place of its own: its contexts, title,
// keywords and browse links lead to it, not to the topic after it.
TEST(HelpCompiler, AnEmptyTopicHasItsOwnOffset) {
    const std::string rtf =
        kHead + "\\page ${\\footnote One}#{\\footnote first}+{\\footnote s:1}\\pard One.\\par\n"
                "\\page ${\\footnote Two}#{\\footnote second}K{\\footnote empty}+{\\footnote s:2}\n"
                "\\page ${\\footnote Six}#{\\footnote third}+{\\footnote s:3}\\pard Three.\\par}";
    Compiled c = compile(rtf, Project{});
    ASSERT_TRUE(c.hlp);
    const std::string& ctx = c.files["|CONTEXT"];
    auto first = testing::lookupLong(ctx, contextHash("first"));
    auto second = testing::lookupLong(ctx, contextHash("second"));
    auto third = testing::lookupLong(ctx, contextHash("third"));
    // The offsets are optional and are dereferenced from here on, so the test stops if any lookup
    // failed.
    ASSERT_TRUE(first && second && third);
    // Strictly less on both sides: the empty topic must take up some text space, or the third
    // topic would share its offset.
    EXPECT_LT(*first, *second);
    EXPECT_LT(*second, *third);
    // The walk meets the empty topic's own record, then the third topic.
    std::vector<Shown> shown = shownRecords(c.files["|TOPIC"]);
    // Each of the three topics gives a header and a text record, so the empty one has indexes 2
    // and 3 and the text of the third is at 5.
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown[2].type, 2);
    EXPECT_EQ(shown[2].text, "Two");
    EXPECT_EQ(shown[3].type, 0x20);
    EXPECT_EQ(shown[3].offset, *second);
    EXPECT_EQ(shown[5].offset, *third);
    EXPECT_NE(shown[5].text.find("Three."), std::string::npos);

    // The titles One, Two and Six are three letters each for a reason: an entry is then exactly
    // the 8 bytes by which the leaf is split.
    auto titles = testing::leafEntriesFixed(c.files["|TTLBTREE"], 8);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(u32At(titles[1], 0), *second);
    EXPECT_EQ(u32At(titles[2], 0), *third);
    // The empty topic is the only one with a keyword, so the first offset in the file must be its
    // own.
    EXPECT_EQ(u32At(c.files["|KWDATA"], 0), *second);
    // Browse links: first -> second -> third, each by its own offset.
    auto records = testing::walkTopic(c.files["|TOPIC"], false);
    EXPECT_EQ(u32At(records[0].linkData1, 8), *second);
    // The empty topic is linked in both directions, back at 4 and forward at 8, so browsing passes
    // through it instead of skipping it.
    EXPECT_EQ(u32At(records[2].linkData1, 4), *first);
    EXPECT_EQ(u32At(records[2].linkData1, 8), *third);
}

// A context string given inside a topic leads to its own place there: the
// record's offset plus the anchor's character position in it.
TEST(HelpCompiler, AnchorsInsideATopicLeadToTheirPlace) {
    const std::string rtf =
        kHead + "\\page ${\\footnote Other}#{\\footnote other}\\pard Before.\\par\n"
                "\\page ${\\footnote Long}#{\\footnote top}\\pard Head\\par Body line\\par\n"
                "#{\\footnote anchor}Anchor line\\par Words #{\\footnote inside}here\\par}";
    Project p;
    // The same title as in the look-up test, so the contents offset in |SYSTEM is found at the
    // same place.
    p.title = "Fruit";
    // Contents, map line and alias all name places inside the topic, not its start, to show that
    // each of them is resolved like a link target.
    p.contents = "anchor";
    p.map = {{"anchor", 7, "P.HPJ line 2"}};
    p.aliases = {{"ALSO", "inside", "P.HPJ line 3"}};
    Compiled c = compile(rtf, p);
    ASSERT_TRUE(c.hlp);
    EXPECT_TRUE(c.diag.lines().empty()) << c.diag.lines().front();
    std::vector<Shown> shown = shownRecords(c.files["|TOPIC"]);
    // Finds the first text record that holds the given words. When there is none it notes a
    // failure and returns an empty record, so the remaining checks still run.
    auto recordWith = [&](const std::string& text) {
        for (const Shown& s : shown)
            if (s.type == 0x20 && s.text.find(text) != std::string::npos)
                return s;
        ADD_FAILURE() << text << " not found";
        return Shown{};
    };
    const Shown head = recordWith("Head"), anchorLine = recordWith("Anchor line"),
                words = recordWith("Words ");
    const std::string& ctx = c.files["|CONTEXT"];
    // 'inside' stands in the middle of a line, so its offset is that of the record plus the
    // position of 'here' in the record's text. The position counts every byte of LinkData2, NULs
    // included, because the walk counts them too. 'ALSO' must give the same sum as the string it
    // stands for.
    struct Case {
        const char* context;
        std::uint32_t offset;
    } cases[] = {
        {"top", shown[2].offset},
        {"anchor", anchorLine.offset},
        {"inside", words.offset + static_cast<std::uint32_t>(words.text.find("here"))},
        {"ALSO", words.offset + static_cast<std::uint32_t>(words.text.find("here"))},
    };
    for (const Case& k : cases)
        EXPECT_EQ(testing::lookupLong(ctx, contextHash(k.context)), k.offset) << k.context;
    // shown[2] is the header of the second topic, after the header and text of the first. Its
    // offset equals that of its first text.
    EXPECT_EQ(head.offset, shown[2].offset);
    EXPECT_GT(anchorLine.offset, head.offset);
    // The anchor's line opens its record.
    EXPECT_EQ(anchorLine.text.substr(0, 12), std::string("\0Anchor line", 12));
    // With a single mapping the topic offset follows the two-byte count and the four-byte number,
    // 2 + 4 = 6.
    EXPECT_EQ(u32At(c.files["|CTXOMAP"], 6), anchorLine.offset);
    const std::string& sys = c.files["|SYSTEM"];
    // The contents offset need not be the start of a topic; here it is the anchor's own place.
    EXPECT_EQ(u32At(sys, 12 + 10 + 5 + 4), anchorLine.offset); // after title and copyright
}

// A table row is one table record; the topics after it keep their offsets.
TEST(HelpCompiler, TablesAreTableRecords) {
    const std::string rtf =
        kHead + "\\page #{\\footnote grid}\\pard Above\\par\n"
                "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl A1\\cell B1\\cell\\row\n"
                "\\pard Below\\par\n\\page #{\\footnote next}\\pard Next\\par}";
    Compiled c = compile(rtf, Project{});
    ASSERT_TRUE(c.hlp);
    EXPECT_TRUE(c.diag.lines().empty()) << c.diag.lines().front();
    auto records = testing::walkTopic(c.files["|TOPIC"], false);
    // Header, the text above, the table row, the text below and the header of the next topic, in
    // this order.
    ASSERT_GE(records.size(), 5u);
    EXPECT_EQ(records[2].type, 0x23);
    // Both cells lie in one record, their texts set apart by NULs. These 10 bytes, NULs included,
    // are what the row adds to later offsets.
    EXPECT_EQ(records[2].linkData2, std::string("\0A1\0\0\0B1\0\0", 10));
    EXPECT_EQ(records[2].linkData1.substr(3, 2), testing::fromHex("02 01"));
    EXPECT_EQ(records[3].type, 0x20);
    EXPECT_NE(records[3].linkData2.find("Below"), std::string::npos);
    std::vector<Shown> shown = shownRecords(c.files["|TOPIC"]);
    // shown[4] is the header of the second topic. Its offset includes the row's text, so the
    // lookup matches only if the compiler counts tables as shownRecords does.
    EXPECT_EQ(testing::lookupLong(c.files["|CONTEXT"], contextHash("next")), shown[4].offset);
}

// Names that lead to one file on disk are one picture, however they are
// written; two files with the same bytes stay two.
TEST(HelpCompiler, OneBitmapFileIsStoredOnceUnderAnyName) {
    // This test needs real files: whether two names lead to one file can be told only on a disk,
    // and the reader used by compile() looks at nothing but the last part of a path.
    const std::string bmp = twoByTwoBitmap();
    topicraft::testing::TempDir dir;
    topicraft::testing::writeFileBytes(dir / "x.bmp", bmp);
    topicraft::testing::writeFileBytes(dir / "other.bmp", bmp);
    // The directory has to exist for 'art/../x.bmp' to be resolved as well as for the link made in
    // it.
    std::filesystem::create_directory(dir / "art");
    std::filesystem::create_symlink(dir / "x.bmp", dir / "art" / "linked.bmp");
    // The last case shows both sides at once: x.bmp and other.bmp have equal bytes but are two
    // files, while the second spelling of other.bmp adds nothing.
    struct Case {
        const char* names;
        std::size_t pictures;
    } cases[] = {
        {"\\{bmc x.bmp\\} \\{bmc ./x.bmp\\}", 1},
        {"\\{bmc ./x.bmp\\} \\{bml art/../x.bmp\\} \\{bmr x.bmp\\}", 1},
        {"\\{bmc x.bmp\\} \\{bmc art/linked.bmp\\}", 1},
        {"\\{bmc x.bmp\\} \\{bmc other.bmp\\} \\{bmc ./other.bmp\\}", 2},
    };
    for (const Case& c : cases) {
        Diagnostics diag;
        std::vector<HelpTopic> topics;
        RtfReader(diag, "T.RTF")
            .read(std::string("{\\rtf1 \\page #{\\footnote A}") + c.names + "\\par}", topics);
        Project p;
        // The relative bitmap names in the text are looked up from here.
        p.directory = dir.path();
        auto hlp = HelpCompiler(diag, [](const std::filesystem::path& path, std::string& out) {
                       return fileio::readRegularFile(path, kMaxSourceSize, out);
                   }).compile(p, std::move(topics));
        ASSERT_TRUE(hlp) << diag.lines().front();
        const auto files = testing::internalFiles(*hlp);
        std::size_t pictures = 0;
        // Pictures are numbered from 0 without gaps, so the first number that is missing is their
        // count.
        while (files.count("|bm" + std::to_string(pictures)))
            ++pictures;
        EXPECT_EQ(pictures, c.pictures) << c.names;
        // Every reference names a stored picture.
        EXPECT_TRUE(diag.lines().empty()) << diag.lines().front();
    }
}

} // namespace
} // namespace topicraft::hlp
