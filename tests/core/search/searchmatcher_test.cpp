/*
 * Checks SearchMatcher through two tables: when a search text matches a name under the case flag,
 * and what name comes out when the matches are replaced.
 */
#include "core/search/searchmatcher.h"

#include <gtest/gtest.h>

using topicraft::search::SearchMatcher;

TEST(SearchMatcher, MatchesByTheCaseRule) {
    // An empty search text matches nothing, although a plain substring search would find it at
    // position 0 of any name.
    struct {
        const char* search;
        bool caseSensitive;
        const char* name;
        bool found;
    } cases[] = {
        {"alpha", false, "The ALPHA topic", true},
        {"AlPhA", false, "alpha", true},
        {"AlPhA", true, "alpha", false},
        {"alpha", true, "alpha beta", true},
        // The ANSI table lowers accented letters too.
        {"\xC9t\xE9", false, "\xE9T\xC9 notes", true},
        {"\xC9t\xE9", true, "\xE9T\xC9 notes", false},
        {"", false, "anything", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " in " + c.name);
        EXPECT_EQ(SearchMatcher(c.search, c.caseSensitive).matches(c.name), c.found);
    }
}

TEST(SearchMatcher, ReplacedNameKeepsTheUnmatchedParts) {
    const std::string long250(250, 'n');
    // Matching resumes behind a replaced match: aa in aaa gives b and the leftover a. The result
    // stops at 255 bytes, so 7 y before 250 n keep 248 n, and blanks at its ends are dropped.
    struct {
        const char* search;
        bool caseSensitive;
        std::string name;
        const char* replacement;
        std::string result;
    } cases[] = {
        {"old", false, "Old and OLD and old", "new", "new and new and new"},
        {"old", true, "Old and OLD and old", "new", "Old and OLD and new"},
        {"aa", false, "aaa", "b", "ba"},
        {"x", false, "x" + long250, "yyyyyyy", "yyyyyyy" + long250.substr(0, 248)},
        {"Intro", false, "Intro Page", "", "Page"},
        {"Page", false, "Intro Page", "  ", "Intro"},
        {"Intro Page", false, "Intro Page", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchMatcher(c.search, c.caseSensitive).replacedName(c.name, c.replacement),
                  c.result);
    }
}
