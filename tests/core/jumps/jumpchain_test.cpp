#include "core/jumps/jumpchain.h"

#include <gtest/gtest.h>

using namespace topicraft::jumps;

namespace {

TJumpInfo at(int n) {
    return {"/f/A.QXN", "Topic " + std::to_string(n), false, n};
}

std::vector<std::string> targets(const JumpChain& chain) {
    std::vector<std::string> out;
    for (const TJumpInfo& e : chain.entries())
        out.push_back(e.target);
    return out;
}

} // namespace

TEST(JumpChain, PastFiftyEntriesKeepsTheNewestTwentyFivePlusTheNewOne) {
    const struct {
        int recorded;
        std::size_t size;
        int oldest; // number of the oldest entry left
    } cases[] = {
        {50, 50, 0},
        {51, 51, 0},
        // The 52nd finds 51 entries: the 25 newest stay, the new one goes on top.
        {52, 26, 26},
        {53, 27, 26},
        // A second cut once the chain has grown past 50 again.
        {52 + 25, 51, 26},
        {52 + 26, 26, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        JumpChain chain;
        for (int i = 0; i < c.recorded; ++i)
            EXPECT_TRUE(chain.record(at(i)));
        ASSERT_EQ(chain.size(), c.size);
        EXPECT_EQ(chain.entries().front().target, at(c.oldest).target);
        EXPECT_EQ(chain.entries().back().target, at(c.recorded - 1).target);
        // Order is kept: each entry is one newer than the one below it.
        for (std::size_t i = 1; i < chain.size(); ++i)
            EXPECT_EQ(chain.entries()[i].caret, chain.entries()[i - 1].caret + 1);
    }
}

TEST(JumpChain, WhatIsNotPushed) {
    const TJumpInfo top{"/f/A.QXN", "Intro", false, 12};
    const struct {
        TJumpInfo next;
        bool pushed;
    } cases[] = {
        {{"/f/A.QXN", "Intro", false, 12}, false},
        // File and target compare without regard to case.
        {{"/F/a.qxn", "INTRO", false, 12}, false},
        {{"/f/A.QXN", "Intro", false, 13}, true},
        {{"/f/A.QXN", "Intro", true, 12}, true},
        {{"/f/A.QXN", "Intro2", false, 12}, true},
        // A document without a file name is nowhere to go back to.
        {{"", "Intro2", false, 12}, false},
        {{"Untitled", "Intro2", false, 12}, false},
        {{"untitled", "Intro2", false, 12}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next.fileName + " " + c.next.target);
        JumpChain chain;
        ASSERT_TRUE(chain.record(top));
        EXPECT_EQ(chain.record(c.next), c.pushed);
        EXPECT_EQ(chain.size(), c.pushed ? 2u : 1u);
    }
}

TEST(JumpChain, PopsNewestFirstAndCutsLongTargets) {
    JumpChain chain;
    EXPECT_FALSE(chain.pop());
    chain.record({"/f/A.QXN", std::string(300, 'x'), true, -1});
    chain.record({"/f/B.TXT", std::string(TJumpInfo::kTextWindow), false, 7});
    EXPECT_EQ(targets(chain).front().size(), TJumpInfo::kMaxTarget);
    const auto newest = chain.pop();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->fileName, "/f/B.TXT");
    EXPECT_EQ(newest->caret, 7);
    const auto oldest = chain.pop();
    ASSERT_TRUE(oldest);
    EXPECT_TRUE(oldest->fromList);
    EXPECT_TRUE(chain.empty());
}
