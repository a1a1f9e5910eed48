// The published sample opened in a real browser (headless Chromium): the
// search page's script finds the topics that hold the words asked for.
#include "clirunner.h"
#include "pandoc.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Tries the two command names in order and returns the first one commandExists finds. Null means
// neither is there, and the test then skips instead of failing.
const char* chromium() {
    for (const char* name : {"chromium", "chromium-browser"})
        if (commandExists(name))
            return name;
    return nullptr;
}

// The page's DOM after its scripts ran.
std::string dumpDom(const TempDir& dir, const char* browser, const std::string& url) {
    // Each call writes to the same file, and the shell's redirection empties it first, so a query
    // never reads the page of the one before.
    const fs::path out = dir / "dom.html";
    // The single quotes keep the shell from acting on characters such as the ? in the URL. A
    // browser that hangs is ended after 120 seconds, and timeout then gives a nonzero status.
    const std::string command = std::string("timeout 120 ") + browser +
                                " --headless --no-sandbox --disable-gpu --user-data-dir='" +
                                (dir / "profile").string() + "' --dump-dom '" + url + "' > '" +
                                out.string() + "' 2>/dev/null";
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a string.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return readFileBytes(out);
}

} // namespace

TEST(CliPublishBrowser, TheSearchScriptFindsTheTopicsOfTheWordsAsked) {
    const char* browser = chromium();
    if (!browser)
        GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";
    TempDir dir;
    const char* sourceDir = std::getenv("TOPICRAFT_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "run through ctest";
    CliLaunch launch;
    launch.env = {"TOPICRAFT_HOME=" + (dir / "config").string(),
                  "XDG_CACHE_HOME=" + (dir / "cache").string()};
    launch.args = {"import", (dir / "SAMPLHLP.QXN").string(),
                   std::string(sourceDir) + "/samples/SAMPLHLP.TXT", "--delimiter", "#!TOPIC"};
    ASSERT_EQ(cli(dir, launch).status, 0);
    // Only the arguments change: the environment set above stays, so both runs share the settings
    // and cache inside the temporary directory.
    launch.args = {"publish", (dir / "SAMPLHLP.QXN").string()};
    ASSERT_EQ(cli(dir, launch).status, 0);
    const std::string search = "file://" + (dir / "SAMPLHLP.html" / "search-topics.html").string();

    // An empty status is not checked. Entries of notFound are prefixes of a link target, so "IDH_"
    // rules out every link that begins that way.
    struct Case {
        std::string query;
        std::vector<std::string> found, notFound;
        std::string status;
    } cases[] = {
        {"centred", {"IDH_FORMATTING.html"}, {"IDH_LISTS.html"}, "1 topics found."},
        // Every word must be in the page; a word matches the words it begins.
        {"Folder+topic", {"IDH_START.html", "IDH_WRITING_TOPICS.html"}, {"IDH_LISTS.html"}, ""},
        {"nested+numb", {"IDH_LISTS.html"}, {"IDH_START.html"}, "1 topics found."},
        {"zzyzx", {}, {"IDH_"}, "No topics found."},
    };
    for (const Case& c : cases) {
        const std::string dom = dumpDom(dir, browser, search + "?q=" + c.query);
        const std::size_t results = dom.find("<ol id=\"search-results\">");
        ASSERT_NE(results, std::string::npos) << c.query << "\n" << dom;
        // Cut down to the result list, so that links elsewhere on the page count neither as found
        // nor as wrongly found.
        const std::string listed = dom.substr(results, dom.find("</ol>", results) - results);
        for (const std::string& f : c.found)
            EXPECT_NE(listed.find("<a href=\"" + f + "\">"), std::string::npos)
                << c.query << ": " << f << "\n"
                << listed;
        for (const std::string& f : c.notFound)
            EXPECT_EQ(listed.find("<a href=\"" + f), std::string::npos)
                << c.query << ": " << f << "\n"
                << listed;
        if (!c.status.empty())
            EXPECT_NE(dom.find(c.status + "</p>"), std::string::npos) << c.query;
        // The note for readers without script is gone once the script ran.
        EXPECT_NE(dom.find("<p id=\"search-note\" hidden"), std::string::npos) << c.query;
    }
}
