// Every topic of the sample folder as a page: well-formed, and every jump
// and popup leads to a page or a popup block that is there.
#include "core/folder/folder.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/publish/topicpagerenderer.h"
#include "pagefixture.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <set>

namespace topicraft::testing {
namespace {

TEST(SamplePages, EveryTopicIsAWellFormedPageAndEveryLinkResolves) {
    ScriptedMessages sink;
    TempDir dir;
    const std::filesystem::path file = dir / "SAMPLHLP.QXN";
    // The test opens a copy in the temporary directory, so nothing it does can change the sample
    // folder itself.
    std::filesystem::copy_file(TOPICRAFT_SAMPLE_FOLDER, file);
    std::filesystem::create_directory(dir / "scratch");
    folder::Folder folder(dir / "scratch");
    ASSERT_TRUE(folder.open(file));
    helpgen::HelpBuild build(folder, helpgen::BuildMode::Help,
                             helpgen::BuildPaths::forFolder(file, false, dir.path()));
    helpgen::WindowsFontCatalogue fonts;
    build.setFonts(&fonts);
    ASSERT_TRUE(helpgen::analyzeAttributes(build));
    ASSERT_TRUE(helpgen::loadRtfMacros(build));

    std::set<std::string> pages;
    std::vector<publish::TopicPage> rendered;
    publish::TopicPageRenderer renderer(build);
    for (const helpgen::HelpTopicTable::Entry& e : build.topics.entries()) {
        publish::TopicPage page;
        ASSERT_TRUE(renderer.render(e, page)) << e.name;
        // A topic left out has no page, so its name stays out of the set and a jump to it fails
        // the check below.
        if (page.leftOut)
            continue;
        // The set must be complete before the first link is checked, because a jump may lead to a
        // topic that is rendered later.
        pages.insert(page.contextString);
        std::string report;
        EXPECT_TRUE(tidyAccepts(page.nonScrollingHtml + page.bodyHtml, report)) << e.name << "\n"
                                                                                << report;
        rendered.push_back(std::move(page));
    }
    // Without enough pages the link checks below would pass without having looked at anything.
    ASSERT_GT(rendered.size(), 5u);
    std::size_t jumps = 0, popups = 0;
    for (const publish::TopicPage& page : rendered) {
        for (const publish::PageLink& l : page.links) {
            // Macros and jumps into another help file have no page in this set to be checked
            // against.
            if (l.macro || !l.helpFile.empty())
                continue;
            if (l.popup) {
                ++popups;
                // A popup's href is "#" and an id; with "#p1" the text looked for is <aside
                // id="p1", and it must stand in the same page's body.
                EXPECT_NE(page.bodyHtml.find("<aside id=\"" + l.href.substr(1) + "\""),
                          std::string::npos)
                    << page.contextString << " " << l.href;
            } else {
                ++jumps;
                EXPECT_EQ(l.href, publish::pageStem(l.target) + ".html");
                EXPECT_TRUE(pages.count(l.target)) << page.contextString << " -> " << l.target;
            }
        }
    }
    // These counts prove that both branches above were taken at least once.
    EXPECT_GT(jumps, 0u);
    EXPECT_GT(popups, 0u);
}

} // namespace
} // namespace topicraft::testing
