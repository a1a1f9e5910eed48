// Page bodies of small folders: one statement kind per case, the HTML it
// becomes, and the warnings for what a page cannot show.
#include "core/base/messageids.h"
#include "pagefixture.h"
#include "scriptedmessages.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace topicraft::testing {
namespace {

TEST(HtmlBody, TitleParagraphsAndEscaping) {
    ScriptedMessages sink;
    PageFixture f;
    f.addTopic("Contents", "x");
    f.addTopic("A <b> & \"c\"", "one & <two>\r\n\r\n'three' \xe9\tfour\r\n");
    publish::TopicPage page;
    ASSERT_TRUE(f.render("A <b> & \"c\"", page));
    EXPECT_EQ(page.title, "A <b> & \"c\"");
    EXPECT_EQ(page.contextString, "A_<B>_&_\"C\"");
    EXPECT_EQ(page.bodyHtml,
              "<h1 class=\"tc-title\">A &lt;b&gt; &amp; &quot;c&quot;</h1>\n"
              "<p>one &amp; &lt;two&gt;</p>\n"
              "<p class=\"tc-blank\">&#160;</p>\n"
              "<p>&#39;three&#39; \xc3\xa9<span class=\"tc-tab\">&#8195;</span>four</p>\n");
    EXPECT_TRUE(page.warnings.empty());
    std::string report;
    EXPECT_TRUE(tidyAccepts(page.bodyHtml, report)) << report;
}

TEST(HtmlBody, PageStemsStayInsideTheSite) {
    struct Case {
        std::string_view context, stem;
    } cases[] = {
        {"IDH_CONTENTS", "IDH_CONTENTS"}, {"../ETC", "-2E-2E-2FETC"},
        {".HIDDEN", "-2EHIDDEN"},         {"A-B", "A-2DB"},
        {"A B\xe9", "A-20B-E9"},          {"", "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(publish::pageStem(c.context), c.stem) << c.context;
}

} // namespace
} // namespace topicraft::testing

namespace topicraft::testing {
namespace {

// A fixture folder with a window, a topic to jump to and two popups; the
// topic "Here" holds the text of each case.
struct Golden {
    const char* text;
    const char* body; // after the title
    std::vector<std::string> warnings;
};

void addNeighbours(PageFixture& f) {
    f.addTopic("Contents", "x");
    f.addTopic("~RtfMacros",
               "DefineWin side { title = \"Side 'W' <x> &\" }\r\n"
               "RtfFont Odd { FontName = \"Co'ur<ier>; New\" }\r\n"
               "RtfMacro Hidden { RTFBeforeText = \"{\\v\", RTFAfterText = \"}\" }\r\n");
    f.addTopic("Other", "o");
    f.addTopic("Pop", "popup [~REF Pop2]");
    f.addTopic("Pop2", "second popup");
}

TEST(HtmlBody, GoldenPagesOfEachStatementKind) {
    const std::string skippedRtf = "Topic 'Here': RTF skipped, a web page cannot show its RTF";
    const Golden cases[] = {
        {"plain\r\n\r\nsecond line",
         "<p>plain</p>\n<p class=\"tc-blank\">&#160;</p>\n<p>second line</p>\n",
         {}},
        {"[~Bold strong] and [~Italic it] [~wUnderline u] [~WColorRed red] [~Wstrikeout s] "
         "[~Wsmallcaps sc] [~WBoldItalic bi]",
         "<p><b>strong</b> and <i>it</i> <u>u</u> <span style=\"color:#ff0000\">red</span> "
         "<s>s</s> <span style=\"font-variant:small-caps\">sc</span> <b><i>bi</i></b></p>\n",
         {}},
        // Without text a format holds to the end of the line.
        {"[~Bold]bold to end\r\nnext line", "<p><b>bold to end</b></p>\n<p>next line</p>\n", {}},
        {"[~JUMP Other] [~JUMPWin side::Other] [~JUMPShowText look::Other]",
         "<p><a href=\"OTHER.html\">Other</a> <a href=\"OTHER.html\" class=\"tc-window\" "
         "title=\"Side &#39;W&#39; &lt;x&gt; &amp;\">Other</a> <a "
         "href=\"OTHER.html\">look</a></p>\n",
         {}},
        // Popups read on the same page, also a popup's own popups, each once.
        {"[~REF Pop] [~REFShowText again::Pop]",
         "<p><a href=\"#popup-POP\" class=\"tc-popup\">Pop</a> <a href=\"#popup-POP\" "
         "class=\"tc-popup\">again</a></p>\n"
         "<aside id=\"popup-POP\" class=\"tc-popup-text\">\n<h2>Pop</h2>\n"
         "<p>popup <a href=\"#popup-POP2\" class=\"tc-popup\">Pop2</a></p>\n</aside>\n"
         "<aside id=\"popup-POP2\" class=\"tc-popup-text\">\n<h2>Pop2</h2>\n"
         "<p>second popup</p>\n</aside>\n",
         {}},
        {"[~JumpToContext {VisibleText = \"Far\", contextString = \"IDH_F\", helpFile = "
         "\"sub\\\\other.hlp\"}]",
         "<p><a href=\"../other.html/IDH_F.html\">Far</a></p>\n",
         {}},
        // A context string the author typed finds its page in any case.
        {"[~JumpToContext {VisibleText = \"Near\", contextString = \"other\"}] [~RefToContext "
         "{VisibleText = \"Up\", contextString = \"pop2\"}]",
         "<p><a href=\"OTHER.html\">Near</a> <a href=\"#popup-POP2\" "
         "class=\"tc-popup\">Up</a></p>\n"
         "<aside id=\"popup-POP2\" class=\"tc-popup-text\">\n<h2>Pop2</h2>\n<p>second popup</p>\n"
         "</aside>\n",
         {}},
        {"[~HelpMacro {VisibleText = \"Run\", Macro = \"Exit()\"}] [~HelpMacro {VisibleText = "
         "\"Again\", Macro = \"Exit()\"}]",
         "<p><span class=\"tc-macro\">Run</span> <span class=\"tc-macro\">Again</span></p>\n",
         {"Topic 'Here': help macro Exit() skipped, it has no meaning on a web page"}},
        {"[~RTF \\qc ]x [~RTF \\b]", "<p>x </p>\n", {skippedRtf}},
        // Lines of raw RTF leave no empty lines behind.
        {"[~RTFON]\r\n{\\b raw}\r\n\\par more\r\n[~RTFOFF]\r\n\r\nafter",
         "<p class=\"tc-blank\">&#160;</p>\n<p>after</p>\n",
         {"Topic 'Here': RTFON skipped, a web page cannot show its RTF"}},
        {"[~Button Press]",
         "<p class=\"tc-blank\">&#160;</p>\n",
         {"Topic 'Here': Button skipped, a web page cannot show its RTF"}},
        {"[~StartList]\r\n[~Item]one\r\n[~Item]two\r\n[~EndList]\r\nafter",
         "<ul class=\"tc-list\">\n<li>one</li>\n<li>two</li>\n</ul>\n<p>after</p>\n",
         {}},
        {"[~StartList NUMERIC]\r\n[~Item]one\r\n[~Item]two\r\n[~EndList]",
         "<ol class=\"tc-list\">\n<li>one</li>\n<li>two</li>\n</ol>\n",
         {}},
        // Lists nest as written; a line without an item belongs to the item before it.
        {"[~StartList]\r\n[~Item]a\r\nmore\r\n[~StartList NUMERIC]\r\n[~Item]one\r\n[~EndList]"
         "\r\n[~Item]b\r\n[~EndList]\r\nafter",
         "<ul class=\"tc-list\">\n<li>a<p>more</p>\n<ol class=\"tc-list\">\n<li>one</li>\n</ol>\n"
         "</li>\n<li>b</li>\n</ul>\n<p>after</p>\n",
         {}},
        {"[~wListBulletRtf \\'bb]\r\n[~StartList]\r\n[~Item]own\r\n[~EndList]",
         "<ul class=\"tc-list\" style=\"list-style-type:none\">\n<li><span "
         "class=\"tc-mark\">\xc2\xbb</span> own</li>\n</ul>\n",
         {}},
        {"[~Indent+]indented\r\n[~Indent0]back",
         "<p style=\"margin-left:1.8em\">indented</p>\n<p>back</p>\n",
         {}},
        {"[~QXNFontText sans] [~wPointSize 14]big[~wPointSizeNormal] n",
         "<p><span style=\"font-family:'MS Sans Serif',sans-serif\">sans</span> <span "
         "style=\"font-size:140%\">big</span> n</p>\n",
         {}},
        // Nothing in a face name leaves the style attribute or the CSS string.
        {"[~Odd odd]", "<p><span style=\"font-family:'Courier New'\">odd</span></p>\n", {}},
        {"[~WNextLine]a[~WNextLine]b", "<p><br>a<br>b</p>\n", {}},
        {"[~Bitmap pic\"x.bmp] [~JUMPShowBitmap a.bmp::Other]",
         "<p><img class=\"tc-bitmap\" src=\"pic%22x.bmp\" alt=\"pic&quot;x.bmp\"> <a "
         "href=\"OTHER.html\"><img class=\"tc-bitmap\" src=\"a.bmp\" alt=\"a.bmp\"></a></p>\n",
         {}},
        {"[~wCurTopicName] <&>", "<p>Here &lt;&amp;&gt;</p>\n", {}},
        // Hidden RTF text is for the help compiler.
        {"[~Hidden secret] shown", "<p> shown</p>\n", {}},
        // A page refers to a bitmap beside itself, whatever path the author gave.
        {"[~Bitmap ..\\art\\pic 1.bmp] [~Bitmap ..]",
         "<p><img class=\"tc-bitmap\" src=\"pic%201.bmp\" alt=\"..\\art\\pic 1.bmp\"> <img "
         "class=\"tc-bitmap\" src=\"_\" alt=\"..\"></p>\n",
         {}},
    };
    for (const Golden& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedMessages sink;
        PageFixture f;
        addNeighbours(f);
        f.addTopic("Here", c.text);
        publish::TopicPage page;
        ASSERT_TRUE(f.render("Here", page));
        const std::string heading = "<h1 class=\"tc-title\">Here</h1>\n";
        ASSERT_EQ(page.bodyHtml.substr(0, heading.size()), heading);
        EXPECT_EQ(page.bodyHtml.substr(heading.size()), c.body);
        EXPECT_EQ(page.warnings, c.warnings);
        EXPECT_TRUE(page.nonScrollingHtml.empty());
        std::string report;
        EXPECT_TRUE(tidyAccepts(page.bodyHtml, report)) << report;
    }
}

TEST(HtmlBody, LinksAreListedForTheLinkCheck) {
    ScriptedMessages sink;
    PageFixture f;
    addNeighbours(f);
    f.addTopic("Here", "[~JUMPWin side::Other] [~REF Pop] [~HelpMacro {VisibleText = \"R\", "
                       "Macro = \"Exit()\"}] [~JumpToContext {VisibleText = \"F\", "
                       "contextString = \"IDH_F\", helpFile = \"other.hlp\"}]");
    publish::TopicPage page;
    ASSERT_TRUE(f.render("Here", page));
    struct Expected {
        std::string target, href, window, helpFile;
        bool popup, macro;
    } expected[] = {
        {"OTHER", "OTHER.html", "side", "", false, false},
        {"POP", "#popup-POP", "", "", true, false},
        {"Exit()", "", "", "", false, true},
        {"IDH_F", "../other.html/IDH_F.html", "", "other.hlp", false, false},
        {"POP2", "#popup-POP2", "", "", true, false}, // from the popup's text
    };
    ASSERT_EQ(page.links.size(), std::size(expected));
    for (std::size_t i = 0; i < page.links.size(); ++i) {
        const publish::PageLink& l = page.links[i];
        const Expected& e = expected[i];
        EXPECT_EQ(l.target, e.target) << i;
        EXPECT_EQ(l.href, e.href) << i;
        EXPECT_EQ(l.window, e.window) << i;
        EXPECT_EQ(l.helpFile, e.helpFile) << i;
        EXPECT_EQ(l.popup, e.popup) << i;
        EXPECT_EQ(l.macro, e.macro) << i;
    }
}

} // namespace
} // namespace topicraft::testing

namespace topicraft::testing {
namespace {

// The well-formedness check itself finds a broken fragment.
TEST(HtmlBody, TheTidyCheckRefusesABrokenFragment) {
    std::string report;
    if (std::system("command -v tidy >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tidy is not installed";
    EXPECT_FALSE(tidyAccepts("<p><b>open</p>\n<a href=\"x>y</a>\n", report));
    EXPECT_TRUE(tidyAccepts("<p><b>closed</b></p>\n", report)) << report;
}

// What the topic frame decides: title shown or not and where, title RTF,
// keywords, the tags, the non-scrolling region.
TEST(HtmlBody, TheTopicFrame) {
    enum Kind { NonScrollingRegion, NonScrollingTitle, TitleRtf, NoTitle, Hidden, JumpText };
    struct Case {
        Kind kind;
        std::string text, nonScrolling, body;
        std::vector<std::string> keywords;
    } cases[] = {
        {NonScrollingRegion,
         "[~wStartNonScrollingRegion]\r\nHead [~Bold b]\r\n[~WendNonScrollingRegion]body",
         "<p>Head <b>b</b></p>\n",
         "<p> body</p>\n",
         {"Here", "one", "two <x>"}},
        {NonScrollingTitle,
         "body",
         "<h1 class=\"tc-title\">Here</h1>\n",
         "<p>body</p>\n",
         {"Here", "one", "two <x>"}},
        {TitleRtf,
         "body",
         "",
         "<h1 class=\"tc-title\"><i>Here</i></h1>\n<p>body</p>\n",
         {"Here", "one", "two <x>"}},
        {NoTitle, "body", "", "<p>body</p>\n", {"one", "two <x>"}},
        // Hidden by the tags: the page is there, its keywords are not.
        {Hidden,
         "body [~wKeywordsHere three]",
         "",
         "<h1 class=\"tc-title\">Here</h1>\n<p>body </p>\n",
         {}},
        {JumpText,
         "body [~wKeywordsHere three;four]",
         "",
         "<h1 class=\"tc-title\">Shown &lt;title&gt;</h1>\n<p>body </p>\n",
         {"Shown <title>", "one", "two <x>", "three", "four"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ScriptedMessages sink;
        PageFixture f;
        addNeighbours(f);
        helpgen::THelpDef* d = f.addTopic("Here", c.text);
        d->hasHelpTopic = true;
        d->keywords = "one;two <x>";
        switch (c.kind) {
        case NonScrollingRegion:
            d->noTopicTitleAtTop = true;
            break;
        case NonScrollingTitle:
            d->useNonScrollingTitle = true;
            break;
        case TitleRtf:
            d->editRare().rtfBeforeTitle = "{\\i";
            d->editRare().rtfAfterTitle = "}";
            break;
        case NoTitle:
            d->noTopicTitleAtTop = true;
            d->topicNameIsNotAKeyword = true;
            break;
        case Hidden:
            d->editRare().skipIfNotTag = "BETA";
            d->skipMeansHide = true;
            break;
        case JumpText:
            d->editRare().visibleJumpText = "Shown <title>";
            d->editRare().macros = "CloseWindow(`main')";
            break;
        }
        publish::TopicPage page;
        ASSERT_TRUE(f.render("Here", page));
        EXPECT_FALSE(page.leftOut);
        EXPECT_EQ(page.contextString, "HERE");
        EXPECT_EQ(page.title, c.kind == JumpText ? "Shown <title>" : "Here");
        EXPECT_EQ(page.nonScrollingHtml, c.nonScrolling);
        EXPECT_EQ(page.bodyHtml, c.body);
        EXPECT_EQ(page.keywords, c.keywords);
        // The macros a topic runs when it opens mean nothing on a page.
        EXPECT_EQ(page.warnings,
                  c.kind == JumpText
                      ? std::vector<std::string>{"Topic 'Here': help macro CloseWindow(`main') "
                                                 "skipped, it has no meaning on a web page"}
                      : std::vector<std::string>{});
        std::string report;
        EXPECT_TRUE(tidyAccepts(page.nonScrollingHtml + page.bodyHtml, report)) << report;
    }
}

TEST(HtmlBody, TopicsTheTagsLeaveOutHaveNoPage) {
    ScriptedMessages sink;
    PageFixture f;
    addNeighbours(f);
    f.addTopic("Here", "body")->editRare().skipIfNotTag = "BETA";
    publish::TopicPage page;
    ASSERT_TRUE(f.render("Here", page));
    EXPECT_TRUE(page.leftOut);
    EXPECT_EQ(page.bodyHtml, "");
}

// A folder without a contents topic gets one that lists the help topics,
// forced popups as popups, jumps into their windows.
TEST(HtmlBody, AGeneratedContentsTopicListsTheTopics) {
    ScriptedMessages sink;
    PageFixture f;
    f.addTopic("~RtfMacros", "DefineWin side { title = \"Side\" }\r\n");
    f.addTopic("First <1>", "a");
    f.addTopic("Second", "b")->editRare().jumpWin = "side";
    f.addTopic("Third", "c")->forcedPopup = true;
    f.addTopic("Left out", "d")->editRare().skipIfTag = "BETA";
    f.build().options.tagList = "BETA";
    helpgen::THelpDef d;
    d.title = "Contents";
    d.contextString = "IDH_CONTENTS";
    d.contextNumber = 256;
    f.build().topics.add("Contents", d, false);
    publish::TopicPage page;
    ASSERT_TRUE(f.render("Contents", page));
    EXPECT_EQ(page.bodyHtml,
              "<h1 class=\"tc-title\">Contents</h1>\n"
              "<p class=\"tc-contents\"><a href=\"FIRST_-3C1-3E.html\">First &lt;1&gt;</a></p>\n"
              "<p class=\"tc-contents\"><a href=\"SECOND.html\" class=\"tc-window\" "
              "title=\"Side\">Second</a></p>\n"
              "<p class=\"tc-contents\"><a href=\"#popup-THIRD\" class=\"tc-popup\">Third</a></p>\n"
              "<aside id=\"popup-THIRD\" class=\"tc-popup-text\">\n<h2>Third</h2>\n<p>c</p>\n"
              "</aside>\n");
    std::string report;
    EXPECT_TRUE(tidyAccepts(page.bodyHtml, report)) << report;
}

} // namespace
} // namespace topicraft::testing

namespace topicraft::testing {
namespace {

std::size_t occurrences(const std::string& s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

// A chain of popups, each topic opening the next one's, where Chain 6 is
// left without a page by the tags: the body of one page of it.
std::string chainPage(std::string_view topic) {
    ScriptedMessages sink;
    PageFixture f;
    f.build().options.tagList = "BETA;";
    constexpr int kChain = 60;
    for (int i = 0; i < kChain; ++i)
        f.addTopic("Chain " + std::to_string(i),
                   "Link " + std::to_string(i) + " [~REF Chain " + std::to_string(i + 1) + "]");
    f.addTopic("Chain " + std::to_string(kChain), "The end");
    f.def("Chain 6").editRare().skipIfTag = "BETA";
    publish::TopicPage page;
    EXPECT_TRUE(f.render(topic, page));
    return page.bodyHtml;
}

// A page holds the popup it opens and that popup's own, and the one after
// links to its page, so a page stays the size of its neighbourhood however
// long the chain is (opened in place all the way down, the first page held
// all sixty).
TEST(HtmlBody, PopupsOfPopupsStopAtTheirPagesTwoLevelsDown) {
    const std::string first = chainPage("Chain 0");
    EXPECT_EQ(occurrences(first, "<aside"), 2u) << first;
    EXPECT_NE(first.find("<a href=\"CHAIN_3.html\">Chain 3</a>"), std::string::npos) << first;

    // Chain 6, three levels down, has no page: it opens in place, and the
    // one after it, which has a page, is a link again.
    const std::string third = chainPage("Chain 3");
    for (const char* in : {"id=\"popup-CHAIN_4\"", "id=\"popup-CHAIN_5\"", "id=\"popup-CHAIN_6\""})
        EXPECT_NE(third.find(in), std::string::npos) << in << "\n" << third;
    EXPECT_EQ(occurrences(third, "<aside"), 3u) << third;
    EXPECT_NE(third.find("<a href=\"CHAIN_7.html\">Chain 7</a>"), std::string::npos) << third;
    std::string report;
    EXPECT_TRUE(tidyAccepts(third, report)) << report;
}

} // namespace
} // namespace topicraft::testing
