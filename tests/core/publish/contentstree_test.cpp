// The contents file read as the help viewer reads it, and written as the
// site's tree.
#include "core/publish/contentstree.h"

#include <gtest/gtest.h>

namespace topicraft::publish {
namespace {

// Links by context string; an empty href shows the entry as text.
std::string treeHtml(std::string_view cnt) {
    return ContentsTree::parse(cnt).html([](const ContentsTree::Node& n) -> std::string {
        // Macro entries leave the context empty too, as FieldsOfAnEntry checks, so either
        // condition alone would give "Run <it>" no link.
        if (!n.macro.empty() || n.context.empty())
            return {};
        return (n.helpFile.empty() ? "" : n.helpFile + "/") + n.context + ".html";
    });
}

TEST(ContentsTree, EntriesBooksAndLevels) {
    // Each row compares the whole HTML, so a changed line break or attribute fails it. Rows end
    // lines with either CRLF or LF, and the parser must take both. In the nested case, After at
    // level 1 closes Inner and Outer and becomes Outer's sibling.
    struct Case {
        std::string_view name, cnt, html;
    } cases[] = {
        {"a topic at the top", "1 Alpha=ALPHA\r\n",
         "<ul class=\"tree\">\n<li><a href=\"ALPHA.html\">Alpha</a></li>\n</ul>\n"},
        {"a book with two topics; the directives pass",
         ":Base X.HLP\r\n:Title T\r\n1 Book\r\n2 A=A\r\n2 B=B\r\n:Index I=X.HLP\r\n",
         "<ul class=\"tree\">\n<li><details open><summary>Book</summary>\n<ul>\n"
         "<li><a href=\"A.html\">A</a></li>\n<li><a href=\"B.html\">B</a></li>\n</ul>\n"
         "</details></li>\n</ul>\n"},
        {"nested books close at a lower level; inner books start closed",
         "1 Outer\n2 Inner\n3 Deep=DEEP\n1 After=AFTER\n",
         "<ul class=\"tree\">\n<li><details open><summary>Outer</summary>\n<ul>\n"
         "<li><details><summary>Inner</summary>\n<ul>\n"
         "<li><a href=\"DEEP.html\">Deep</a></li>\n</ul>\n</details></li>\n</ul>\n"
         "</details></li>\n<li><a href=\"AFTER.html\">After</a></li>\n</ul>\n"},
        {"a level too deep hangs under the deepest open book", "1 Book\n4 Far=FAR\n",
         "<ul class=\"tree\">\n<li><details open><summary>Book</summary>\n<ul>\n"
         "<li><a href=\"FAR.html\">Far</a></li>\n</ul>\n</details></li>\n</ul>\n"},
        {"an escaped '=' belongs to the text; a window and another file",
         "1 a\\=b=AB>win\n1 Other=OTHER@OTHER.HLP\n",
         "<ul class=\"tree\">\n<li><a href=\"AB.html\">a=b</a></li>\n"
         "<li><a href=\"OTHER.HLP/OTHER.html\">Other</a></li>\n</ul>\n"},
        {"a macro entry is text; markup in texts is escaped",
         "1 Run <it>=!ExecProgram(\"x\")\n1 <b>&=X\n",
         "<ul class=\"tree\">\n<li><span class=\"entry\">Run &lt;it&gt;</span></li>\n"
         "<li><a href=\"X.html\">&lt;b&gt;&amp;</a></li>\n</ul>\n"},
        {"no level, or a zero level, is no entry", "Book\n0 Zero=Z\n\n",
         "<ul class=\"tree\">\n</ul>\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(treeHtml(c.cnt), c.html) << c.name;
}

// Checks the parsed nodes directly, since the window never reaches the HTML that treeHtml builds.
TEST(ContentsTree, FieldsOfAnEntry) {
    // The input holds single-byte text, where \xe9 is one byte. The entry's target reads as
    // context, then @file, then >window.
    const ContentsTree tree = ContentsTree::parse(
        ":Title  Sample \xe9\r\n1 Caf\xe9=CAFE@OTHER.HLP>shortcut\r\n1 Go=!JumpId(`a', `b')\r\n");
    // The spaces after :Title are dropped, and the byte E9 becomes the UTF-8 pair C3 A9.
    EXPECT_EQ(tree.title(), "Sample \xc3\xa9");
    // An assertion, because the lines below index roots 0 and 1. The :Title line adds no root.
    ASSERT_EQ(tree.roots().size(), 2u);
    const ContentsTree::Node& cafe = tree.roots()[0];
    EXPECT_EQ(cafe.text, "Caf\xc3\xa9");
    EXPECT_EQ(cafe.context, "CAFE");
    EXPECT_EQ(cafe.helpFile, "OTHER.HLP");
    EXPECT_EQ(cafe.window, "shortcut");
    // An entry with a target after '=' is a topic; a line such as "1 Book" opens a book.
    EXPECT_FALSE(cafe.book);
    // Only the leading '!' is removed; the quotes and the comma stay as written.
    EXPECT_EQ(tree.roots()[1].macro, "JumpId(`a', `b')");
    EXPECT_TRUE(tree.roots()[1].context.empty());
}

} // namespace
} // namespace topicraft::publish
