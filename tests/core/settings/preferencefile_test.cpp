/*
 * Pins the binary preference file byte by byte, together with the search record and font
 * description kept in it. PreferenceFile::write turns a Preferences into one string, a fixed
 * header followed by the desktop and recent-file entries, and read turns such a string back. The
 * tests either write sample() and look at chosen offsets, or patch a Bytes buffer and look at what
 * read makes of it. Damaged input is not an error: read falls back to defaults or to the entries
 * that are whole, and reports the version it accepted, or 0.
 */
#include "core/editing/searchrecord.h"
#include "core/settings/preferencefile.h"
#include "core/settings/programsettings.h"
#include "tempdir.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace topicraft::settings;
using topicraft::testing::readFileBytes;
using topicraft::testing::TempDir;
using topicraft::testing::writeFileBytes;

namespace {

// File offsets of the block's parts, written out here rather than taken from
// the code so that the tests pin the stored layout.
constexpr std::size_t kBlock = 2;
// The 950-byte block behind the version word begins with the general options (312 bytes), the new
// folder header (88) and the search record (520), then come two counts, the active entry and the
// frame. Its end gives kLists: 2 + 950 = 952. The lists follow, with 106 bytes per desktop entry
// and 381 per recent file.
constexpr std::size_t kGeneral = kBlock;
constexpr std::size_t kPrefix = kBlock + 312;
constexpr std::size_t kSearch = kBlock + 400;
constexpr std::size_t kDesktopCount = kBlock + 920;
constexpr std::size_t kRecentCount = kBlock + 922;
constexpr std::size_t kActive = kBlock + 924;
constexpr std::size_t kFrame = kBlock + 926;
constexpr std::size_t kLists = 952;

// A hand-built preference file.
struct Bytes {
    std::string b;
    explicit Bytes(std::size_t size, std::uint16_t version) : b(size, '\0') { word(0, version); }
    // Low byte first, whatever the host's own order: 5050 is 0x13BA and is stored as BA 13.
    Bytes& word(std::size_t at, std::uint16_t v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
        return *this;
    }
    // The float's bits go in as two words, low word first, so 1.5f (0x3FC00000) becomes 00 00 C0
    // 3F.
    Bytes& real(std::size_t at, float f) {
        auto bits = std::bit_cast<std::uint32_t>(f);
        return word(at, bits & 0xFFFF).word(at + 2, bits >> 16);
    }
    // No terminator is added; the texts rely on the zeros the buffer was made with. The position
    // plus the length must stay inside the buffer, or replace would lengthen it.
    Bytes& text(std::size_t at, std::string_view s) {
        b.replace(at, s.size(), s);
        return *this;
    }
    Bytes& fill(std::size_t at, std::size_t n, char c) {
        b.replace(at, n, n, c);
        return *this;
    }
};

// Sets values across the whole structure, such as a tab size of 4 where the default is 8, so that
// a field lost by write or read shows when the result is compared with the original.
Preferences sample() {
    Preferences p;
    GeneralOptions& g = p.general;
    g.editorFont.faceName = "Arial";
    g.editorFont.height = -16;
    g.editorFont.italic = 1;
    g.editorFontPointSize = 12;
    g.editorTabSize = 4;
    g.restoreDesktop = true;
    g.noConfirmMove = true;
    g.noPathInTitles = true;
    g.toolBarHidden = true;
    g.longDateFormat = true;
    g.printing.leftMargin = 0.5f;
    g.printing.linesBeforeTitle = 7;
    g.printing.titleCentered = true;
    g.printing.noTableOfContents = true;
    g.textImport = {"#TOPIC", true, false};
    g.textExport.delimiterLine = "====";
    g.textExport.breakColumn = "120";
    g.textExport.dashesAfterName = true;
    p.newFolderHeader[10] = 0x55;
    std::copy_n("needle", 6, p.searchRecord.begin());
    p.searchRecord[255] = 1;
    p.frameRect = {10, 20, 800, 600};
    p.frameMaximized = false;
    DesktopEntry folder;
    folder.path = "/home/ann/help/SAMPLHLP.QXN";
    folder.rect = {0, 0, 640, 400};
    DesktopEntry text;
    text.path = "/home/ann/readme.txt";
    text.showState = DesktopEntry::Minimized;
    text.iconX = 3;
    text.iconY = 400;
    p.desktop = {folder, text};
    p.activeDesktopEntry = 1;
    p.recentFiles = {{"/a/ONE.QXN", "ONE.QXN", "/a/One Long Name.qxn"},
                     {"/b/TWO.TXT", "TWO.TXT", ""},
                     {"/c/3.QXN", "3.QXN", "/c/3.QXN"}};
    return p;
}

// char may be signed, so without the casts a byte such as BA would extend to a negative int and
// spoil the high half.
std::uint16_t wordAt(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}

} // namespace

TEST(PreferenceFile, WritesVersion5050AndReadsItBack) {
    const Preferences p = sample();
    const std::string bytes = PreferenceFile::write(p);
    ASSERT_EQ(bytes.size(), kLists + 2 * 106 + 3 * 381);
    EXPECT_EQ(wordAt(bytes, 0), 5050);
    EXPECT_EQ(wordAt(bytes, kGeneral + 52), 4); // tab size
    EXPECT_EQ(bytes.substr(kGeneral + 18, 6), std::string("Arial\0", 6));
    EXPECT_EQ(static_cast<unsigned char>(bytes[kPrefix + 10]), 0x55);
    EXPECT_EQ(bytes.substr(kSearch, 6), "needle");
    EXPECT_EQ(wordAt(bytes, kDesktopCount), 2);
    EXPECT_EQ(wordAt(bytes, kRecentCount), 3);
    EXPECT_EQ(wordAt(bytes, kActive), 1);
    EXPECT_EQ(wordAt(bytes, kFrame + 4), 800);
    EXPECT_EQ(bytes.substr(kLists, 27), "/home/ann/help/SAMPLHLP.QXN");
    // A recent file is an 80-byte path, a 41-byte label and a 260-byte second path, which puts the
    // label at 80 and the second path at 121.
    const std::size_t recent = kLists + 2 * 106;
    EXPECT_EQ(bytes.substr(recent + 80, 7), "ONE.QXN");
    EXPECT_EQ(bytes.substr(recent + 121, 20), "/a/One Long Name.qxn");

    int version = 0;
    EXPECT_EQ(PreferenceFile::read(bytes, &version), p);
    EXPECT_EQ(version, 5050);
}

// read has to carry the bytes it has no name for, and write has to put them back, along with the
// raw value behind a decoded one: the flag 5 reads as true yet must be written as 5, not 1, and zz
// stays behind the NUL of ab.
TEST(PreferenceFile, BytesNoFieldNamesSurviveARoundTrip) {
    Bytes file{0, 0};
    file.b = PreferenceFile::write(sample());
    file.fill(kGeneral + 184, 128, '\x5A')              // reserved end of the general record
        .fill(kGeneral + 61, 1, '\x01')                 // reserved byte after the option byte
        .fill(kGeneral + 110, 16, '\x33')               // reserved end of the printing options
        .word(kGeneral + 54, 5)                         // a flag stored as 5 is on
        .text(kGeneral + 126, std::string("ab\0zz", 5)) // bytes after a text's end
        .fill(kBlock + 936, 14, '\x77')                 // reserved end of the block
        .fill(kLists + 94, 12, '\x11');                 // reserved end of a desktop entry
    file.b[kGeneral + 60] = static_cast<char>(file.b[kGeneral + 60] | 0x81); // unnamed option bits
    const Preferences p = PreferenceFile::read(file.b);
    EXPECT_TRUE(p.general.restoreDesktop);
    EXPECT_EQ(p.general.textImport.delimiterLine, "ab");
    EXPECT_TRUE(p.general.noPathInTitles);
    EXPECT_EQ(PreferenceFile::write(p), file.b);
}

TEST(PreferenceFile, Version5049HasRecentFilesWithoutSecondPath) {
    // Recent files in 5049 end after the label, 80 + 41 = 121 bytes instead of 381, so the size is
    // 952 + 106 + 242 = 1300. Stepping by 381 would miss the second one.
    Bytes file(kLists + 106 + 2 * 121, 5049);
    file.word(kGeneral + 52, 6)
        .text(kSearch, "find me")
        .word(kDesktopCount, 1)
        .word(kRecentCount, 2)
        .word(kActive, 0)
        .word(kFrame, 5)
        .word(kFrame + 4, 700)
        .text(kLists, "/docs/A.QXN")
        .word(kLists + 80, DesktopEntry::Maximized)
        .text(kLists + 106, "/docs/B.QXN")
        .text(kLists + 106 + 80, "B.QXN")
        .text(kLists + 106 + 121, "/docs/C.TXT")
        .text(kLists + 106 + 121 + 80, "C.TXT");
    int version = 0;
    const Preferences p = PreferenceFile::read(file.b, &version);
    EXPECT_EQ(version, 5049);
    EXPECT_EQ(p.general.editorTabSize, 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.searchRecord.data())), "find me");
    ASSERT_EQ(p.desktop.size(), 1u);
    EXPECT_EQ(p.desktop[0].path, "/docs/A.QXN");
    EXPECT_EQ(p.desktop[0].showState, DesktopEntry::Maximized);
    EXPECT_EQ(p.activeDesktopEntry, 0);
    EXPECT_EQ(p.frameRect, (topicraft::Rect16{5, 0, 700, 0}));
    const std::vector<RecentFile> expected = {{"/docs/B.QXN", "B.QXN", ""},
                                              {"/docs/C.TXT", "C.TXT", ""}};
    EXPECT_EQ(p.recentFiles, expected);
    // Converted on the next write.
    const std::string rewritten = PreferenceFile::write(p);
    EXPECT_EQ(wordAt(rewritten, 0), 5050);
    EXPECT_EQ(PreferenceFile::read(rewritten), p);
}

// Just the first 400 bytes of these blocks, options and folder header, are read as in the later
// layout. The EE filler makes reading beyond them visible: the counts would come out as 0xEEEE. At
// 2 + 830 + 400 = 1232 bytes the file is longer than the newer 952-byte header, so the version and
// not the length has to choose the layout.
TEST(PreferenceFile, Versions5047And5048KeepTheirOptionsOnly) {
    for (auto [version, block] : {std::pair{5047, 830}, std::pair{5048, 832}}) {
        Bytes file(2 + block + 400, static_cast<std::uint16_t>(version));
        file.fill(kSearch, block - 400, '\xEE') // layout unknown past the header prefix
            .fill(2 + block, 400, '\xEE')       // whatever followed the block
            .text(kGeneral + 18, "Arial")
            .word(kGeneral + 52, 12)
            .real(kGeneral + 70, 1.5f)
            .word(kGeneral + 70 + 30, 3)
            .text(kGeneral + 126, "----")
            .fill(kPrefix, 88, '\x42');
        int read = 0;
        const Preferences p = PreferenceFile::read(file.b, &read);
        EXPECT_EQ(read, version);
        EXPECT_EQ(p.general.editorFont.faceName, "Arial");
        EXPECT_EQ(p.general.editorTabSize, 12);
        EXPECT_EQ(p.general.printing.leftMargin, 1.5f);
        EXPECT_EQ(p.general.printing.spacingLines, 3);
        EXPECT_EQ(p.general.textImport.delimiterLine, "----");
        EXPECT_EQ(p.newFolderHeader[0], 0x42);
        EXPECT_EQ(p.newFolderHeader[87], 0x42);
        const Preferences d;
        EXPECT_EQ(p.searchRecord, d.searchRecord);
        EXPECT_FALSE(p.frameRect.recorded());
        EXPECT_TRUE(p.desktop.empty());
        EXPECT_TRUE(p.recentFiles.empty());
    }
}

// An unknown version or a missing byte in the fixed part discards the whole file, even if the
// options in it could be read. The fixed part ends at 952 bytes for 5050, 834 for 5048 and 832 for
// 5047, and those cases stop one byte short. A lone BA is half a version word.
TEST(PreferenceFile, OtherVersionsAndShortFilesGiveTheDefaults) {
    auto full = [](std::uint16_t v) { return Bytes(kLists + 381, v).word(kRecentCount, 1).b; };
    const std::string cases[] = {
        "",
        std::string("\xBA", 1),
        full(0),
        full(5046),
        full(5051),
        full(9049),
        full(5050).substr(0, kLists - 1),
        full(5049).substr(0, 2),
        full(5048).substr(0, 2 + 832 - 1),
        full(5047).substr(0, 2 + 830 - 1),
    };
    const Preferences defaults;
    for (const std::string& bytes : cases) {
        int version = -1;
        EXPECT_EQ(PreferenceFile::read(bytes, &version), defaults) << bytes.size();
        EXPECT_EQ(version, 0) << bytes.size();
    }
    // The built-in defaults themselves.
    EXPECT_EQ(defaults.general.editorTabSize, 8);
    EXPECT_EQ(defaults.general.editorFont.faceName, "Courier New");
    EXPECT_TRUE(defaults.general.printing.titleBold);
    EXPECT_EQ(defaults.newFolderHeader[0], 1);  // word wrap for new topics
    EXPECT_EQ(defaults.newFolderHeader[56], 8); // tab size
}

TEST(PreferenceFile, DamagedListsGiveTheEntriesThatArePresent) {
    // Gives the start of recent file i behind the desktop entries. With i as a count it is also
    // the length of a file holding that many: recentAt(0, 3) is 952 + 1143 = 2095.
    auto recentAt = [](std::size_t desktops, std::size_t i) {
        return kLists + desktops * 106 + i * 381;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t desktops, recents;
        std::uint16_t active;
    };
    std::vector<Case> cases;
    {
        // Two whole entries and 50 spare bytes. The recent files would start behind 1000 desktop
        // entries, past the end, so none are read although their count is 1.
        Bytes f(kLists + 2 * 106 + 50, 5050);
        f.word(kDesktopCount, 1000).word(kRecentCount, 1).word(kActive, 1);
        cases.push_back({"desktop count too large: no recent files", f.b, 2, 0, 1});
    }
    {
        // Three recent files fit, so 500 is cut to 3. Active entry 0 becomes none because there
        // are no desktop entries.
        Bytes f(recentAt(0, 3), 5050);
        f.word(kRecentCount, 500).word(kActive, 0);
        cases.push_back({"recent count too large", f.b, 0, 3, Preferences::kNoActiveEntry});
    }
    {
        Bytes f(recentAt(0, 30), 5050);
        f.word(kRecentCount, 30);
        cases.push_back({"more than 25 recent files", f.b, 0, 25, Preferences::kNoActiveEntry});
    }
    {
        // 200 bytes are less than the 381 of a third entry, which is dropped whole rather than
        // read in part. Index 5 has no entry among 2.
        Bytes f(recentAt(2, 2) + 200, 5050);
        f.word(kDesktopCount, 2).word(kRecentCount, 3).word(kActive, 5);
        cases.push_back(
            {"last entry cut, active out of range", f.b, 2, 2, Preferences::kNoActiveEntry});
    }
    for (const Case& c : cases) {
        int version = 0;
        const Preferences p = PreferenceFile::read(c.bytes, &version);
        EXPECT_EQ(version, 5050) << c.what;
        EXPECT_EQ(p.desktop.size(), c.desktops) << c.what;
        EXPECT_EQ(p.recentFiles.size(), c.recents) << c.what;
        EXPECT_EQ(p.activeDesktopEntry, c.active) << c.what;
    }

    // Texts without their terminator are cut to what the field can hold.
    Bytes f(recentAt(1, 1), 5050);
    // Without a NUL, read has to stop one byte before the field's end: 79 of 80, 40 of 41 and 259
    // of 260. Texts of these lengths still fit when written, so the round trip below loses
    // nothing.
    f.word(kDesktopCount, 1)
        .word(kRecentCount, 1)
        .fill(kLists, 106, 'D')
        .fill(recentAt(1, 0), 381, 'R');
    const Preferences p = PreferenceFile::read(f.b);
    ASSERT_EQ(p.desktop.size(), 1u);
    EXPECT_EQ(p.desktop[0].path, std::string(79, 'D'));
    ASSERT_EQ(p.recentFiles.size(), 1u);
    EXPECT_EQ(p.recentFiles[0],
              (RecentFile{std::string(79, 'R'), std::string(40, 'R'), std::string(259, 'R')}));
    EXPECT_EQ(PreferenceFile::read(PreferenceFile::write(p)), p);
}

// Each setting is checked on its own, so a bad one is replaced without discarding its neighbours.
// NaN needs a check that accepts what lies inside the range; one that rejects what is below or
// above it would let NaN pass, since those comparisons are false.
TEST(PreferenceFile, OptionValuesOutOfRangeFallBackToTheirDefaults) {
    Bytes f(kLists, 5050);
    f.b = PreferenceFile::write(sample()).substr(0, kLists);
    f.word(kDesktopCount, 0).word(kRecentCount, 0).word(kActive, 0xFFFF);
    f.word(kGeneral + 52, 99)               // tab size
        .real(kGeneral + 70, std::nanf("")) // left margin
        .real(kGeneral + 74, 2.5f)          // right margin
        .real(kGeneral + 78, -0.25f)        // top margin
        .word(kGeneral + 70 + 24, 8)        // lines before title
        .word(kGeneral + 70 + 30, 0);       // spacing lines
    const Preferences p = PreferenceFile::read(f.b);
    const PrintOptions d;
    EXPECT_EQ(p.general.editorTabSize, 8);
    EXPECT_EQ(p.general.printing.leftMargin, d.leftMargin);
    EXPECT_EQ(p.general.printing.rightMargin, d.rightMargin);
    EXPECT_EQ(p.general.printing.topMargin, d.topMargin);
    EXPECT_EQ(p.general.printing.linesBeforeTitle, d.linesBeforeTitle);
    EXPECT_EQ(p.general.printing.spacingLines, d.spacingLines);
    EXPECT_TRUE(p.general.printing.noTableOfContents); // the valid ones stay
    EXPECT_EQ(p.general.editorFont.faceName, "Arial");
    EXPECT_EQ(PreferenceFile::read(PreferenceFile::write(p)), p);
}

// A path field of 80 bytes holds 79 and the NUL. A shortened path would name another file, so the
// entry goes, and the active index has to follow: entry 2 becomes 1 when entry 1 is left out, and
// none when entry 1 was itself the active one.
TEST(PreferenceFile, PathsThatDoNotFitAreLeftOutNotCut) {
    Preferences p;
    DesktopEntry ok1, tooLong, ok2;
    ok1.path = "/one.qxn";
    tooLong.path = "/" + std::string(79, 'x'); // 80 bytes
    ok2.path = "/two.txt";
    p.desktop = {ok1, tooLong, ok2};
    p.activeDesktopEntry = 2;
    for (int i = 0; i < 27; ++i)
        p.recentFiles.push_back({"/f" + std::to_string(i), std::string(50, 'L'), ""});
    // One byte too many for the 260-byte field with its NUL, so f1 is left out. Of 27 files 26
    // remain, and the limit of 25 keeps f0 and f2 to f25. Cutting to 25 before the filter would
    // leave 24.
    p.recentFiles[1].secondPath = std::string(260, 's');

    Preferences back = PreferenceFile::read(PreferenceFile::write(p));
    ASSERT_EQ(back.desktop.size(), 2u);
    EXPECT_EQ(back.desktop[1].path, "/two.txt");
    EXPECT_EQ(back.activeDesktopEntry, 1); // still the same document
    ASSERT_EQ(back.recentFiles.size(), 25u);
    EXPECT_EQ(back.recentFiles[1].path, "/f2");
    EXPECT_EQ(back.recentFiles[0].label, std::string(40, 'L')); // a label is shortened

    p.activeDesktopEntry = 1;
    EXPECT_EQ(PreferenceFile::read(PreferenceFile::write(p)).activeDesktopEntry,
              Preferences::kNoActiveEntry);
}

// The directory isn't made here, so it has to come from ProgramSettings. A file that isn't there
// gives the defaults and version 0, as an unusable one does.
TEST(PreferenceFile, LoadAndSaveInTheConfigurationDirectory) {
    TempDir base;
    const auto dir = base / "config";
    ProgramSettings settings(dir);
    int version = -1;
    EXPECT_EQ(settings.loadPreferences(&version), Preferences());
    EXPECT_EQ(version, 0);

    ASSERT_TRUE(settings.savePreferences(sample()));
    EXPECT_EQ(settings.preferencePath(), dir / "TOPICRFT.PRF");
    EXPECT_EQ(settings.loadPreferences(&version), sample());
    EXPECT_EQ(version, 5050);

    const std::string before = readFileBytes(settings.preferencePath());
    ::chmod(settings.preferencePath().c_str(), 0444);
    EXPECT_FALSE(settings.savePreferences(Preferences()));
    EXPECT_EQ(readFileBytes(settings.preferencePath()), before);
}

namespace {

using topicraft::editing::SearchRecord;

SearchRecord searchIn(const Preferences& p) {
    return SearchRecord::fromBytes(p.searchRecord.data());
}

TEST(PreferenceFileSearchRecord, AFullRecordWithTextsAsLongAsTheFieldsHoldComesBack) {
    SearchRecord r;
    r.searchText = std::string(253, 'a') + "\xE9"; // 254 ANSI bytes and the NUL fill 255
    r.replaceText = std::string(254, 'b');
    r.caseSensitive = r.continueFromCurrentTopic = r.alsoContents = true;
    r.allOccurrences = r.promptOnReplace = r.replaceMode = true;
    Preferences p;
    r.toBytes(p.searchRecord.data());
    const std::string file = PreferenceFile::write(p);
    EXPECT_EQ(file.substr(kSearch, 254), r.searchText);
    EXPECT_EQ(file[kSearch + 254], '\0');
    // 3 is bit 0 for caseSensitive and bit 1 for continueFromCurrentTopic; the four other flags
    // have a word each.
    EXPECT_EQ(wordAt(file, kSearch + 255), 3);
    EXPECT_EQ(file.substr(kSearch + 259, 254), r.replaceText);
    for (std::size_t flag : {257u, 514u, 516u, 518u})
        EXPECT_EQ(wordAt(file, kSearch + flag), 1) << flag;

    const SearchRecord back = searchIn(PreferenceFile::read(file));
    EXPECT_EQ(back.searchText, r.searchText);
    EXPECT_EQ(back.replaceText, r.replaceText);
    EXPECT_TRUE(back.caseSensitive && back.continueFromCurrentTopic && back.alsoContents &&
                back.allOccurrences && back.promptOnReplace && back.replaceMode);
}

TEST(PreferenceFileSearchRecord, TextsWithoutTheirNulStopAtTheirFieldAndWriteBackAsRead) {
    Bytes file(PreferenceFile::kHeaderSize, PreferenceFile::kVersion);
    // Neither text has a NUL, so 254 of its 255 bytes are shown, and the last one must still
    // survive the write. In 0x8001 bit 0 is the case flag, while bit 15 belongs to no field of the
    // record but must be kept.
    file.fill(kSearch, 255, 'x').word(kSearch + 255, 0x8001).fill(kSearch + 259, 255, 'y');
    file.word(kSearch + 257, 7); // an odd "on"
    const Preferences p = PreferenceFile::read(file.b);
    const SearchRecord r = searchIn(p);
    EXPECT_EQ(r.searchText, std::string(254, 'x'));
    EXPECT_EQ(r.replaceText, std::string(254, 'y'));
    EXPECT_TRUE(r.caseSensitive && r.alsoContents);
    EXPECT_FALSE(r.continueFromCurrentTopic || r.allOccurrences);

    // Taken into the program and given back unchanged: the same bytes.
    Preferences again = p;
    // toBytes writes over a copy of the record as read, so bytes it leaves alone count as kept
    // too.
    r.toBytes(again.searchRecord.data());
    EXPECT_EQ(PreferenceFile::write(again).substr(kSearch, 520), file.b.substr(kSearch, 520));
}

} // namespace

// The bounds belong to the range: 1000, 3600 and -3600 pass while 1001, 3601 and -3601 fail. One
// value out of range is enough to refuse, whatever the others are.
TEST(LogFont, OnlyDescriptionsNoFontCanHaveAreRefused) {
    const struct {
        std::int16_t weight, escapement, orientation;
        bool creatable;
    } cases[] = {
        {0, 0, 0, true},   {400, 0, 0, true},     {1000, 3600, -3600, true}, {1001, 0, 0, false},
        {-1, 0, 0, false}, {400, 3601, 0, false}, {400, 0, -3601, false},    {30000, 0, 0, false},
    };
    for (const auto& c : cases) {
        LogFont f;
        f.faceName = "No Such Face Anywhere"; // a missing face is not a fault
        f.weight = c.weight;
        f.escapement = c.escapement;
        f.orientation = c.orientation;
        EXPECT_EQ(f.creatable(), c.creatable)
            << c.weight << " " << c.escapement << " " << c.orientation;
    }
}
