/*
 * Tests the include check and the link graph it rests on, first on a tree written to a temporary
 * directory, then on small graph texts, and last on the project's own sources. The made-up cases
 * pin which includes count as violations; the last test applies the same check to the real tree
 * and expects none. Violations are compared as text through describe(), so a failure shows the
 * offending includes.
 */
#include "includeclosure.h"
#include "tempdir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using topicraft::testing::IncludeClosure;
using topicraft::testing::LinkGraph;
using topicraft::testing::readFileBytes;
using topicraft::testing::TempDir;
using topicraft::testing::writeFileBytes;

namespace {

// Gives one line per violation with the path relative to `root`, and an empty string when there
// are none, which is what the real tree is compared with.
std::string describe(const std::vector<IncludeClosure::Violation>& found, const fs::path& root) {
    std::ostringstream out;
    for (const auto& v : found)
        out << fs::relative(v.file, root).generic_string() << ":" << v.line << " names \""
            << v.header << "\" of " << v.owner << ", outside what " << v.includer << " links\n";
    return out.str();
}

} // namespace

// A small tree whose link lines say: top -> mid -> low -> iface, mid links
// hidden for itself only, and one directory holds two targets.
TEST(IncludeClosure, FindsTheIncludesThatReachOutsideTheLinkClosure) {
    TempDir dir;
    const fs::path src = dir / "src";
    const struct {
        const char* path;
        const char* text;
    } files[] = {
        {"low/a.h", "#include \"top/t.h\"\n"},                         // up: found
        {"low/a.cpp", "#include \"low/a.h\"\n#include \"mid/m.h\"\n"}, // up: found
        {"mid/m.h", "#include \"low/a.h\"\n"},
        {"mid/m.cpp", "#include \"m.h\"\n#include \"hidden/h.h\"\n"},
        {"hidden/h.h", ""},
        {"hidden/h.cpp", "#include \"hidden/h.h\"\n"},
        {"iface/i.h", ""},
        {"top/t.h", ""},
        // low passes on through mid, iface through low; hidden is mid's own.
        {"top/t.cpp", "#include \"low/a.h\"\n#include \"iface/i.h\"\n"
                      "  #  include \"hidden/h.h\"\n#include <vector>\n#include \"gen/none.h\"\n"},
        {"two/x.h", ""},
        {"two/x.cpp", "#include \"two/x.h\"\n#include \"low/a.h\"\n"},
        {"two/y.cpp", "#include \"two/x.h\"\n"}, // x.h is twoA's by its source
        {"stray.cpp", "#include \"top/t.h\"\n"}, // of no target: passed over
    };
    for (const auto& f : files) {
        fs::create_directories((src / f.path).parent_path());
        writeFileBytes(src / f.path, f.text);
    }
    const std::string s = src.string() + "/";
    // "link" is what a target uses itself, "ilink" what it passes on. From top the closure runs
    // over mid to low (mid's ilink) and iface (low's ilink), giving top, mid, low and iface. mid
    // names hidden only as a link, so top does not see it.
    const std::string graph =
        "target low " + s + "low\nsource " + s + "low/a.cpp\nlink iface\nilink iface\n" +
        "target mid " + s + "mid\nsource " + s + "mid/m.cpp\nlink low\nlink hidden\nilink low\n" +
        "target hidden " + s + "hidden\nsource " + s + "hidden/h.cpp\n" + "target iface " + s +
        "iface\n" + "target top " + s + "top\nsource " + s + "top/t.cpp\nlink mid\n" +
        "target twoA " + s + "two\nsource " + s + "two/x.cpp\nlink low\n" + "target twoB " + s +
        "two\nsource " + s + "two/y.cpp\n";
    IncludeClosure check(LinkGraph::parse(graph), {src});
    // The order is that of the sorted paths, so low/a.cpp comes before low/a.h. The third line of
    // top/t.cpp shows that blanks around the # do not hide an include, and gen/none.h is missing
    // from the list because it resolves to no file.
    EXPECT_EQ(describe(check.check({src}), src),
              "low/a.cpp:2 names \"mid/m.h\" of mid, outside what low links\n"
              "low/a.h:1 names \"top/t.h\" of top, outside what low links\n"
              "top/t.cpp:3 names \"hidden/h.h\" of hidden, outside what top links\n"
              "two/y.cpp:1 names \"two/x.h\" of twoA, outside what twoB links\n");
    // iface lists no source, so its header is found through the target's directory. x.h has x.cpp
    // beside it, which settles on twoA although twoB has a source there too.
    EXPECT_EQ(check.ownersOf(src / "iface/i.h"), std::set<std::string>{"iface"});
    EXPECT_EQ(check.ownersOf(src / "two/x.h"), std::set<std::string>{"twoA"});
}

TEST(IncludeClosure, ALinkGraphLineOfUnknownKindIsAnError) {
    // The key must match exactly: "sources" is not "source".
    EXPECT_THROW(LinkGraph::parse("target a /x\nsources /x/a.cpp\n"), std::runtime_error);
    EXPECT_THROW(LinkGraph::parse("link a\n"), std::runtime_error); // before any target
    const LinkGraph g =
        LinkGraph::parse("target a /x\nlink b\n\ntarget b /y\nilink c\ntarget c /z\n");
    // a links b and b passes on c, so a reaches all three; c links nothing and reaches only
    // itself. The blank line between the targets is skipped.
    EXPECT_EQ(g.closure("a"), (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(g.closure("c"), std::set<std::string>{"c"});
}

// The real tree against the link lines CMake wrote when it configured this
// build.
TEST(IncludeClosure, EveryIncludeOfTheTreeNamesAHeaderItsTargetLinks) {
    const char* env = std::getenv("TOPICRAFT_SOURCE_DIR");
    ASSERT_NE(env, nullptr);
    const fs::path root = env;
    const char* graphEnv = std::getenv("TOPICRAFT_LINK_GRAPH");
    // The environment variable takes precedence over the path compiled in.
    const fs::path graphFile = graphEnv ? fs::path(graphEnv) : fs::path(TOPICRAFT_LINK_GRAPH);
    const LinkGraph graph = LinkGraph::parse(readFileBytes(graphFile));
    IncludeClosure check(graph, {root / "src", root / "tests/support"});
    // If the graph's paths belonged to another tree, files would have no owner and be passed over,
    // and the check would find nothing wrong. One header with a known owner rules that out before
    // the check runs.
    ASSERT_EQ(check.ownersOf(root / "src/core/base/ansi.h"),
              std::set<std::string>{"topicraft_base"})
        << "the link graph does not describe this tree: " << graphFile;
    const auto found = check.check({root / "src", root / "tests"});
    // An empty list of violations means something only if includes were in fact compared.
    EXPECT_GT(check.includesChecked(), 0u);
    EXPECT_EQ(describe(found, root), "");
}
