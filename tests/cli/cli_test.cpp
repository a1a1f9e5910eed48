/*
 * Runs the command line program on folder files built in a temporary directory and checks its exit
 * status, its two output streams and the files it leaves. Status 0 stands for work done, 1 for a
 * command that was refused or failed, and 2 for a command line that could not be parsed. Expected
 * files come from the same builders as the input, so an upgrade is compared byte for byte. The
 * line layout of messages is tested by calling the sink directly, with no program run.
 */
#include "cli/stderrmessagesink.h"
#include "clirunner.h"
#include "folderbytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace topicraft::testing;

namespace {

// Names and texts are single-byte here (E9 is é, E8 is è), so a test can tell converted output
// from raw bytes.
std::string sampleFolder() {
    std::string header = newHeader834();
    // The count of 9 takes in the NUL after the eight letters. As many bytes go in as come out, so
    // whatever follows in the header keeps its offset.
    header.replace(369, 9, "My title\0", 9);
    header.replace(60, 2, word(1));
    return folderBytes(9049, 42,
                       {{"Zeta", "last\r\n", newRecord36(false, false, 1)},
                        {"Caf\xE9", "cr\xE8me\r\n", newRecord36(false, false, 2)}},
                       header);
}

} // namespace

TEST(Cli, InfoPrintsTheFolderFacts) {
    TempDir dir;
    writeFileBytes(dir / "s.qxn", sampleFolder());
    const std::filesystem::path tmp = dir / "tmp";
    std::filesystem::create_directory(tmp);
    // TMPDIR lies inside the test's own directory, so scratch files left by other runs cannot
    // upset the check below.
    CliRun r = cli(dir, CliLaunch{{"info", (dir / "s.qxn").string()},
                                  CliLaunch::kCapture,
                                  {"TMPDIR=" + tmp.string()}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "version: 9049\nsave-counter: 42\ntopics: 2\nmodified: no\nuser-order: yes\n"
                     "title: My title\nprint-title: \nrestore-desktop: 0\nlist-font-size: 10\n");
    EXPECT_EQ(r.err, "");
    // The program ends without closing the folder, but not without removing
    // its scratch directory.
    const auto work = tmp / ("ZESTTEMP-" + std::to_string(getuid()));
    // Without this directory the emptiness check would prove nothing: the program might have put
    // its scratch files elsewhere.
    ASSERT_TRUE(std::filesystem::exists(work));
    EXPECT_TRUE(std::filesystem::is_empty(work)) << "a scratch directory is left";
}

TEST(Cli, ListAndShowConvertToUtf8WhereAsked) {
    TempDir dir;
    writeFileBytes(dir / "s.qxn", sampleFolder());
    CliRun list = cli(dir, {"list", (dir / "s.qxn").string()});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "Zeta\nCaf\xC3\xA9\n"); // user order: by order number
    // The name is given in UTF-8 and with a small c, yet finds the topic stored as Caf\xE9. The
    // text still comes out as stored, E8 included, because --utf8 is absent.
    CliRun raw = cli(dir, {"show", (dir / "s.qxn").string(), "caf\xC3\xA9"});
    EXPECT_EQ(raw.status, 0) << raw.err;
    EXPECT_EQ(raw.out, "cr\xE8me\r\n");
    CliRun utf8 = cli(dir, {"show", "--utf8", (dir / "s.qxn").string(), "Caf\xC3\xA9"});
    EXPECT_EQ(utf8.out, "cr\xC3\xA8me\r\n");
    CliRun missing = cli(dir, {"show", (dir / "s.qxn").string(), "Nope"});
    // The command line itself is well formed, so an unknown topic gives 1 and not the 2 of a usage
    // error.
    EXPECT_EQ(missing.status, 1);
}

TEST(Cli, UpgradeAsksForOldFormatsAndSavesVersion9049) {
    TempDir dir;
    // The text has no line end, which lets the test see the one that saving adds.
    std::string old = folderBytes(9046, 3, {{"T", "text", {}}});
    writeFileBytes(dir / "old.qxn", old);
    // With neither --yes nor --no the question counts as answered No, and the file must stay
    // untouched.
    CliRun no = cli(dir, {"upgrade", (dir / "old.qxn").string()});
    EXPECT_EQ(no.status, 1);
    const std::string question =
        "Topicraft Pro: WARNING: ZestFolder file 'old.qxn' is in an earlier version format. "
        "On the next save operation, it will be converted to a new format. Do you wish to "
        "continue?";
    EXPECT_EQ(no.err, question + " \xE2\x80\x94 answered No (use --yes)\n");
    EXPECT_EQ(readFileBytes(dir / "old.qxn"), old);
    // Said on the command line: the answer names the option that gave it.
    CliRun explicitNo = cli(dir, {"upgrade", (dir / "old.qxn").string(), "--no"});
    EXPECT_EQ(explicitNo.status, 1);
    EXPECT_EQ(explicitNo.err, question + " \xE2\x80\x94 answered No (--no)\n");

    CliRun yes = cli(dir, {"--yes", "upgrade", (dir / "old.qxn").string()});
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(yes.err, question + " \xE2\x80\x94 answered Yes (--yes)\n");
    // The save raises the version from 9046 to 9049 and ends the text with CR LF, but the counter
    // stays at 3.
    EXPECT_EQ(readFileBytes(dir / "old.qxn"),
              folderBytes(9049, 3, {{"T", "text\r\n", {}}}, newHeader834()));
    EXPECT_EQ(readFileBytes(dir / "old.QBK"), old);
    CliRun info = cli(dir, {"info", (dir / "old.qxn").string()});
    EXPECT_NE(info.out.find("version: 9049\nsave-counter: 3\n"), std::string::npos);
}

TEST(Cli, MessagesBreakTheirLinesAndUsageIsExitTwo) {
    TempDir dir;
    // Extra bytes after an otherwise well-formed folder without topics are enough for it to be
    // reported as corrupted.
    writeFileBytes(dir / "bad.qxn", folderBytes(9049, 0, {}) + word(300));
    CliRun bad = cli(dir, {"list", (dir / "bad.qxn").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err,
              "Topicraft Pro Error: ZestFolder file 'bad.qxn' seems corrupted.\n"
              "\n"
              "  Use 'FIXQXN.EXE' utility under DOS to fix this file. You can at least recover "
              "last saved data from the backup file 'QBK' by renaming it to a 'QXN' file.\n");
    for (auto args : std::vector<std::vector<std::string>>{
             {}, {"info"}, {"frobnicate", "x"}, {"--bogus", "info", "x"}}) {
        CliRun u = cli(dir, args);
        EXPECT_EQ(u.status, 2);
        EXPECT_NE(u.err.find("usage: topicraft-cli"), std::string::npos);
    }
}

TEST(Cli, MessageLinesAfterTheFirstAreIndented) {
    // CR LF, LF and a lone CR each count as one line break, so "a\r\nb\nc\rd" becomes four lines,
    // the last three indented by two spaces.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"one line", "C: one line"},       {"a\r\nb\nc\rd", "C: a\n  b\n  c\n  d"},
        {"a\n\n\nb", "C: a\n\n\n  b"},     // empty lines stay empty
        {"a\r\n\r\nb\r\n", "C: a\n\n  b"}, // the message's own line end is enough
        {"\nafter", "C: \n  after"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(topicraft::cli::StderrMessageSink::messageText("C", c.text), c.shown) << c.text;
}

TEST(Cli, HelpNamesTheCommandsOnStdout) {
    TempDir dir;
    CliRun help = cli(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* name : {"info", "list", "show", "upgrade", "--yes", "--no"})
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
    for (std::string command : {"info", "list", "show", "upgrade"}) {
        CliRun r = cli(dir, {command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        // The space after the command's name makes the match cover the whole name, and shows that
        // the command's own usage is printed.
        EXPECT_NE(r.out.find("usage: topicraft-cli " + command + " "), std::string::npos) << r.out;
    }
    EXPECT_NE(cli(dir, {"show", "--help"}).out.find("--utf8"), std::string::npos);
}

TEST(Cli, ParseErrorsExitTwoBeforeAnyWork) {
    TempDir dir;
    std::string old = folderBytes(9046, 3, {{"T", "text", {}}});
    writeFileBytes(dir / "old.qxn", old);
    const std::string f = (dir / "old.qxn").string();
    // Besides missing, surplus and unknown arguments, these cover --yes together with --no on
    // either side of the command, --utf8 with a command other than show or ahead of show, and a
    // second command on the same line.
    const std::vector<std::vector<std::string>> cases = {
        {"info", f, "extra"},
        {"show", f},
        {"upgrade"},
        {"info", "--bogus", f},
        {"--yes", "--no", "upgrade", f},
        {"upgrade", f, "--yes", "--no"},
        {"info", "--utf8", f},
        {"list", f, "--utf8"},
        {"--utf8", "show", f, "T"},
        {"info", f, "list", f},
    };
    for (const auto& args : cases) {
        CliRun r = cli(dir, args);
        EXPECT_EQ(r.status, 2) << args[0] << " " << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: topicraft-cli"), std::string::npos) << r.err;
    }
    // Several cases name upgrade with --yes on a file in the old format, so work begun before the
    // parse error could show up here as changed bytes.
    EXPECT_EQ(readFileBytes(dir / "old.qxn"), old);
}

TEST(Cli, GlobalOptionsMayFollowTheCommand) {
    TempDir dir;
    writeFileBytes(dir / "old.qxn", folderBytes(9046, 3, {{"T", "text", {}}}));
    CliRun r = cli(dir, {"upgrade", (dir / "old.qxn").string(), "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFileBytes(dir / "old.qxn"),
              folderBytes(9049, 3, {{"T", "text\r\n", {}}}, newHeader834()));
}
