#include "core/folder/listsortkeys.h"
#include "core/folder/topiclistmodel.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace topicraft::folder;

namespace {

// Names chosen to reach every way two keys can be told apart: by the first
// sixteen bytes after a long common prefix, only beyond them, by length alone
// (one a prefix of the other, also with a NUL byte where the shorter one is
// padded), by bytes above 0x7F, and by letter case (which must not count).
std::vector<std::string> awkwardNames() {
    std::vector<std::string> names;
    const std::string prefix = "Chapter 0000 ";
    for (int i = 0; i < 300; ++i) {
        std::string tail = std::to_string((i * 7919) % 1000);
        names.push_back(prefix + tail);
        // The same 16 bytes after the prefix, told apart only after them.
        names.push_back(prefix + "Section A long heading " + tail);
    }
    for (const char* n : {"Chapter 0000", "chapter 0000 \xC9t\xE9", "CHAPTER 0000 \x8A",
                          "Chapter 0000 \x9A"
                          "b",
                          "Chapter 0000 ~", "Chapter 0000 zz"})
        names.push_back(n);
    names.push_back(std::string("Chapter 0000 ab", 15));
    names.push_back(std::string("Chapter 0000 ab\0", 16));
    names.push_back(std::string("Chapter 0000 ab\0c", 17));
    return names;
}

struct Topics {
    std::vector<std::unique_ptr<VTopic>> all;
    void add(const std::string& name, std::uint16_t orderNumber, std::uint16_t lastKey) {
        TopicWindowRecord r;
        r.setOrderNumber(orderNumber);
        r.setOrderKey(TopicWindowRecord::kOrderKeyCount - 1, lastKey);
        all.push_back(std::make_unique<VTopic>(name, nullptr));
        all.back()->takeOrderKeys(r);
    }
};

} // namespace

TEST(ListSortKeys, OrderAgreesWithTheListOrder) {
    Topics topics;
    std::mt19937 random(7);
    for (const std::string& n : awkwardNames()) {
        // Order keys that tie for many rows, so the names must decide there.
        topics.add(n, static_cast<std::uint16_t>(random() % 3),
                   static_cast<std::uint16_t>(0x100 * (random() % 2)));
    }
    std::shuffle(topics.all.begin(), topics.all.end(), random);
    for (bool user : {false, true}) {
        ListSortKeys keys(user);
        for (const auto& t : topics.all)
            keys.append(*t);
        EXPECT_FALSE(keys.inOrder());
        std::vector<std::uint32_t> expected(topics.all.size());
        std::iota(expected.begin(), expected.end(), 0u);
        std::sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
            return TopicListModel::inOrder(user, *topics.all[a], *topics.all[b]);
        });
        EXPECT_EQ(keys.order(), expected) << "user order " << user;

        // Appended in order, the keys say so and keep that order.
        ListSortKeys sorted(user);
        for (std::uint32_t i : expected)
            sorted.append(*topics.all[i]);
        EXPECT_TRUE(sorted.inOrder());
        std::vector<std::uint32_t> identity(expected.size());
        std::iota(identity.begin(), identity.end(), 0u);
        EXPECT_EQ(sorted.order(), identity);
    }
}

TEST(ListSortKeys, OneKeyAndNoKeys) {
    ListSortKeys none;
    EXPECT_TRUE(none.inOrder());
    EXPECT_TRUE(none.order().empty());
    Topics topics;
    topics.add("Only", 0, 0);
    ListSortKeys one;
    one.append(*topics.all[0]);
    EXPECT_EQ(one.order(), std::vector<std::uint32_t>{0});
}

TEST(TopicListModel, ChangesDuringABulkInsertStillEndSorted) {
    Topics topics;
    for (const char* n : {"delta", "Alpha", "charlie", "Bravo", "echo"})
        topics.add(n, 0, 0);
    TopicListModel list;
    list.beginBulkInsert();
    list.appendBulk(topics.all[0].get());
    list.appendBulk(topics.all[1].get());
    list.insert(topics.all[2].get()); // not appended: the keys made so far no longer match
    list.appendBulk(topics.all[3].get());
    // With one insert and one removal the rows number the keys again, but
    // are not the rows the keys were made from.
    const std::string removed = list.at(0)->text();
    list.removeRow(0);
    list.appendBulk(topics.all[4].get());
    list.endBulkInsert();
    ASSERT_EQ(list.count(), 4);
    for (int r = 1; r < list.count(); ++r)
        EXPECT_TRUE(TopicListModel::inOrder(false, *list.at(r - 1), *list.at(r))) << r;
    for (int r = 0; r < list.count(); ++r)
        EXPECT_NE(list.at(r)->text(), removed);
}
