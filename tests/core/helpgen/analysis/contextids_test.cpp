// Context numbers, context strings and browse strings as the attribute
// analysis assigns them to the records of a small folder.
#include "analysisfixture.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::testing;

namespace {

Topic attributes(std::string text) {
    return {"~HelpAttributes", std::move(text)};
}

// The attributes topic goes in first, so T1 to T10 stand at indexes 1 to 10. As long as no topic
// Contents is added, the automatic number is 256 plus that index: T4 gets 260.
std::vector<Topic> tenTopicsWith(std::string statements) {
    std::vector<Topic> topics{attributes(std::move(statements))};
    for (int i = 1; i <= 10; ++i)
        topics.push_back({"T" + std::to_string(i), "text\n"});
    return topics;
}

} // namespace

// Cleaning gives upper case and puts an underscore for a blank, a hyphen or a letter above 127, so
// both spellings of "my topic" come out as IDH_MY_TOPIC. The earlier topic keeps the plain form
// and the later one gets _00001. No topic Contents is given here, yet the analysis has a record
// for it.
TEST(ContextStrings, GeneratedNamesThatCleanAlikeGetANumberedForm) {
    ScriptedMessages sink;
    AnalysisFixture f({{"My Topic", ""}, {"My-topic", ""}, {"caf\xE9", ""}});
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    EXPECT_EQ(f.def("My Topic").contextString, "IDH_MY_TOPIC");
    EXPECT_EQ(f.def("My-topic").contextString, "IDH_MY_TOPIC_00001");
    EXPECT_EQ(f.def("caf\xE9").contextString, "IDH_CAF_");
    EXPECT_EQ(f.def("Contents").contextString, "IDH_CONTENTS");
}

TEST(ContextStrings, NoResolveContextClashesRefusesTheSecondOfAClash) {
    // The sink is not passed to the analysis, yet recorded() holds its messages, so it has to
    // exist before the analysis runs.
    ScriptedMessages sink;
    AnalysisFixture f(std::vector<Topic>{{"My Topic", ""}, {"My-topic", ""}});
    f.build().iniFlags.noResolveContextClashes = true;
    sink.expect(msg::ContextClash);
    EXPECT_FALSE(helpgen::analyzeAttributes(f.build()));
    EXPECT_EQ(
        sink.recorded()[0].text,
        "The topic 'My-topic' is getting a context clash error for generated contextString "
        "'IDH_MY_TOPIC'!\r\n\r\nYou need to resolve this clash yourself by changing the topic "
        "names involved. Topicraft Pro won't resolve it as per your INI flag setting "
        "'NoResolveContextClashes'.");
}

// The first two names are 33 characters long and differ only in the last, which the cut drops. The
// third is exactly 32 and gives the same string uncut. The limit counts the name alone: with IDH_
// in front the result is 36 characters, and the number comes on top of that.
TEST(ContextStrings, NamesAreCutAt32CharactersBeforeCleaning) {
    ScriptedMessages sink;
    const std::string common(32, 'a');
    AnalysisFixture f({{common + "1", ""}, {common + "2", ""}, {common, ""}});
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    const std::string base = "IDH_" + std::string(32, 'A');
    EXPECT_EQ(f.def(common + "1").contextString, base);
    EXPECT_EQ(f.def(common + "2").contextString, base + "_00001");
    EXPECT_EQ(f.def(common).contextString, base + "_00002");
}

// An explicit string is stored in upper case, so idh_b takes the very IDH_B that topic B's name
// would generate. The generated string gives way with a number, whereas a second explicit one is
// refused, as the next test shows.
TEST(ContextStrings, AnExplicitStringPushesALaterGeneratedOneToTheNumberedForm) {
    ScriptedMessages sink;
    AnalysisFixture f({attributes("HelpTopic \"A\" { ContextString = \"idh_b\" }\n"),
                       {"A", ""},
                       {"B", ""},
                       {"Contents", ""}});
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    EXPECT_EQ(f.def("A").contextString, "IDH_B");
    EXPECT_EQ(f.def("B").contextString, "IDH_B_00001");
}

TEST(ContextStrings, ExplicitStringErrorsOpenTheStatement) {
    struct Case {
        const char* second;
        int message;
    };
    // IDH_A equals the first statement's idh_a once case is set aside. The other two show that an
    // explicit string is not cleaned as a topic name is: the hyphen and the letter above 127 are
    // refused instead of becoming underscores.
    for (const Case c :
         {Case{"IDH_A", msg::ContextStringUsed}, Case{"bad-name", msg::InvalidContextString},
          Case{"caf\xE9", msg::InvalidContextString}}) {
        ScriptedMessages sink;
        const std::string text = "HelpTopic \"A\" { ContextString = \"idh_a\" }\n"
                                 "HelpTopic \"B\" { ContextString = \"" +
                                 std::string(c.second) + "\" }\n";
        AnalysisFixture f({attributes(text), {"A", ""}, {"B", ""}});
        sink.expect(c.message);
        EXPECT_FALSE(helpgen::analyzeAttributes(f.build())) << c.second;
        ASSERT_EQ(f.opener.opened.size(), 1u);
        EXPECT_EQ(f.opener.opened[0].first, "~HelpAttributes");
        // Both statements stand in the same topic, so only the position tells which of them was
        // opened.
        EXPECT_GE(f.opener.opened[0].second, offsetOf(text, "HelpTopic \"B\""));
    }
    ScriptedMessages sink;
    sink.expect(msg::ContextStringUsed);
    AnalysisFixture f({attributes("HelpTopic \"A\" { ContextString = \"X\" }\n"
                                  "HelpTopic \"B\" { ContextString = \"x\" }\n"),
                       {"A", ""},
                       {"B", ""}});
    EXPECT_FALSE(helpgen::analyzeAttributes(f.build()));
    EXPECT_EQ(sink.recorded()[0].text, "'~HelpAttributes' HELPTOPIC 'b': The context string has "
                                       "already been used for another topic! This is not allowed.");
}

// Contents is the third of eleven counted topics. Its place would give 256 + 3 = 259, but it takes
// the start, 256, and 259 stays unused: T3 goes on with 260 and the last topic ends at 256 + 11 =
// 267.
TEST(ContextNumbers, CountOnFromTheStartAndGiveTheContentsTopicTheStartItself) {
    ScriptedMessages sink;
    std::vector<Topic> topics = tenTopicsWith("");
    topics.insert(topics.begin() + 3, {"Contents", ""}); // between T2 and T3
    AnalysisFixture f(topics);
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    EXPECT_EQ(f.def("T1").contextNumber, 257u);
    EXPECT_EQ(f.def("T2").contextNumber, 258u);
    EXPECT_EQ(f.def("Contents").contextNumber, 256u);
    EXPECT_EQ(f.def("T3").contextNumber, 260u); // the contents topic's own number is not reused
    EXPECT_EQ(f.def("T10").contextNumber, 267u);
}

TEST(ContextNumbers, ExplicitNumbersOutsideTheAutomaticRangeReplaceTheAutomaticOne) {
    struct Case {
        const char* value;
        int message; // 0: accepted
        std::uint32_t number;
    };
    // The automatic range is 256 for the generated Contents and 257 to 266 for T1 to T10. So 255
    // and 267 are the nearest numbers accepted, and 260 is refused although T4 would get it by
    // itself. Leading blanks are allowed; zero, a minus sign, a trailing letter and a value above
    // the 32-bit limit of 4294967295 are not.
    const Case cases[] = {
        {"300", 0, 300},
        {"  255", 0, 255},
        {"260", msg::ContextNumberOverlap, 0},
        {"256", msg::ContextNumberOverlap, 0},
        {"266", msg::ContextNumberOverlap, 0},
        {"267", 0, 267},
        {"0", msg::InvalidContextNumber, 0},
        {"12a", msg::InvalidContextNumber, 0},
        {"-5", msg::InvalidContextNumber, 0},
        {"99999999999", msg::InvalidContextNumber, 0},
    };
    for (const Case& c : cases) {
        ScriptedMessages sink;
        AnalysisFixture f(tenTopicsWith("HelpTopic \"T4\" { ContextNumber = \"" +
                                        std::string(c.value) + "\" }\n"));
        if (c.message)
            sink.expect(c.message);
        EXPECT_EQ(helpgen::analyzeAttributes(f.build()), c.message == 0) << c.value;
        if (c.message == 0) {
            EXPECT_EQ(f.def("T4").contextNumber, c.number) << c.value;
        } else {
            EXPECT_EQ(f.opener.opened.size(), 1u) << c.value;
        }
        if (c.message == msg::ContextNumberOverlap) {
            EXPECT_EQ(sink.recorded()[0].text,
                      "'~HelpAttributes' HELPTOPIC 't4': Context number specified " +
                          std::string(c.value) +
                          " invalid as it overlaps the range of automatically assigned context "
                          "numbers from 256 to 266.");
        }
    }
}

// A program that opens help by number reaches one topic per number: two
// topics may not be given the same one.
TEST(ContextNumbers, AnExplicitNumberGivenTwiceIsRefusedNamingBothTopics) {
    const std::string first = "HelpTopic \"T2\" { ContextNumber = \"500\" }\n";
    // Numbers are compared by value, not by the text typed: " 500 " clashes with "500", and the
    // message shows it without the blanks.
    struct Case {
        const char* what;
        std::string second;
        bool accepted;
    } cases[] = {
        {"another topic, same number", "HelpTopic \"T7\" { ContextNumber = \"500\" }", false},
        {"another topic, same number with blanks", "HelpTopic \"T7\" { ContextNumber = \" 500 \" }",
         false},
        {"another topic, another number", "HelpTopic \"T7\" { ContextNumber = \"501\" }", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages sink;
        const std::string statements = first + "// the second\n" + c.second + "\n";
        AnalysisFixture f(tenTopicsWith(statements));
        if (!c.accepted)
            sink.expect(msg::ContextNumberUsed);
        EXPECT_EQ(helpgen::analyzeAttributes(f.build()), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(f.def("T2").contextNumber, 500u);
            continue;
        }
        ASSERT_EQ(sink.recorded().size(), 1u);
        EXPECT_EQ(sink.recorded()[0].text,
                  "'~HelpAttributes' HELPTOPIC 't7': Context number 500 is already used by topic "
                  "'t2'!");
        // The author is sent to the second statement.
        ASSERT_EQ(f.opener.opened.size(), 1u);
        EXPECT_EQ(f.opener.opened[0].first, "~HelpAttributes");
        // Strictly greater: the position lies past the first character of the second statement, so
        // neither the first statement nor the comment line between them would pass.
        EXPECT_GT(f.opener.opened[0].second, offsetOf(statements, c.second));
    }
}

// Without a ListBrowseGroup the topics share one sequence, numbered 00001. Contents gets entry
// 00000 and so comes first wherever it stands; its own place, 00002, is left out, so A is 00001
// and B is 00003.
TEST(BrowseSequences, DefaultSequenceIsHeadedByTheContentsTopic) {
    ScriptedMessages sink;
    AnalysisFixture f({{"A", ""}, {"Contents", ""}, {"B", ""}});
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    EXPECT_EQ(f.def("A").browse, "HELP00001:00001");
    EXPECT_EQ(f.def("Contents").browse, "HELP00001:00000");
    EXPECT_EQ(f.def("B").browse, "HELP00001:00003");
    EXPECT_FALSE(f.build().browseGroupsDefined);
}

TEST(BrowseSequences, ListBrowseGroupsNumberGroupsAndEntriesFromZero) {
    ScriptedMessages sink;
    // The prefix is the file name without its extension, the blank turned into an underscore and
    // the case kept. Entries start again at 00000 in each group and follow the list, not the
    // folder: "B", "a" gives B 00000 and A 00001. Once groups are defined, a topic in none of
    // them, like C, gets no browse string.
    AnalysisFixture f({attributes("ListBrowseGroup { \"B\", \"a\" }\n"
                                  "ListBrowseGroup \"second\" { \"Contents\" }\n"),
                       {"A", ""},
                       {"B", ""},
                       {"C", ""}},
                      "my help.qxn");
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    EXPECT_TRUE(f.build().browseGroupsDefined);
    EXPECT_EQ(f.def("B").browse, "my_help00000:00000");
    EXPECT_EQ(f.def("A").browse, "my_help00000:00001");
    EXPECT_EQ(f.def("Contents").browse, "my_help00001:00000"); // the generated one
    EXPECT_EQ(f.def("C").browse, "");
}

TEST(BrowseSequences, RemovedBrowseButtonsAssignNothing) {
    ScriptedMessages sink;
    AnalysisFixture f({attributes("ListBrowseGroup { \"Nowhere\" }\n"), {"A", ""}});
    // "Nowhere" names no topic and would be refused with browsing on, as the next test shows for
    // "Nope". With it removed, the analysis succeeds without a message.
    f.build().options.removeBrowse = true;
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    EXPECT_FALSE(f.build().browseGroupsDefined);
    EXPECT_EQ(f.def("A").browse, "");
    EXPECT_EQ(f.def("Contents").browse, "");
}

TEST(BrowseSequences, GroupEntryErrorsOpenTheStatement) {
    struct Case {
        const char* entries;
        int message;
        platform::BoxKind kind;
    };
    // The attributes topic exists but is refused like a missing one. "a" is topic A again, as
    // names match in any case, and a topic may not be listed twice.
    const Case cases[] = {
        {"\"A\", \"Nope\"", msg::InvalidBrowseTopic, platform::BoxKind::Warning},
        {"\"~HelpAttributes\"", msg::InvalidBrowseTopic, platform::BoxKind::Warning},
        {"\"A\", \"a\"", msg::BrowseTopicUsed, platform::BoxKind::Error},
    };
    for (const Case& c : cases) {
        ScriptedMessages sink;
        // The comment line puts the statement at offset 10, so opening the topic at its start
        // would fail the position check.
        const std::string text = "// groups\nListBrowseGroup { " + std::string(c.entries) + " }\n";
        AnalysisFixture f({attributes(text), {"A", ""}});
        sink.expect(c.message);
        EXPECT_FALSE(helpgen::analyzeAttributes(f.build())) << c.entries;
        EXPECT_EQ(sink.recorded()[0].kind, c.kind);
        ASSERT_EQ(f.opener.opened.size(), 1u);
        EXPECT_GE(f.opener.opened[0].second, offsetOf(text, "ListBrowseGroup"));
    }
}
