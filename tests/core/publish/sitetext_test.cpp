// The words of the search index and the texts of the site's script.
#include "core/publish/indexpage.h"
#include "core/publish/searchindex.h"
#include "core/publish/sitetext.h"

#include <gtest/gtest.h>

namespace topicraft::publish {
namespace {

// Each tag turns into one space, so words of neighbouring elements do not run together: the four
// tags of the first case give one space before "one", one between the words and two at the end. A
// reference that cannot be resolved stays as written, and a tag that is never closed is dropped.
TEST(SiteText, PlainTextOfHtml) {
    struct Case {
        std::string_view html, text;
    } cases[] = {
        {"<p>one<b>two</b></p>", " one two  "},
        {"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39;", "a & b <c> \"d\" 'e'"},
        {"&#233;&#xE9;&#160;", "\xc3\xa9\xc3\xa9\xc2\xa0"},
        {"&unknown; & &#xZZ; &", "&unknown; & &#xZZ; &"},
        {"&#1114112;", "&#1114112;"}, // past the last character: left as written
        {"cut <p", "cut "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainTextOfHtml(c.html), c.text) << c.html;
}

TEST(SiteText, ScriptStringsCannotEndTheirScript) {
    struct Case {
        std::string_view in, out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a \"q\" \\ b", "\"a \\\"q\\\" \\\\ b\""},
        {"</script>", "\"<\\/script>\""},
        {"line\nend\t", "\"line\\u000aend\\u0009\""},
        {"a/b", "\"a/b\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jsString(c.in), c.out) << c.in;
}

// Words come in the order of their first appearance and once each. Lower case covers letters
// beyond ASCII: the bytes c3 89 become c3 a9.
TEST(SearchIndex, WordsAreLowerCaseRunsOfLettersAndDigits) {
    struct Case {
        std::string_view text;
        std::vector<std::string> words;
    } cases[] = {
        {"Create a Folder, a folder!", {"create", "a", "folder"}},
        {"F9 (Create Help) Shift+F9", {"f9", "create", "help", "shift"}},
        {"Caf\xc3\x89 cr\xc3\xa8me", {"caf\xc3\xa9", "cr\xc3\xa8me"}},
        {"  --  ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchIndex::wordsOf(c.text), c.words) << c.text;
}

// Pages are numbered from 0 in the order added, and words are sorted. Title words count as well,
// which is where "alpha" and "one" come from, while "&amp;" is decoded first and leaves no word
// "amp".
TEST(SearchIndex, TheScriptListsPagesAndTheirWords) {
    SearchIndex index;
    index.addPage("A.html", "Alpha \"one\"", "<p>First <b>letter</b></p>");
    index.addPage("B.html", "Beta", "<p>Second letter &amp; more</p>");
    EXPECT_EQ(index.script(), "var topicraftWords = {\"pages\": [\n"
                              "[\"A.html\", \"Alpha \\\"one\\\"\"],\n"
                              "[\"B.html\", \"Beta\"]\n],\n\"words\": {\n"
                              "\"alpha\": [0],\n\"beta\": [1],\n\"first\": [0],\n"
                              "\"letter\": [0,1],\n\"more\": [1],\n\"one\": [0],\n"
                              "\"second\": [1]\n}};\n");
}

TEST(IndexPage, KeywordsSortedWithoutRegardToCaseAndGrouped) {
    IndexPage index;
    index.add("beta", "B.html", "Beta");
    index.add("Alpha", "A.html", "Alpha");
    index.add("letter", "A.html", "Alpha");
    index.add("LETTER", "B.html", "Beta");
    index.add("letter", "A.html", "Alpha"); // the same page once
    index.add("  ", "A.html", "Alpha");     // no keyword
    index.add("<x>", "C.html", "C & D");
    // Keywords that do not start with a letter gather under "#", whose id carries the character's
    // hex code, 23. A keyword with one page is itself the link; "letter" and "LETTER" merge under
    // the first spelling and list their two pages by title.
    EXPECT_EQ(index.html(), "<p class=\"letters\">\n<a href=\"#letter--23\">#</a>\n"
                            "<a href=\"#letter-A\">A</a>\n<a href=\"#letter-B\">B</a>\n"
                            "<a href=\"#letter-L\">L</a>\n</p>\n"
                            "<h2 id=\"letter--23\">#</h2>\n<ul class=\"keywords\">\n"
                            "<li><a href=\"C.html\">&lt;x&gt;</a></li>\n</ul>\n"
                            "<h2 id=\"letter-A\">A</h2>\n<ul class=\"keywords\">\n"
                            "<li><a href=\"A.html\">Alpha</a></li>\n</ul>\n"
                            "<h2 id=\"letter-B\">B</h2>\n<ul class=\"keywords\">\n"
                            "<li><a href=\"B.html\">beta</a></li>\n</ul>\n"
                            "<h2 id=\"letter-L\">L</h2>\n<ul class=\"keywords\">\n"
                            "<li>letter\n<ul>\n<li><a href=\"A.html\">Alpha</a></li>\n"
                            "<li><a href=\"B.html\">Beta</a></li>\n</ul>\n</li>\n</ul>\n");
    EXPECT_TRUE(IndexPage().html().empty());
}

} // namespace
} // namespace topicraft::publish
