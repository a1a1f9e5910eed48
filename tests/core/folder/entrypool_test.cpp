#include "core/folder/entrypool.h"
#include "tempdir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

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
