/*
 * Pins how IniFile reads and edits INI text, on strings and on disk. The static functions lookup,
 * withValue and withoutSection take the whole text and return a value or a new text, so they can
 * be tested without a file. The disk tests go through an IniFile bound to a path in a TempDir and
 * compare the raw bytes after a write. Reading and editing have to agree on which section and key
 * count, the first of a name compared without case; otherwise an edit would succeed and the next
 * read would not see it.
 */
#include "core/settings/inifile.h"
#include "tempdir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace topicraft::settings;
using topicraft::testing::readFileBytes;
using topicraft::testing::TempDir;
using topicraft::testing::writeFileBytes;

namespace {

// A file as people and other tools leave them: comments, a key before any
// section, odd spacing and case, a duplicate section and a duplicate key.
constexpr std::string_view kFixture = "; settings written by hand\r\n"
                                      "orphan=before any section\r\n"
                                      "\r\n"
                                      "[INIT]\r\n"
                                      "VersionName = 1.0  \r\n"
                                      "; the next key is there twice\r\n"
                                      "LastTxtExtension=*.TXT\r\n"
                                      "lasttxtextension=*.DOC\r\n"
                                      "\r\n"
                                      "[ Other ]\r\n"
                                      "Colour=\tblue\t\r\n"
                                      "NoEquals\r\n"
                                      "\r\n"
                                      "[init]\r\n"
                                      "Hidden=only in the second INIT\r\n";

} // namespace

// A key that is absent comes back as nullopt, not as empty text, so a caller can tell it from an
// empty value such as k="".
TEST(IniFileLookup, ProfileRules) {
    struct {
        std::string_view section, key;
        std::optional<std::string> value;
    } cases[] = {
        {"INIT", "VersionName", "1.0"},        // blanks around the value go
        {"init", "versionname", "1.0"},        // case-insensitive names
        {"INIT", "LastTxtExtension", "*.TXT"}, // first key wins
        {"Other", "colour", "blue"},           // blanks in the header, tabs in the value
        {"INIT", "Hidden", std::nullopt},      // only the first section counts
        {"", "orphan", std::nullopt},          // keys before a section belong to none
        {"INIT", "; the next key is there twice", std::nullopt}, // comments are no keys
        {"Other", "NoEquals", std::nullopt},
        {"Missing", "VersionName", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::lookup(kFixture, c.section, c.key), c.value)
            << c.section << "/" << c.key;
}

// The value is trimmed first and then loses one pair of quotes, if its first and last characters
// are the same kind of quote and are two separate characters. So ""x"" gives "x", and a lone quote
// is kept because it can't be both ends.
TEST(IniFileLookup, OneMatchingPairOfQuotesIsRemoved) {
    struct {
        std::string_view line, value;
    } cases[] = {
        {"k=\"Y\"", "Y"},
        {"k='Y'", "Y"},
        {"k = \" spaced \" ", " spaced "}, // blanks go first, those inside stay
        {"k=\"\"", ""},
        {"k=\"\"x\"\"", "\"x\""}, // only the outer pair
        {"k=\"", "\""},           // a lone quote stays
        {"k=\"Y", "\"Y"},
        {"k=Y'", "Y'"},
        {"k=\"Y'", "\"Y'"}, // mismatched
        {"k='a\"", "'a\""},
        {"k=a\"b\"", "a\"b\""}, // quotes that do not enclose the value
    };
    for (const auto& c : cases) {
        std::string text = "[A]\r\n" + std::string(c.line) + "\r\n";
        EXPECT_EQ(IniFile::lookup(text, "A", "k"), std::string(c.value)) << c.line;
    }
}

TEST(IniFileDisk, QuotedValuesReadWithoutQuotesAndTheirLinesStayAsWritten) {
    TempDir dir;
    const std::string text = "[RareUsageFlags]\r\nNoLimitOpenWins=\"Y\"\r\nLevel='12'\r\n";
    writeFileBytes(dir / "Q.INI", text);
    IniFile ini(dir / "Q.INI");
    EXPECT_EQ(ini.readString("RareUsageFlags", "NoLimitOpenWins"), "Y");
    EXPECT_EQ(ini.readInt("RareUsageFlags", "Level", 0), 12);
    ASSERT_TRUE(ini.writeString("RareUsageFlags", "Other", "1"));
    EXPECT_EQ(readFileBytes(ini.path()), text + "Other=1\r\n");
}

// Each case edits the untouched fixture, so the cases don't depend on one another. An existing
// line keeps everything up to the value, which is why Colour keeps its tab behind the equals sign,
// while blanks after the old value go.
TEST(IniFileEdit, ChangesOnlyTheKeysLine) {
    std::string s(kFixture);
    struct {
        const char* what;
        std::string_view section, key;
        std::optional<std::string_view> value;
        std::string_view from, to; // the one change expected in the fixture
    } cases[] = {
        {"replace keeps the key's spelling and spacing", "init", "VERSIONNAME", "2.5",
         "VersionName = 1.0  \r\n", "VersionName = 2.5\r\n"},
        {"replace the first of two", "INIT", "LastTxtExtension", "*.HTM",
         "LastTxtExtension=*.TXT\r\n", "LastTxtExtension=*.HTM\r\n"},
        {"add after the section's last key", "INIT", "ZestMenuFile", "menu.qxn",
         "lasttxtextension=*.DOC\r\n", "lasttxtextension=*.DOC\r\nZestMenuFile=menu.qxn\r\n"},
        {"delete", "INIT", "VersionName", std::nullopt, "VersionName = 1.0  \r\n", ""},
        {"empty value is not delete", "Other", "Colour", "", "Colour=\tblue\t\r\n",
         "Colour=\t\r\n"},
    };
    for (const auto& c : cases) {
        std::string expected = s;
        // The expected text is the fixture with one piece swapped, so a change to a comment, the
        // orphan key or the second INIT section fails the comparison.
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(IniFile::withValue(s, c.section, c.key, c.value), expected) << c.what;
    }
}

// The line end is taken from the text, with CRLF for an empty one. A blank line separates the new
// header from what precedes it unless there is one already, and a missing final line end is
// supplied first.
TEST(IniFileEdit, AddsSectionAtTheEndInTheFilesLineEnds) {
    struct {
        std::string_view text, expected;
    } cases[] = {
        {"", "[RareUsageFlags]\r\nTryFix2=Y\r\n"},
        {"[A]\r\nk=1\r\n", "[A]\r\nk=1\r\n\r\n[RareUsageFlags]\r\nTryFix2=Y\r\n"},
        {"[A]\nk=1\n\n", "[A]\nk=1\n\n[RareUsageFlags]\nTryFix2=Y\n"},
        {"[A]\nk=1", "[A]\nk=1\n\n[RareUsageFlags]\nTryFix2=Y\n"}, // no final line end
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::withValue(c.text, "RareUsageFlags", "TryFix2", "Y"), c.expected)
            << c.text;
    // A key added after a last line without line end.
    EXPECT_EQ(IniFile::withValue("[A]\nk=1", "a", "j", "2"), "[A]\nk=1\nj=2\n");
    // With no key in the section the new line goes directly under the header, ahead of the
    // comment.
    EXPECT_EQ(IniFile::withValue("[A]\r\n; note\r\n", "A", "j", "2"), "[A]\r\nj=2\r\n; note\r\n");
    // Deleting what is not there changes nothing.
    EXPECT_EQ(IniFile::withValue(kFixture, "Nowhere", "k", std::nullopt), std::string(kFixture));
}

// A section reaches from its header to the next header or the end, so its comments and trailing
// blank line go with it. Lookup stops at the first section of a name, but the removal takes later
// copies as well: one left behind would become the first, and its x=2 would start to be read.
TEST(IniFileEdit, DeletingASectionRemovesEveryCopyAndNothingElse) {
    std::string_view text = "[Preferences]\r\nold=1\r\n\r\n"
                            "[INIT]\r\nk=v\r\n\r\n"
                            "[PREFERENCES]\r\n; stale\r\nx=2\r\n";
    EXPECT_EQ(IniFile::withoutSection(text, "preferences"), "[INIT]\r\nk=v\r\n\r\n");
    EXPECT_EQ(IniFile::withoutSection(kFixture, "Absent"), kFixture);
}

// Lookup takes the first copy of a key, so removing that one alone would bring the next to light:
// in the first case k would read 3 instead of being gone. Copies are matched without case and
// taken from the first section of the name, the one that is read.
TEST(IniFileEdit, DeletedKeyNoLongerReadsBack) {
    struct {
        const char* what;
        std::string_view text, expected;
    } cases[] = {
        {"a second copy in the section", "[A]\r\nk=1\r\nj=2\r\nK=3\r\n", "[A]\r\nj=2\r\n"},
        {"three copies, the last at the end without line end", "[A]\nk=1\nk=2\n; c\nk=3",
         "[A]\n; c\n"},
        {"copies in a later section of the name are never read",
         "[A]\nk=1\nk=2\n[B]\nk=b\n[a]\nk=9\n", "[A]\n[B]\nk=b\n[a]\nk=9\n"},
    };
    for (const auto& c : cases) {
        std::optional<std::string> edited = IniFile::withValue(c.text, "A", "k", std::nullopt);
        ASSERT_TRUE(edited.has_value()) << c.what;
        EXPECT_EQ(*edited, c.expected) << c.what;
        EXPECT_EQ(IniFile::lookup(*edited, "A", "k"), std::nullopt) << c.what;
        EXPECT_EQ(IniFile::lookup(*edited, "B", "k"), IniFile::lookup(c.text, "B", "k")) << c.what;
    }

    TempDir dir;
    writeFileBytes(dir / "D.INI", std::string(kFixture));
    IniFile ini(dir / "D.INI");
    // The fixture has this key twice in different case; a leftover second line would make the read
    // below give *.DOC.
    ASSERT_TRUE(ini.deleteKey("INIT", "LastTxtExtension"));
    EXPECT_FALSE(ini.hasKey("INIT", "LastTxtExtension"));
    EXPECT_EQ(ini.readString("INIT", "LastTxtExtension", "gone"), "gone");
}

// These are texts that a later read would take apart: a line break in a value begins a new line or
// even a section, ] ends the header early, = ends the key, a leading [ or ; makes the line a
// header or comment, and outer blanks are trimmed on reading. The answer is nullopt, so the caller
// gets no text to save.
TEST(IniFileEdit, RefusesWhatWouldNotReadBack) {
    struct {
        std::string_view section, key, value;
    } cases[] = {
        {"A", "k", "two\r\nlines"}, {"A", "k", "x\n[OPTIONS]"}, {"A]", "k", "v"},
        {"A\n", "k", "v"},          {"A", "k=j", "v"},          {"A", "[k]", "v"},
        {"A", ";k", "v"},           {" A", "k", "v"},           {"A", "k ", "v"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(IniFile::withValue("", c.section, c.key, c.value).has_value())
            << c.section << "/" << c.key << "/" << c.value;
}

TEST(IniFileDisk, MissingFileGivesDefaultsAndWriteCreatesIt) {
    TempDir dir;
    IniFile ini(dir / "NEW.INI");
    EXPECT_EQ(ini.readString("INIT", "VersionName", "NONE"), "NONE");
    EXPECT_EQ(ini.readInt("DEBUG", "ForceShortNames", 7), 7);
    EXPECT_TRUE(ini.deleteKey("INIT", "VersionName"));
    EXPECT_FALSE(std::filesystem::exists(ini.path())); // nothing to delete, nothing made

    ASSERT_TRUE(ini.writeString("INIT", "VersionName", "2.0"));
    ASSERT_TRUE(ini.writeString("INIT", "LastTxtExtension", "*.TXT"));
    EXPECT_EQ(readFileBytes(ini.path()), "[INIT]\r\nVersionName=2.0\r\nLastTxtExtension=*.TXT\r\n");
    EXPECT_EQ(ini.readString("init", "versionname"), "2.0");
    EXPECT_TRUE(ini.hasKey("INIT", "LastTxtExtension"));
    ASSERT_TRUE(ini.deleteSection("INIT"));
    EXPECT_EQ(readFileBytes(ini.path()), "");
}

// The write goes through the link to the project it names. If the link itself were replaced by a
// new file, the project would keep its old ERRORLOG and the link would become a separate copy.
TEST(IniFileDisk, WritesIntoAProjectFileWithoutDisturbingIt) {
    TempDir dir;
    const std::string project = "; help project\r\n"
                                "[OPTIONS]\r\n"
                                "TITLE=Sample Help\r\n"
                                "ERRORLOG=C:\\OLD.ERR\r\n"
                                "\r\n"
                                "[FILES]\r\n"
                                "SAMPLE.RTF\r\n"
                                "[CONFIG]\r\n"
                                "BrowseButtons()\r\n";
    auto path = dir / "SAMPLE.HPJ";
    writeFileBytes(path, project);
    ::chmod(path.c_str(), 0640);
    std::filesystem::create_symlink(path, dir / "LINK.HPJ");

    IniFile ini(dir / "LINK.HPJ");
    ASSERT_TRUE(ini.writeString("OPTIONS", "ERRORLOG", "C:\\WORK\\SAMPLE.ERR"));
    std::string expected = project;
    expected.replace(expected.find("C:\\OLD.ERR"), 10, "C:\\WORK\\SAMPLE.ERR");
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINK.HPJ")); // still a link to the project
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(IniFileDisk, ReadOnlyFileIsRefusedAndKept) {
    TempDir dir;
    auto path = dir / "RO.INI";
    writeFileBytes(path, "[A]\nk=1\n");
    ::chmod(path.c_str(), 0444);
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("A", "k", "2"));
    EXPECT_FALSE(ini.deleteSection("A"));
    EXPECT_EQ(readFileBytes(path), "[A]\nk=1\n");
    // The directories above the file are not made by a write; they have to exist.
    EXPECT_FALSE(IniFile(dir / "no" / "such" / "dir.ini").writeString("A", "k", "1"));
}

// The default 5 stands in for a missing key (G) and an empty value (E). A value with text but no
// leading number gives 0 (D), digits stop at the first other character (7x gives 7), and
// 99999999999 is held at the largest 32-bit int.
TEST(IniFileDisk, ReadIntTakesTheLeadingNumber) {
    TempDir dir;
    writeFileBytes(dir / "D.INI", "[DEBUG]\nA=1\nB= -12 \nC=7x\nD=x7\nE=\nF=99999999999\n");
    IniFile ini(dir / "D.INI");
    struct {
        std::string_view key;
        int value;
    } cases[] = {{"A", 1}, {"B", -12}, {"C", 7}, {"D", 0}, {"E", 5}, {"F", 2147483647}, {"G", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.readInt("DEBUG", c.key, 5), c.value) << c.key;
}
