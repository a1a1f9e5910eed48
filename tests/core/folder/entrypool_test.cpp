#include "core/folder/entrypool.h"
#include "tempdir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace topicraft::folder;
using topicraft::testing::TempDir;

namespace {

std::map<std::string, QzAssociation*> walk(const EntryPool& pool) {
    std::map<std::string, QzAssociation*> seen;
    pool.forEach([&](QzAssociation& e) {
        EXPECT_TRUE(seen.emplace(e.name(), &e).second) << "visited twice: " << e.name();
    });
    return seen;
}

} // namespace

TEST(EntryPool, EntriesStayPutAndPlacesAreReused) {
    EntryPool pool;
    std::map<std::string, QzAssociation*> made;
    // Past several blocks, one of them made ahead while another is not full.
    for (int i = 0; i < 1000; ++i) {
        if (i == 100)
            pool.reserve(700);
        std::string name = "T" + std::to_string(i);
        made[name] = pool.make(name, "");
    }
    for (int i = 0; i < 1000; i += 3) {
        std::string name = "T" + std::to_string(i);
        pool.destroy(made[name]);
        made.erase(name);
    }
    // New entries take the freed places before any new block.
    for (int i = 0; i < 200; ++i) {
        std::string name = "N" + std::to_string(i);
        made[name] = pool.make(name, "wc");
    }
    EXPECT_EQ(pool.size(), made.size());
    EXPECT_EQ(walk(pool), made);
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_TRUE(walk(pool).empty());
}

TEST(EntryPool, DestroyingAndClearingRunTheEntriesDestructors) {
    // A key's scratch file goes with its key: a pool that only dropped its
    // memory would leave the files behind.
    TempDir dir;
    EntryPool pool;
    QzAssociation* a = pool.make("A", "");
    QzAssociation* b = pool.make("B", "");
    for (auto [e, file] : {std::pair{a, "a.tmp"}, std::pair{b, "b.tmp"}}) {
        std::ofstream(dir / file) << "x";
        e->key().setScratchFile(dir / file);
    }
    pool.destroy(a);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "b.tmp"));
    pool.clear();
    EXPECT_FALSE(std::filesystem::exists(dir / "b.tmp"));
}

TEST(EntryPool, EachPlaceKeepsOneNumberThatLeadsBackToIt) {
    // Blocks of several sizes, one made ahead, and places freed and taken
    // again: every live entry has its own number, and the number finds it.
    EntryPool pool;
    std::vector<QzAssociation*> made;
    for (int i = 0; i < 3000; ++i) {
        if (i == 200)
            pool.reserve(2500);
        made.push_back(pool.make("N" + std::to_string(i), ""));
    }
    const std::uint32_t freed = pool.numberOf(made[1234]);
    pool.destroy(made[1234]);
    made[1234] = pool.make("again", "");
    EXPECT_EQ(pool.numberOf(made[1234]), freed); // the place, so its number
    std::set<std::uint32_t> numbers;
    for (QzAssociation* e : made) {
        const std::uint32_t n = pool.numberOf(e);
        EXPECT_TRUE(numbers.insert(n).second) << n;
        ASSERT_EQ(pool.atNumber(n), e) << e->name();
    }
    EXPECT_EQ(*numbers.rbegin(), numbers.size() - 1); // no gaps while nothing is free
}
