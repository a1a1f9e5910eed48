/*
 * Joins the texts of several topics into one string and checks where topic names and blank lines
 * go.
 */
#include "core/folder/folder.h"
#include "core/folder/topiccontents.h"
#include "core/folder/topicoperations.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;

TEST(TopicContents, NamesAndBlankLinesOnlyWithTwoTopicsOrMore) {
    FolderFixture fx;
    std::unique_ptr<Folder> folder = fx.make();
    ScriptedMessages quiet;
    const QzAssociation* a = addTopicWithText(*folder, "Alpha", "first\r\nsecond\r\n");
    const QzAssociation* b = addTopicWithText(*folder, "Beta", "b");
    const QzAssociation* c = addTopicWithText(*folder, "Gamma", "");
    // Topics come in the order given. With names, each gives its name, two CR LF and its text, and
    // two more CR LF stand between topics: Alpha's own closing CR LF and those two make three in a
    // row. A single topic gives its bare text even when names are asked for, and no topics give an
    // empty string, not a failure.
    const struct {
        std::vector<const QzAssociation*> topics;
        bool names;
        std::string text;
    } cases[] = {
        {{a}, true, "first\r\nsecond\r\n"},
        {{b, a}, false, "bfirst\r\nsecond\r\n"},
        {{a, b, c},
         true,
         "Alpha\r\n\r\nfirst\r\nsecond\r\n\r\n\r\nBeta\r\n\r\nb\r\n\r\nGamma\r\n\r\n"},
        {{}, true, ""},
    };
    for (const auto& t : cases) {
        const std::optional<std::string> text = topicContentsText(*folder, t.topics, t.names);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, t.text);
    }
}
