#include "core/helpgen/analysis/helptopictable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace topicraft::helpgen {
namespace {

std::string numbered(int i) {
    return "Topic " + std::to_string(i);
}

// Names are found in any case, the ANSI letters above 127 included, and a
// second name that differs only in case is refused.
TEST(HelpTopicTable, FindsNamesInAnyCaseAndRefusesTheSameNameTwice) {
    HelpTopicTable table;
    const struct {
        std::string add;
        std::string lookup;
    } cases[] = {{"Start", "START"},
                 {"\xC4rger", "\xE4RGER"},
                 {"a;b", "A;B"},
                 {std::string(300, 'x'), std::string(300, 'X')}};
    for (const auto& c : cases)
        ASSERT_TRUE(table.add(c.add, THelpDef{}));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].lookup);
        const HelpTopicTable::Entry* e = table.entry(cases[i].lookup);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e, &table.entries()[i]);
        EXPECT_EQ(e->name, cases[i].add);
        EXPECT_FALSE(table.add(cases[i].lookup, THelpDef{}));
    }
    EXPECT_EQ(table.size(), std::size(cases));
    EXPECT_EQ(table.find("Star"), nullptr);
    EXPECT_EQ(table.find("Startx"), nullptr);
    EXPECT_EQ(HelpTopicTable().find("Start"), nullptr);
}

// A table grown far beyond its first slots, with and without room made
// ahead, still finds every record where it was added.
TEST(HelpTopicTable, GrowingKeepsEveryRecordFindable) {
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved);
        HelpTopicTable table;
        constexpr int kCount = 5000;
        if (reserved)
            table.reserve(kCount);
        for (int i = 0; i < kCount; ++i) {
            THelpDef def;
            def.contextNumber = static_cast<std::uint32_t>(i);
            ASSERT_TRUE(table.add(numbered(i), std::move(def)));
        }
        for (int i = 0; i < kCount; ++i) {
            const THelpDef* def = table.find("TOPIC " + std::to_string(i));
            ASSERT_NE(def, nullptr) << i;
            EXPECT_EQ(def->contextNumber, static_cast<std::uint32_t>(i));
        }
        EXPECT_EQ(table.find(numbered(kCount)), nullptr);
    }
}

// add() keeps a copy of the name; addFolderTopic() points at the caller's
// text until ownNames() copies it (the title that points at it too); a copy
// of the table owns its names.
TEST(HelpTopicTable, NamesLiveAsLongAsTheTableNeedsThem) {
    std::vector<std::string> folderNames = {"Folder topic one", "Folder topic two"};
    HelpTopicTable table;
    {
        std::string passing = "A name that is gone after the call";
        ASSERT_TRUE(table.add(passing, THelpDef{}));
        passing.assign(passing.size(), '#');
    }
    for (const std::string& n : folderNames) {
        THelpDef def;
        def.title.pointAt(n);
        ASSERT_TRUE(table.addFolderTopic(n, std::move(def)));
    }
    EXPECT_EQ(table.entries()[1].name.data(), folderNames[0].data());
    EXPECT_EQ(table.entries()[0].name, "A name that is gone after the call");

    HelpTopicTable copy = table;
    table.ownNames();
    for (std::string& n : folderNames)
        n.assign(n.size(), '#');
    for (const HelpTopicTable* t : {&table, &copy}) {
        ASSERT_EQ(t->size(), 3u);
        EXPECT_EQ(t->entries()[0].name, "A name that is gone after the call");
        EXPECT_EQ(t->entries()[1].name, "Folder topic one");
        EXPECT_EQ(t->entries()[2].name, "Folder topic two");
        EXPECT_EQ(t->entries()[2].def.title, "Folder topic two");
        EXPECT_FALSE(t->entries()[2].def.title.pointsElsewhere());
        EXPECT_NE(t->find("folder topic two"), nullptr);
    }
    HelpTopicTable moved = std::move(copy);
    EXPECT_EQ(moved.entries()[2].name, "Folder topic two");
    EXPECT_NE(moved.find("FOLDER TOPIC ONE"), nullptr);
}

} // namespace
} // namespace topicraft::helpgen
