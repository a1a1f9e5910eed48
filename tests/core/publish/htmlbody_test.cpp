// Page bodies of small folders: one statement kind per case, the HTML it
// becomes, and the warnings for what a page cannot show.
#include "core/base/messageids.h"
#include "pagefixture.h"
#include "scriptedmessages.h"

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
