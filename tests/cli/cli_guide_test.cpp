// The author's guide cannot drift from the program: every example folder it
// shows is imported, built and compiled by the real programs without an
// error or a warning, every message it quotes is the string table's text,
// and every statement and parameter of the statement schemas has its entry
// in the reference.
#include "clirunner.h"
#include "guideexamples.h"
#include "pandoc.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Empty when the variable is not set. Tests that read the source tree assert on this first,
// because paths built on an empty one would be looked up from the current directory.
fs::path sourceDir() {
    const char* dir = std::getenv("TOPICRAFT_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path();
}

fs::path guideDir() {
    return sourceDir() / "docs" / "guide";
}

std::string lower(std::string s) {
    // The cast matters for bytes above 127, as in UTF-8 text: where char is signed they are
    // negative, and tolower is undefined for such values.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lines of `text` that report a problem, as the desktop program looks for them.
std::string problemLines(const std::string& text) {
    // The search keeps to these three spellings, so a line with a lower-case "error" is not
    // reported. The lines come back whole, and a failed comparison with "" shows them.
    std::istringstream in(text);
    std::string found;
    for (std::string line; std::getline(in, line);)
        if (line.find("Error") != std::string::npos || line.find("Warning") != std::string::npos ||
            line.find("WARNING") != std::string::npos)
            found += line + "\n";
    return found;
}

// The string table's texts by id, as written in strings.txt (escapes kept).
std::map<int, std::string> stringTable() {
    std::map<int, std::string> table;
    std::istringstream in(readFileBytes(sourceDir() / "resources" / "strings.txt"));
    // A row is a number, a tab, a word, a tab and a quoted text; lines of another shape are
    // skipped. The text runs to the last quote of the line, so quotes inside it are kept, and the
    // trailing \s* lets a carriage return pass.
    const std::regex row(R"re(^(\d+)\t\w+\t"(.*)"\s*$)re");
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, m, row))
            table[std::stoi(m[1])] = m[2];
    return table;
}

// The longest piece of a message's text that every showing of it holds: the
// text between the places filled in and the escapes.
std::string fixedPiece(const std::string& text) {
    static const std::regex filled(R"re(%[-.*0-9l]*[sducxX]|\\.)re");
    std::string longest;
    // The -1 asks for the stretches between the matches instead of the matches. "Topic '%s': bad"
    // splits into "Topic '" with 7 characters and "': bad" with 6, so the first is returned. Of
    // equally long pieces the earlier one stays.
    for (auto it = std::sregex_token_iterator(text.begin(), text.end(), filled, -1);
         it != std::sregex_token_iterator(); ++it)
        if (it->length() > static_cast<long>(longest.size()))
            longest = *it;
    return longest;
}

// The state of one example through import and build. example points into the test's vector, which
// must outlive the run; dir is held by pointer so that a run can move within its vector while the
// directory stays. pid belongs first to the import, then to the build, and result is the import's.
struct ExampleRun {
    const GuideExample* example;
    std::unique_ptr<TempDir> dir;
    pid_t pid = -1;
    CliRun result;
};

// Import and build of one example share this home, while examples running at the same time each
// have their own and cannot disturb each other's settings.
CliLaunch launchFor(const ExampleRun& r, std::vector<std::string> args) {
    CliLaunch launch;
    launch.args = std::move(args);
    launch.env = {"TOPICRAFT_HOME=" + (*r.dir / "config").string()};
    return launch;
}

} // namespace

TEST(GuideExamples, StepsAddTopicsAndReplaceTopicsOfTheSameName) {
    const std::string page = "Intro text.\n"
                             "```sh\n"
                             "```topics not-an-example\n" // inside another fence: text
                             "```\n"
                             "```topics demo tags=BETA;PRINT\n"
                             "A note before the first topic.\n"
                             "#!TOPIC\nContents\nFirst.\n\nSecond.\n"
                             "#!TOPIC\nOther\nOther text.\n"
                             "```\n"
                             "```topics demo inc files=a.bmp;b.bmp\n"
                             "#!TOPIC\ncontents\nChanged.\n"
                             "#!TOPIC\nThird\n"
                             "```\n"
                             "```topics single fails=351\n#!TOPIC\nOnly\nx\n```\n";
    const std::vector<GuideExample> examples = GuideExamples::parse(page, "p.md");
    ASSERT_EQ(examples.size(), 3u);
    const struct {
        const char* name;
        const char* where;
        const char* tags;
        bool inc;
        std::size_t files;
        int fails;
        const char* importText;
    } cases[] = {
        {"demo step 1", "p.md:15", "BETA;PRINT", false, 0, 0,
         "#!TOPIC\nContents\nFirst.\n\nSecond.\n#!TOPIC\nOther\nOther text.\n"},
        {"demo step 2", "p.md:22", "", true, 2, 0,
         "#!TOPIC\ncontents\nChanged.\n#!TOPIC\nOther\nOther text.\n#!TOPIC\nThird\n"},
        {"single", "p.md:27", "", false, 0, 351, "#!TOPIC\nOnly\nx\n"},
    };
    // The size asserted above keeps the examples and the three rows in step.
    for (std::size_t i = 0; i < examples.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(examples[i].name, cases[i].name);
        EXPECT_EQ(examples[i].where, cases[i].where);
        EXPECT_EQ(examples[i].tags, cases[i].tags);
        EXPECT_EQ(examples[i].inc, cases[i].inc);
        EXPECT_EQ(examples[i].files.size(), cases[i].files);
        EXPECT_EQ(examples[i].fails, cases[i].fails);
        EXPECT_EQ(examples[i].importText(), cases[i].importText);
    }
}

TEST(GuideExamples, EveryExampleBuildsAsTheGuideSays) {
    ASSERT_FALSE(sourceDir().empty()) << "run through ctest";
    const std::vector<GuideExample> examples = GuideExamples::read(guideDir());
    const std::map<int, std::string> table = stringTable();
    // The tutorial's last step is the whole help file the guide builds.
    std::set<std::string> names;
    // "tutorial step 3" is entered as "tutorial". A name without " step " goes in whole, since
    // find then returns npos and substr takes everything.
    for (const GuideExample& e : examples)
        names.insert(e.name.substr(0, e.name.find(" step ")));
    ASSERT_TRUE(names.count("tutorial")) << "no tutorial example found in " << guideDir();

    // A few builds at a time: each is three processes of its own directory.
    constexpr std::size_t kAtOnce = 6;
    // Each group is waited for before the next one starts. With seven examples the first round
    // takes 0 to 5 and the second takes 6 alone, where std::min stops the inner loop at the end.
    for (std::size_t first = 0; first < examples.size(); first += kAtOnce) {
        std::vector<ExampleRun> runs;
        for (std::size_t i = first; i < std::min(first + kAtOnce, examples.size()); ++i)
            runs.push_back({&examples[i], std::make_unique<TempDir>()});
        // All imports of the group are started before the first is waited for, which lets them run
        // side by side. The text and the files an example names must be in its directory by then.
        for (ExampleRun& r : runs) {
            const GuideExample& e = *r.example;
            writeFileBytes(*r.dir / "EXAMPLE.TXT", e.importText());
            for (const std::string& file : e.files)
                fs::copy_file(guideDir() / file, *r.dir / file);
            r.pid = startCli(*r.dir, launchFor(r, {"import", (*r.dir / "EXAMPLE.QXN").string(),
                                                   (*r.dir / "EXAMPLE.TXT").string(), "--delimiter",
                                                   GuideExamples::kDelimiter}));
        }
        // The builds read the folders the imports write, so every import of the group has to end
        // before the next loop.
        for (ExampleRun& r : runs)
            r.result = waitCli(*r.dir, r.pid);
        for (ExampleRun& r : runs) {
            const GuideExample& e = *r.example;
            std::vector<std::string> args = {"--no", "build", (*r.dir / "EXAMPLE.QXN").string()};
            if (!e.tags.empty())
                args.insert(args.end(), {"--tags", e.tags});
            if (e.inc)
                args.push_back("--inc");
            // After a failed import no build is started; -1 tells the loop below that there is no
            // process to wait for and that result holds the import's messages.
            r.pid = r.result.status == 0 ? startCli(*r.dir, launchFor(r, args)) : -1;
        }
        for (ExampleRun& r : runs) {
            const GuideExample& e = *r.example;
            SCOPED_TRACE(e.name + " (" + e.where + ")");
            // Reported without ending the test, so the other builds of the group are still waited
            // for and checked.
            if (r.pid < 0) {
                ADD_FAILURE() << "import failed: " << r.result.err;
                continue;
            }
            const CliRun built = waitCli(*r.dir, r.pid);
            // An example marked with a message number must be refused with that message. The
            // number has to be in the table before its text is used, and the output files are not
            // looked at.
            if (e.fails) {
                const auto text = table.find(e.fails);
                ASSERT_NE(text, table.end()) << "no message " << e.fails;
                EXPECT_EQ(built.status, 1) << built.err;
                // The message appears with names and numbers filled in, so only its longest
                // unchanging piece can be searched for.
                EXPECT_NE(built.err.find(fixedPiece(text->second)), std::string::npos)
                    << "message " << e.fails << " not shown: " << built.err;
                continue;
            }
            EXPECT_EQ(built.status, 0) << built.err;
            EXPECT_EQ(problemLines(built.err), "") << built.err;
            // Exit status 0 does not rule out warnings, so both the program's messages and the
            // results file are searched.
            const std::string results = readFileBytes(*r.dir / "EXAMPLE.HPO");
            EXPECT_EQ(problemLines(results), "") << results;
            EXPECT_TRUE(fs::exists(*r.dir / "EXAMPLE.HLP"));
        }
    }
}

TEST(GuideExamples, QuotedMessagesAreTheStringTablesTexts) {
    ASSERT_FALSE(sourceDir().empty()) << "run through ctest";
    const std::map<int, std::string> table = stringTable();
    // Catches a strings.txt whose rows no longer fit the pattern, before the guide's rows are
    // blamed for missing numbers.
    ASSERT_FALSE(table.empty());
    // A message row of the guide: | 167 | `Topic '%s': ...` |
    const std::regex quoted(R"(^\| (\d+) \| `(.*)` \|\s*$)");
    // Counts the rows found, so that a changed table layout in the guide fails at the end instead
    // of passing with nothing compared.
    int rows = 0;
    for (const auto& entry : fs::directory_iterator(guideDir())) {
        if (entry.path().extension() != ".md")
            continue;
        std::istringstream in(readFileBytes(entry.path()));
        int number = 0;
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            // Counted before the row test, so the trace gives the line's true number in the page,
            // starting at 1.
            ++number;
            if (!std::regex_match(line, m, quoted))
                continue;
            ++rows;
            SCOPED_TRACE(entry.path().filename().string() + ":" + std::to_string(number));
            const auto text = table.find(std::stoi(m[1]));
            ASSERT_NE(text, table.end()) << "no message " << m[1];
            // The table keeps its escapes as written, so the guide has to quote a \n as those two
            // characters too.
            EXPECT_EQ(m[2].str(), text->second);
        }
    }
    EXPECT_GT(rows, 0) << "the reference quotes no message";
}

TEST(GuideExamples, TheReferenceHasAnEntryAndAnExampleForEveryStatementAndParameter) {
    ASSERT_FALSE(sourceDir().empty()) << "run through ctest";
    const std::string markdown = readFileBytes(guideDir() / "reference.md");
    // The schema names are lowered as well, so the searches below ignore case. The examples are
    // parsed from the page as written, and only their import text is lowered.
    const std::string reference = lower(markdown);
    std::string examples;
    // Examples that are meant to fail do not count: a parameter has to appear in one that builds.
    for (const GuideExample& e : GuideExamples::parse(markdown, "reference.md"))
        if (!e.fails)
            examples += lower(e.importText());
    // A clean build cannot show these: the first warns at every build, the
    // second names a help compiler program of the author's own.
    const std::set<std::string> noExample = {"usenonscrollingtitles", "forcehelpcompilertouse"};
    // The flags of a definition shape its statements; they are no parameters an
    // author writes, and FontNumber is filled in by the build.
    const std::set<std::string> notWritten = {"allowoneinstance", "nameoptional", "nameisid",
                                              "nameisid8", "fontnumber"};
    // Group 1 is the name and group 2 all up to the first closing brace, which holds the
    // parameters.
    const std::regex definition(R"(MACRO\s+(\w+)\s*\{([^}]*)\})", std::regex::icase);
    // A quoted default is taken in with its parameter, so its words are not mistaken for names:
    // Foo = "a b", Bar gives Foo and Bar.
    const std::regex parameter(R"((\w+)\s*(=\s*"[^"]*")?\s*,?)");
    for (const char* schema : {"tcmlhelpattributes.txt", "tcmlrtfmacros.txt"}) {
        // The regex iterators point into this string, so it needs a name and must live as long as
        // the loop; the same goes for body below.
        const std::string text = readFileBytes(sourceDir() / "resources" / schema);
        for (auto d = std::sregex_iterator(text.begin(), text.end(), definition);
             d != std::sregex_iterator(); ++d) {
            const std::string type = lower((*d)[1]);
            EXPECT_NE(reference.find("### `" + type + "`"), std::string::npos)
                << "no heading for " << type;
            const std::string body = (*d)[2];
            for (auto p = std::sregex_iterator(body.begin(), body.end(), parameter);
                 p != std::sregex_iterator(); ++p) {
                const std::string name = lower((*p)[1]);
                if (notWritten.count(name))
                    continue;
                // The backquotes are part of the search, so a longer name that merely contains
                // this one does not count as its entry.
                EXPECT_NE(reference.find("`" + name + "`"), std::string::npos)
                    << type << " parameter " << name << " is not in the reference";
                // Tested only after the reference check: these parameters still need their entry
                // and are excused from the example alone.
                if (noExample.count(name))
                    continue;
                // The \b and the equals sign demand the whole name in use: for "title", neither
                // "subtitle=" nor "titles=" is enough.
                EXPECT_TRUE(std::regex_search(examples, std::regex("\\b" + name + "\\s*=")))
                    << type << " parameter " << name << " is in no example";
            }
        }
    }
}

TEST(GuideExamples, TheProgramsHelpHoldsTheGuidesPagesAsTheyAreNow) {
    ASSERT_FALSE(sourceDir().empty()) << "run through ctest";
    if (!pandocInstalled())
        GTEST_SKIP() << "pandoc is not installed (scripts/deps.sh installs it)";
    TempDir out;
    // std::system passes the line to the shell, which sets the variable for this one command; the
    // script then writes its pages to the temporary directory and the stored help stays as it is.
    const std::string command = "TOPICRAFT_HELP_OUT=" + out.path().string() + " " +
                                (sourceDir() / "scripts" / "guide-html.sh").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path help = sourceDir() / "resources" / "help";
    int pages = 0;
    // The comparison starts from what the script has just made, so a file that lies only in
    // resources/help is not looked at.
    for (const auto& made : fs::directory_iterator(out.path())) {
        const std::string name = made.path().filename().string();
        SCOPED_TRACE(name + ": run scripts/guide-html.sh");
        // Adds 1 for a page and 0 for another kind of file, which is still compared.
        pages += made.path().extension() == ".htm";
        ASSERT_TRUE(fs::exists(help / name));
        // EXPECT_TRUE on the comparison keeps a failure short, where EXPECT_EQ would print both
        // files.
        EXPECT_TRUE(readFileBytes(help / name) == readFileBytes(made.path())) << "out of date";
    }
    // Without the count, a script that succeeds but makes no page would pass.
    EXPECT_EQ(pages, 3);
}
