/*
 * Gives project text to ProjectReader and checks the Project it returns together with the lines
 * collected in Diagnostics. The text is passed in memory; the path beside it supplies the name for
 * messages and the directory for relative file names. Map includes are the files that get opened,
 * so the tests create them in a temporary directory. The cases run from a complete project through
 * odd option values, reported problems and limits on includes to the two character sets a project
 * can be written in.
 */
#include "core/base/oemtext.h"
#include "core/helpgen/analysis/helptopictable.h"
#include "core/helpgen/project/incfile.h"
#include "core/hlp/projectreader.h"
#include "tempdir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::hlp {
namespace {

using topicraft::testing::TempDir;
using topicraft::testing::writeFileBytes;

// The DOS form the help build writes: drive Z: is the native root.
std::string dos(const std::filesystem::path& p) {
    // An absolute path such as /tmp/A.INC becomes Z:\tmp\A.INC. A relative one would give a drive
    // letter without a root.
    std::string s = "Z:" + p.string();
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

TEST(ProjectReader, ReadsTheSectionsTheHelpBuildWrites) {
    TempDir dir;
    writeFileBytes(dir / "FOLDER.INC", "/* Context ids of FOLDER\n   (generated) */\n\n"
                                       "/* Contents */\n#define\tCONTENTS\t1\n\n"
                                       "/* Second topic */\n#define\tSECOND\t0x20\n\n");
    // Absolute DOS paths are expected back in native form, while DATA.BIN and ART\LOGO.BMP are
    // relative and belong under the project's directory. OLDKEYPHRASE and OPTCDROM have no check
    // of their own, but they must not cause a finding.
    const std::string hpj =
        "[OPTIONS]\r\nTITLE=My Help\r\nCOPYRIGHT=\xb8 1995 Us\r\n"
        "CITATION=Help created with Topicraft Pro\r\nCOMPRESS=1\r\nOLDKEYPHRASE=NO\r\n"
        "OPTCDROM=YES\r\nCONTENTS=CONTENTS\r\nERRORLOG=" +
        dos(dir / "FOLDER.HPO") + "\r\n\r\n\r\n[FILES]\r\n" + dos(dir / "FOLDER.RTF") +
        "\r\n\r\n\r\n[MAP]\r\n#include <" + dos(dir / "FOLDER.INC") +
        ">\r\nEXTRA 7\r\n\r\n\r\n[WINDOWS]\r\n"
        "small=\"Small one\",(512,0,500,400),0,(255,255,192),(192,192,192),1\r\n"
        "big=\"Big\",,1,,,f2\r\nmain=,,0,,\r\n\r\n\r\n[CONFIG]\r\nBrowseButtons()\r\n"
        "CreateButton(\"b\",\"&Go\",\"JumpId(`x.hlp',`a')\")\r\n\r\n[BAGGAGE]\r\nDATA.BIN\r\n"
        "[ALIAS]\r\nOLD = NEW\r\n[BITMAPS]\r\nART\\LOGO.BMP\r\n";
    Diagnostics d;
    Project p = ProjectReader(d).read(hpj, dir / "FOLDER.HPJ");
    // The part after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(d.lines().empty()) << d.lines().front();
    EXPECT_EQ(p.title, "My Help");
    EXPECT_EQ(p.copyright, "\xa9 1995 Us"); // the DOS copyright sign as ANSI
    EXPECT_EQ(p.citation, "Help created with Topicraft Pro");
    EXPECT_TRUE(p.compress);
    EXPECT_EQ(p.contents, "CONTENTS");
    EXPECT_EQ(p.errorLog, dir / "FOLDER.HPO");
    EXPECT_EQ(p.files, std::vector<std::filesystem::path>{dir / "FOLDER.RTF"});
    // Entries from the include take the place of the #include line, ahead of EXTRA, which follows
    // it in the section.
    ASSERT_EQ(p.map.size(), 3u);
    EXPECT_EQ(p.map[0].context, "CONTENTS");
    EXPECT_EQ(p.map[0].id, 1);
    EXPECT_EQ(p.map[0].where, "FOLDER.INC line 5");
    // Map numbers may be hexadecimal: 0x20 in the include file is 32.
    EXPECT_EQ(p.map[1].id, 0x20);
    EXPECT_EQ(p.map[2].context, "EXTRA");
    EXPECT_EQ(p.map[2].id, 7);
    ASSERT_EQ(p.windows.size(), 3u);
    // This window fills every field: caption, position, state, the two colours, and a last field
    // whose 1 means on top.
    const WindowDef& small = p.windows[0];
    EXPECT_EQ(small.name, "small");
    EXPECT_EQ(small.caption, "Small one");
    EXPECT_EQ(small.placement, (std::array<std::int16_t, 4>{512, 0, 500, 400}));
    EXPECT_EQ(small.scrollColour, (std::array<std::uint8_t, 3>{255, 255, 192}));
    EXPECT_EQ(small.nonScrollColour, (std::array<std::uint8_t, 3>{192, 192, 192}));
    EXPECT_TRUE(small.onTop);
    // Here the position and both colours are left out. The 1 in the third field asks for a
    // maximized window, and f2 in the last one for automatic height.
    EXPECT_TRUE(p.windows[1].maximize);
    EXPECT_TRUE(p.windows[1].autoSizeHeight);
    // An empty position leaves placement unset, which differs from a position of four zeros. The
    // empty caption is simply an empty string.
    EXPECT_FALSE(p.windows[2].placement);
    EXPECT_EQ(p.windows[2].caption, "");
    EXPECT_EQ(p.config,
              (std::vector<std::string>{"BrowseButtons()",
                                        "CreateButton(\"b\",\"&Go\",\"JumpId(`x.hlp',`a')\")"}));
    EXPECT_EQ(p.baggage, std::vector<std::filesystem::path>{dir / "DATA.BIN"});
    ASSERT_EQ(p.aliases.size(), 1u);
    EXPECT_EQ(p.aliases[0].alias, "OLD");
    // The blanks around the equals sign in "OLD = NEW" belong to neither name.
    EXPECT_EQ(p.aliases[0].context, "NEW");
    EXPECT_EQ(p.bitmaps, std::vector<std::filesystem::path>{dir / "ART/LOGO.BMP"});
}

TEST(ProjectReader, CompressTakesTheCompilersValuesAndWarnsOnOthers) {
    // Words count in any mix of case. Numbers other than 0 and 1 are not taken as yes: "2" and
    // "-1" leave compression off with a warning, and so does an empty value.
    struct Case {
        const char* value;
        bool on;
        bool warned;
    } cases[] = {
        {"0", false, false},   {"no", false, false},    {"FALSE", false, false},
        {"1", true, false},    {"Yes", true, false},    {"TRUE", true, false},
        {"HIGH", true, false}, {"medium", true, false}, {"LOW", true, false},
        {"2", false, true},    {"bogus", false, true},  {"-1", false, true},
        {"", false, true},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        Project p = ProjectReader(d).read(std::string("[OPTIONS]\r\nCOMPRESS=") + c.value + "\r\n",
                                          "P.HPJ");
        EXPECT_EQ(p.compress, c.on) << c.value;
        if (c.warned) {
            ASSERT_EQ(d.lines().size(), 1u) << c.value;
            EXPECT_EQ(d.lines()[0], std::string("Warning: P.HPJ line 2: COMPRESS=") + c.value +
                                        " is not understood (0, 1, NO, YES, FALSE, TRUE, HIGH, "
                                        "MEDIUM or LOW); the help file is not compressed");
        } else {
            EXPECT_TRUE(d.lines().empty()) << c.value << ": " << d.lines().front();
        }
    }
}

TEST(ProjectReader, ProblemsBecomeFindings) {
    TempDir dir;
    // A chain of distinct map files, each including the next.
    for (int i = 0; i < 10; ++i)
        writeFileBytes(dir / ("D" + std::to_string(i) + ".INC"),
                       "#include \"D" + std::to_string(i + 1) + ".INC\"\n");
    // The project reads D0 at depth 1 and so D7 at depth 8; the include inside D7 is the first one
    // refused, long before the chain reaches D10, which does not exist. Window names are compared
    // without regard to case, so 'a' and 'A' clash, and the error names the second line. A
    // position needs four numbers, which makes (1,2) a warning.
    struct Case {
        std::string hpj;
        const char* line;
    } cases[] = {
        {"[MAP]\n#include <MISSING.INC>\n", "Error: P.HPJ line 2: cannot read the map file "},
        {"[MAP]\n#include \"D0.INC\"\n", "Error: D7.INC line 1: #include nested more than 8 deep"},
        {"[MAP]\nCTX notanumber\n", "Warning: P.HPJ line 2: map number not understood"},
        {"[WINDOWS]\nwaytoolongname=\"x\",,0,,\n", "Error: P.HPJ line 2: window name"},
        {"[WINDOWS]\na=,,0,,\nA=,,0,,\n", "Error: P.HPJ line 3: window 'A' defined twice"},
        {"[WINDOWS]\na=\"x\",(1,2),0,,\n", "Warning: P.HPJ line 2: window position '(1,2)'"},
        {"[OPTIONS]\nFANCY=1\n", "Warning: P.HPJ line 2: option FANCY is not known"},
        {"[NOSUCH]\nx\n", "Warning: P.HPJ line 1: section [NOSUCH] is not known"},
        {"TITLE=x\n", "Warning: P.HPJ line 1: line outside any section"},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        // The returned project is ignored; these cases look only at what is reported.
        ProjectReader(d).read(c.hpj, dir / "P.HPJ");
        ASSERT_FALSE(d.lines().empty()) << c.hpj;
        // rfind with position 0 matches only at the start, so this is a test for a prefix. The
        // rest of a message can hold the temporary directory's path, which changes from run to
        // run.
        EXPECT_EQ(d.lines()[0].rfind(c.line, 0), 0u) << d.lines()[0];
    }
}

// A map file is read as a source file is: a device or a pipe under the name
// gives its error at once, never endless bytes or a wait for a writer.
TEST(ProjectReader, MapIncludesAreRegularFilesOfBoundedSize) {
    TempDir dir;
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. A reader
    // that opened the file before looking at its type would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "PIPE.INC").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "DIR.INC");
    // Sparse: its size alone tells that it is beyond the limit.
    {
        const int fd = ::open((dir / "HUGE.INC").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // ftruncate sets the length without writing data, so the file is one byte over the limit
        // yet takes up almost no disk space.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxSourceSize) + 1), 0);
        ::close(fd);
    }
    // The include lines carry DOS paths, but the messages must name the files in native form.
    struct Case {
        std::string file;
        std::string error;
    } cases[] = {
        {"/dev/zero", "the map file /dev/zero is not a regular file"},
        {(dir / "PIPE.INC").string(),
         "the map file " + (dir / "PIPE.INC").string() + " is not a regular file"},
        {(dir / "DIR.INC").string(),
         "the map file " + (dir / "DIR.INC").string() + " is not a regular file"},
        {(dir / "HUGE.INC").string(), "the map file " + (dir / "HUGE.INC").string() +
                                          " is larger than the 64 MB (67108864 bytes) the "
                                          "compiler reads of a source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Diagnostics d;
        const Project p =
            ProjectReader(d).read("[MAP]\n#include <" + dos(c.file) + ">\nOWN 9\n", dir / "P.HPJ");
        // One finding and no more: the refused file must not lead to follow-up errors.
        ASSERT_EQ(d.lines().size(), 1u);
        EXPECT_EQ(d.lines()[0], "Error: P.HPJ line 2: " + c.error);
        ASSERT_EQ(p.map.size(), 1u); // the project's own lines still count
        // A file that was refused is not listed among the project's includes.
        EXPECT_TRUE(p.includes.empty());
    }
}

// The depth limit bounds nesting, not work: a file that includes itself ten
// times would expand ten to the eighth times. Each file is read once.
TEST(ProjectReader, EachMapFileIsIncludedOnce) {
    TempDir dir;
    std::string self;
    for (int i = 0; i < 10; ++i)
        self += "#include <SELF.INC>\n";
    writeFileBytes(dir / "SELF.INC", self + "#define SELF 1\n");
    writeFileBytes(dir / "A.INC", "#include <B.INC>\n#define A 2\n");
    writeFileBytes(dir / "B.INC", "#include \"A.INC\"\n#define B 3\n");
    // SELF.INC gives one entry and ten repeats, one for each of its own include lines. In the
    // second case A.INC opens B.INC first, whose include of A.INC is the first repeat, so B is
    // defined before A. The project's include of B.INC by its full path is the second repeat,
    // which shows that the file counts and not the spelling of its name.
    struct Case {
        std::string map;
        std::vector<std::string> contexts;
        std::size_t repeats;
    } cases[] = {
        {"#include <SELF.INC>\n", {"SELF"}, 10},
        {"#include <A.INC>\n#include <" + dos(dir / "B.INC") + ">\n", {"B", "A"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        Diagnostics d;
        const Project p = ProjectReader(d).read("[MAP]\n" + c.map, dir / "P.HPJ");
        std::vector<std::string> contexts;
        for (const MapLine& m : p.map)
            contexts.push_back(m.context);
        EXPECT_EQ(contexts, c.contexts);
        // A repeat is a warning and not an error, so files that include each other do not make the
        // project fail.
        EXPECT_EQ(d.errorCount(), 0);
        EXPECT_EQ(d.warningCount(), static_cast<int>(c.repeats));
        ASSERT_FALSE(d.lines().empty());
        EXPECT_NE(d.lines()[0].find(" is included already; the repeat is left out"),
                  std::string::npos)
            << d.lines()[0];
    }
}

TEST(ProjectReader, MapLinesFromTheHelpBuildsIncludeFileAreMarked) {
    TempDir dir;
    helpgen::HelpTopicTable table;
    helpgen::THelpDef def;
    def.contextString = "LEFT_OUT";
    def.contextNumber = 300;
    table.add("Left out", def);
    // The text comes from the help build's own writer, not from a copy in the test, so a change to
    // its layout that the reader no longer recognises shows up here.
    writeFileBytes(dir / "HELP.INC", helpgen::incFileText(table));
    // The author's own header, however it is labelled, is not the build's.
    writeFileBytes(dir / "MINE.H", "/* (Generated by Topicraft) */\n#define MINE 5\n");
    Diagnostics d;
    // The two includes and the project's own line stand in one section, so the flag has to be kept
    // for each entry and must not carry over from HELP.INC to the lines after it.
    Project p = ProjectReader(d).read("[MAP]\n#include <" + dos(dir / "HELP.INC") +
                                          ">\n#include <" + dos(dir / "MINE.H") + ">\nOWN 9\n",
                                      dir / "P.HPJ");
    EXPECT_TRUE(d.lines().empty());
    ASSERT_EQ(p.map.size(), 3u);
    EXPECT_EQ(p.map[0].context, "LEFT_OUT");
    EXPECT_TRUE(p.map[0].generated);
    EXPECT_EQ(p.map[1].context, "MINE");
    EXPECT_FALSE(p.map[1].generated);
    EXPECT_EQ(p.map[2].context, "OWN");
    EXPECT_FALSE(p.map[2].generated);
}

TEST(ProjectReader, CommentsAndBlankLinesAreSkipped) {
    TempDir dir;
    Diagnostics d;
    // The first comment stands before any section, where other text would bring a warning, and the
    // second inside one, where it could pass for a macro. The blanks around Foo() are dropped.
    Project p =
        ProjectReader(d).read("; a comment\n\n[CONFIG]\n; not a macro\n  Foo()  \n", dir / "P.HPJ");
    EXPECT_TRUE(d.lines().empty());
    EXPECT_EQ(p.config, std::vector<std::string>{"Foo()"});
}

// The same title, copyright and file name, as the help build writes them
// with its conversion to the DOS set and without it (then marked): both
// read as the same ANSI text and name the same files.
TEST(ProjectReader, ReadsTheFileInTheSetTheBuildWroteItIn) {
    // The line breaks on both sides put the mark on a line of its own wherever it is appended.
    // substr(2) below removes the leading one, so that the mark is the very first line.
    const std::string mark = "\r\n" + std::string(topicraft::kAnsiProjectMark) + "\r\n";
    // The DOS bytes 82, 9E, B8 and 90 are the same characters as E9, D7, A9 and C9 in ANSI. All
    // cases must therefore give identical results, and converting marked text a second time would
    // spoil it.
    struct Case {
        const char* what;
        std::string hpj;
    } cases[] = {
        {"OEM", "[OPTIONS]\r\nTITLE=Caf\x82 \x9E\r\nCOPYRIGHT=\xB8 Ren\x82\r\n"
                "ERRORLOG=CAF\x90.HPO\r\n[FILES]\r\nCAF\x90.RTF\r\n"},
        {"ANSI, marked", "[OPTIONS]\r\nTITLE=Caf\xE9 \xD7\r\nCOPYRIGHT=\xA9 Ren\xE9\r\n"
                         "ERRORLOG=CAF\xC9.HPO\r\n[FILES]\r\nCAF\xC9.RTF\r\n" +
                             mark},
        // The mark counts on any line of its own, the first one too.
        {"ANSI, marked first", mark.substr(2) + "[OPTIONS]\r\nTITLE=Caf\xE9 \xD7\r\n"
                                                "COPYRIGHT=\xA9 Ren\xE9\r\nERRORLOG=CAF\xC9.HPO\r\n"
                                                "[FILES]\r\nCAF\xC9.RTF\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Diagnostics d;
        const Project p = ProjectReader(d).read(c.hpj, dir / "P.HPJ");
        EXPECT_TRUE(d.lines().empty()) << d.lines().front();
        EXPECT_EQ(p.title, "Caf\xE9 \xD7");
        EXPECT_EQ(p.copyright, "\xA9 Ren\xE9");
        // Texts stay in single-byte ANSI, but file names are turned into UTF-8 for the native file
        // system: C9 becomes the two bytes C3 89.
        EXPECT_EQ(p.errorLog, dir / "CAF\xC3\x89.HPO");
        EXPECT_EQ(p.files, std::vector<std::filesystem::path>{dir / "CAF\xC3\x89.RTF"});
    }
    // A mark inside a line, or with more on the line, is no mark.
    for (const std::string& line : {"x" + std::string(topicraft::kAnsiProjectMark),
                                    std::string(topicraft::kAnsiProjectMark) + "!"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(markedAnsi("[OPTIONS]\r\n" + line + "\r\n"));
    }
}

} // namespace
} // namespace topicraft::hlp
