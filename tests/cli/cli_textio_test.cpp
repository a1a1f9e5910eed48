// The text import and export commands of topicraft-cli, run as a script runs them.
#include "clirunner.h"
#include "folderbytes.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Zeta is handed over before Alpha, so tests that expect Alpha first do not depend on the order
// written here. ~HelpAttributes is a special topic that an export naming no topics leaves out, and
// '~single tilde' shows that a leading tilde alone does not make a topic special. The result has
// to be the same bytes on each call, since one test writes it and later compares the file with a
// second call.
std::string topicsFolder() {
    return folderBytes(9049, 1,
                       {{"Zeta", "last\r\n", {}},
                        {"Alpha", "first\r\nline two\r\n", {}},
                        {"~HelpAttributes", "HelpTopic ...\r\n", {}},
                        {"~single tilde", "ordinary\r\n", {}}},
                       newHeader834());
}

std::string path(const TempDir& dir, const char* name) {
    return (dir / name).string();
}

} // namespace

// The folder does not exist before the first import, which has to create it. Text goes in with LF
// and comes back from show with CRLF, while list ends its lines with LF.
TEST(CliTextIo, ImportMakesANewFolderAndAddsToAnExistingOne) {
    TempDir dir;
    writeFileBytes(dir / "in.txt", "#T\nAlpha\none\n#T\nBeta\nb\n");
    const std::string f = path(dir, "new.qxn");
    CliRun first = cli(dir, {"import", f, path(dir, "in.txt"), "--delimiter", "#T"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(cli(dir, {"list", f}).out, "Alpha\nBeta\n");
    EXPECT_EQ(cli(dir, {"show", f, "Alpha"}).out, "one\r\n");

    writeFileBytes(dir / "more.txt", "#T\nalpha\ntwo\nthree\n");
    // Both matches here ignore case: '#t' finds the '#T' line and 'alpha' finds Alpha. The
    // appended text starts on a line of its own, and --join makes one line of 'two' and 'three'
    // but leaves the 'one' already there alone.
    CliRun append = cli(dir, {"import", f, path(dir, "more.txt"), "--delimiter", "#t",
                              "--append-duplicates", "--join"});
    ASSERT_EQ(append.status, 0) << append.err;
    EXPECT_EQ(cli(dir, {"show", f, "Alpha"}).out, "one\r\ntwo three\r\n");
    // The same file without --append-duplicates adds a topic instead. The existing Alpha keeps its
    // name, so the copy's number starts at 002.00, and the copy keeps the spelling 'alpha' of the
    // text file.
    CliRun numbered = cli(dir, {"import", f, path(dir, "more.txt"), "--delimiter", "#T"});
    ASSERT_EQ(numbered.status, 0) << numbered.err;
    EXPECT_EQ(cli(dir, {"list", f}).out, "Alpha\nalpha (Part 002.00)\nBeta\n");
}

TEST(CliTextIo, AFailedImportLeavesTheFolderAsItWas) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", topicsFolder());
    writeFileBytes(dir / "none.txt", "no delimiter here\n");
    const std::string f = path(dir, "f.qxn");
    CliRun r = cli(dir, {"import", f, path(dir, "none.txt"), "--delimiter", "#T"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Topicraft Pro Error: File '" + path(dir, "none.txt") +
                         "' does not contain any topic.\n");
    // Compares whole files, so even a rewrite that kept the topics but changed other bytes would
    // fail here.
    EXPECT_EQ(readFileBytes(dir / "f.qxn"), topicsFolder());

    // g.qxn does not exist yet: an import that cannot read its text must not leave an empty new
    // folder behind.
    CliRun missing =
        cli(dir, {"import", path(dir, "g.qxn"), path(dir, "absent.txt"), "--delimiter", "#T"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "Topicraft Pro Error: Can not open Text file: " + path(dir, "absent.txt") + "\n");
    EXPECT_FALSE(fs::exists(dir / "g.qxn"));

    // none.txt has no topic either, so this message shows that the delimiter is checked before the
    // text is searched.
    CliRun empty = cli(dir, {"import", f, path(dir, "none.txt"), "--delimiter", ""});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "Topicraft Pro Error: You must enter a delimiter line.\n");
}

TEST(CliTextIo, ImportFilesSkipsExistingTopicsOnlyWithYes) {
    TempDir dir;
    writeFileBytes(dir / "a.txt", "joined\nlines\n");
    const std::string f = path(dir, "w.qxn");
    CliRun r = cli(dir, {"import-files", f, path(dir, "a.txt"), "--join"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string name = "Copy of " + path(dir, "a.txt");
    EXPECT_EQ(cli(dir, {"list", f}).out, name + "\n");
    EXPECT_EQ(cli(dir, {"show", f, name}).out, "joined lines\r\n");

    writeFileBytes(dir / "b.txt", "bee\n");
    // b.txt is new and could be added, yet the refusal over a.txt has to leave the whole folder
    // unchanged, not half imported.
    const std::string before = readFileBytes(dir / "w.qxn");
    CliRun no = cli(dir, {"import-files", f, path(dir, "a.txt"), path(dir, "b.txt")});
    EXPECT_EQ(no.status, 1);
    EXPECT_NE(no.err.find("already exists as topic! It will be skipped."), std::string::npos);
    EXPECT_EQ(readFileBytes(dir / "w.qxn"), before);
    CliRun yes = cli(dir, {"--yes", "import-files", f, path(dir, "a.txt"), path(dir, "b.txt")});
    ASSERT_EQ(yes.status, 0) << yes.err;
    // With --yes a.txt is skipped and b.txt still goes in; the first name appears once, with no
    // numbered copy as import would make.
    EXPECT_EQ(cli(dir, {"list", f}).out, name + "\nCopy of " + path(dir, "b.txt") + "\n");
}

TEST(CliTextIo, ExportWritesOrdinaryTopicsOrTheNamedOnesInListOrder) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", topicsFolder());
    const std::string f = path(dir, "f.qxn");
    CliRun all = cli(dir, {"export", f, path(dir, "all.txt"), "--delimiter", "#T"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(readFileBytes(dir / "all.txt"),
              "#T\r\nAlpha\r\nfirst\r\nline two\r\n#T\r\nZeta\r\nlast\r\n"
              "#T\r\n~single tilde\r\nordinary\r\n");

    // The names are given in reverse and one in another case; the output uses list order and the
    // folder's spelling. The dashes match the name's length, five for Alpha and four for Zeta. At
    // column 5 'first' just fits, while the eight characters of 'line two' break at the space.
    CliRun named = cli(dir, {"export", f, path(dir, "two.txt"), "zeta", "Alpha", "--dashes",
                             "--blank-lines", "--break", "5"});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(readFileBytes(dir / "two.txt"), "\r\nAlpha\r\n-----\r\n\r\nfirst\r\nline\r\ntwo\r\n"
                                              "\r\nZeta\r\n----\r\n\r\nlast\r\n");

    CliRun bad = cli(dir, {"export", f, path(dir, "x.txt"), "--break", "0"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "Topicraft Pro Error: Invalid value for break column 0\n");
    CliRun unknown = cli(dir, {"export", f, path(dir, "x.txt"), "Nope"});
    EXPECT_EQ(unknown.status, 1);
    // Covers both failures above: neither a bad break column nor an unknown topic may create the
    // output file.
    EXPECT_FALSE(fs::exists(dir / "x.txt"));
    // Dashes underline a name, so asking for them without names is a usage error with status 2;
    // the failures above end in status 1.
    EXPECT_EQ(cli(dir, {"export", f, path(dir, "x.txt"), "--no-names", "--dashes"}).status, 2);
}

TEST(CliTextIo, ExportReplacesAnExistingFileOnlyWithYesKeepingABackup) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", topicsFolder());
    writeFileBytes(dir / "out.txt", "precious");
    const std::string f = path(dir, "f.qxn");
    CliRun no = cli(dir, {"export", f, path(dir, "out.txt"), "Zeta", "--no-names"});
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(readFileBytes(dir / "out.txt"), "precious");
    // --no-names leaves out the name line, so the file holds only Zeta's text. The backup is
    // called out.BAK, with .BAK in place of .txt, and holds the old bytes.
    CliRun yes = cli(dir, {"export", f, path(dir, "out.txt"), "Zeta", "--no-names", "--yes"});
    ASSERT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(readFileBytes(dir / "out.txt"), "last\r\n");
    EXPECT_EQ(readFileBytes(dir / "out.BAK"), "precious");
}

// A directory under the export's name is no text file: the message names
// it (not a backup beside it), with or without --yes, and it stays as it was.
TEST(CliTextIo, ExportToADirectoryNamesTheDirectory) {
    for (const char* answer : {"--no", "--yes"}) {
        SCOPED_TRACE(answer);
        TempDir dir;
        writeFileBytes(dir / "f.qxn", topicsFolder());
        fs::create_directory(dir / "adir");
        writeFileBytes(dir / "adir" / "inside.txt", "kept");
        CliRun r = cli(dir, {answer, "export", path(dir, "f.qxn"), path(dir, "adir")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Topicraft Pro Error: Can not open Text file '" + path(dir, "adir") +
                             "'!\n  Please check that the file is present and is not read-only "
                             "and is not in use by another program.\n");
        EXPECT_EQ(readFileBytes(dir / "adir" / "inside.txt"), "kept");
        EXPECT_FALSE(fs::exists(dir / "adir.BAK"));
    }
}

TEST(CliTextIo, ExportThenImportIntoANewFolderGivesTheSameTopics) {
    TempDir dir;
    writeFileBytes(dir / "f.qxn", topicsFolder());
    const std::string f = path(dir, "f.qxn");
    // The delimiter is written in lower case and read in upper case, so the round trip also checks
    // that its case does not matter. ~HelpAttributes is missing from the result because an export
    // that names no topics leaves it out.
    ASSERT_EQ(cli(dir, {"export", f, path(dir, "t.txt"), "--delimiter", "@@topic"}).status, 0);
    const std::string g = path(dir, "g.qxn");
    CliRun in = cli(dir, {"import", g, path(dir, "t.txt"), "--delimiter", "@@TOPIC"});
    ASSERT_EQ(in.status, 0) << in.err;
    const std::string names = cli(dir, {"list", g}).out;
    EXPECT_EQ(names, "Alpha\nZeta\n~single tilde\n");
    for (const char* name : {"Alpha", "Zeta", "~single tilde"})
        EXPECT_EQ(cli(dir, {"show", g, name}).out, cli(dir, {"show", f, name}).out) << name;
}

TEST(CliTextIo, EachCommandHasHelp) {
    TempDir dir;
    for (const char* command : {"import", "import-files", "export"}) {
        CliRun r = cli(dir, {command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_NE(r.out.find(std::string("topicraft-cli ") + command), std::string::npos) << r.out;
    }
    // An import without --delimiter is a usage error. Neither file exists, and status 2 instead of
    // 1 shows that the arguments are judged first.
    EXPECT_EQ(cli(dir, {"import", path(dir, "f.qxn"), path(dir, "t.txt")}).status, 2);
}

// A file name may hold any byte but '/' and NUL; a line feed taken into a
// topic name split it across lines of the list and of an export.
TEST(CliTextIo, ImportFilesShowsControlCharactersOfFileNamesAsQuestionMarks) {
    TempDir dir;
    // Three control characters: line feed, tab and \x1b, whose escape ends at the dot because that
    // is no hex digit. Each becomes one question mark in the topic name.
    writeFileBytes(dir / "a\nb\tc\x1b.txt", "text\n");
    const std::string f = path(dir, "w.qxn");
    CliRun r = cli(dir, {"import-files", f, path(dir, "a\nb\tc\x1b.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string name = "Copy of " + path(dir, "a?b?c?.txt");
    EXPECT_EQ(cli(dir, {"list", f}).out, name + "\n");

    ASSERT_EQ(cli(dir, {"export", f, path(dir, "out.txt"), "--delimiter", "@@T"}).status, 0);
    CliRun back =
        cli(dir, {"import", path(dir, "again.qxn"), path(dir, "out.txt"), "--delimiter", "@@T"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(cli(dir, {"list", path(dir, "again.qxn")}).out, name + "\n");
}

TEST(CliTextIo, TheNoteOnSpecialTopicNamesComesOncePerUser) {
    TempDir dir;
    const std::string note = "Topicraft Pro: Topic names beginning with '~~', ";
    const auto import = [&](const char* name, const std::string& home) {
        const std::string text = std::string("#T\n") + name + "\ntext\n";
        writeFileBytes(dir / "in.txt", text);
        CliLaunch launch{{"import", path(dir, "f.qxn"), path(dir, "in.txt"), "--delimiter", "#T"}};
        // startCli puts these entries ahead of the inherited environment and getenv takes the
        // first, so this wins over a TOPICRAFT_HOME the test itself was started with.
        launch.env = {"TOPICRAFT_HOME=" + home};
        return cli(dir, launch);
    };
    const std::string home = path(dir, "config");
    CliRun first = import("~HelpAttributes", home);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err.rfind(note, 0), 0u) << first.err;
    EXPECT_NE(readFileBytes(dir / "config" / "TOPICRFT.INI")
                  .find("[RareUsageFlags]\r\nSpecialTopicNamesShown=Y\r\n"),
              std::string::npos);
    // Later runs, other commands, other special names: the user has read it.
    CliRun second = import("~RtfMacros", home);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "");
    CliRun files = cli(
        dir,
        CliLaunch{{"list", path(dir, "f.qxn")}, CliLaunch::kCapture, {"TOPICRAFT_HOME=" + home}});
    EXPECT_EQ(files.err, "");
    // Another user (another configuration) has not.
    CliRun other = import("~CNTFileContents", path(dir, "other"));
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.err.rfind(note, 0), 0u) << other.err;
}

TEST(CliTextIo, ImportNumbersCopiesOfExistingTopicsUnlessToldToReplaceThem) {
    const std::string file = "#T\nAlpha\nnew\n#T\nBeta\nb\n#T\nalpha\nagain\n";
    // `listed` is the expected list, `alpha` the text of Alpha, and `said` the expected stderr
    // with PATH where the folder's path goes. An empty `said` means stderr is not compared, not
    // that it must be empty. In the first case the folder's Alpha keeps its text and the file's
    // two topics of that name become parts 002.00 and 003.00.
    struct Case {
        std::vector<std::string> flags;
        std::string listed, alpha;
        const char* said;
    } cases[] = {
        {{},
         "Alpha\nAlpha (Part 002.00)\nalpha (Part 003.00)\nBeta\nZeta\n~HelpAttributes\n"
         "~single tilde\n",
         "first\r\nline two\r\n",
         ""},
        // Only the topic the folder had is replaced; the file's second alpha
        // does not replace the first.
        {{"--replace"},
         "Alpha\nalpha (Part 002.00)\nBeta\nZeta\n~HelpAttributes\n~single tilde\n",
         "new\r\n",
         "Topicraft Pro: (PATH): Topic 'Alpha' already exists!\n  Do you want to replace it? "
         "\xE2\x80\x94 answered Yes (--replace)\n"},
        {{"--replace", "--append-duplicates"},
         "Alpha\nBeta\nZeta\n~HelpAttributes\n~single tilde\n",
         "new\r\nagain\r\n",
         ""},
    };
    for (const Case& c : cases) {
        // back() needs a non-empty vector, so the case without flags gets a name of its own. The
        // two --replace cases differ in their last flag, which tells them apart in a failure.
        SCOPED_TRACE(c.flags.empty() ? "numbered" : c.flags.back());
        TempDir dir;
        writeFileBytes(dir / "f.qxn", topicsFolder());
        writeFileBytes(dir / "in.txt", file);
        const std::string f = path(dir, "f.qxn");
        std::vector<std::string> args{"import", f, path(dir, "in.txt"), "--delimiter", "#T"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        CliRun r = cli(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(cli(dir, {"list", f}).out, c.listed);
        EXPECT_EQ(cli(dir, {"show", f, "Alpha"}).out, c.alpha);
        if (*c.said) {
            std::string said = c.said;
            said.replace(said.find("PATH"), 4, f);
            EXPECT_EQ(r.err, said);
        }
    }
    TempDir dir;
    CliRun help = cli(dir, {"import", "--help"});
    EXPECT_NE(help.out.find("(Part 002.00)"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--replace"), std::string::npos) << help.out;
}
