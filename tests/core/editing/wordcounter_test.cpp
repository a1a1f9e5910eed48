#include "core/editing/wordcounter.h"

#include <gtest/gtest.h>

namespace topicraft::editing {
namespace {

TEST(WordCounterTest, CountsWordsAndCharacters) {
    struct Case {
        std::string_view text;
        std::int64_t words;
        std::int64_t characters;
    } cases[] = {
        {"don't stop", 2, 10},
        {"a\r\nb", 2, 3},
        {"", 0, 0},
        {"R&D, 42 times", 3, 13},
        {"'quoted' rock'n'roll", 2, 20},  // apostrophes around a word do not join
        {"it' s", 2, 5},                  // an apostrophe before a blank ends the word
        {"na\xefve \xc6sop \xdf", 3, 12}, // ANSI letters
        {"-- ... !?", 0, 9},
    };
    for (const Case& c : cases) {
        WordCounter counter;
        counter.add(c.text);
        EXPECT_EQ(counter.words(), c.words) << c.text;
        EXPECT_EQ(counter.characters(), c.characters) << c.text;
    }
}

TEST(WordCounterTest, AWordRunsAcrossPiecesUnlessTheTextEnds) {
    WordCounter counter;
    counter.add("don");
    counter.add("'");
    counter.add("t st");
    counter.add("op");
    EXPECT_EQ(counter.words(), 2);

    WordCounter topics;
    topics.add("Intro");
    topics.endText(); // a topic's name and its content are separate texts
    topics.add("Hello");
    EXPECT_EQ(topics.words(), 2);
}

} // namespace
} // namespace topicraft::editing
