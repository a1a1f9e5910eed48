/*
 * Checks how topics are named, found, ordered and given working files. Index and table find a name
 * whatever its letter case. An entry holds a key, which the topic list sorts and shows, and a
 * value with the window record and the place of the text; a test puts the key into the list itself
 * after adding the topic. Bulk appends come between beginBulkInsert and endBulkInsert, and rows
 * are asked for after that. Working copies are files in a scratch directory, named by the folder
 * and deleted when it closes.
 */
#include "core/folder/folder.h"
#include "core/folder/topicindex.h"
#include "core/folder/topicnames.h"
#include "core/folder/topictable.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;

namespace {

// The key takes its order number from the record and the list places the key by it, so record, key
// and list are served in that order. A name the index has already gives null, and the list is left
// alone.
QzAssociation* addListed(TopicIndex& index, TopicListModel& list, const std::string& name,
                         std::uint16_t order = 0) {
    QzAssociation* e = index.addTopic(name, "");
    if (!e)
        return nullptr;
    e->value().record().setOrderNumber(order);
    e->key().takeOrderKeys(e->value().record());
    list.insert(&e->key());
    return e;
}

std::vector<std::string> names(const std::vector<QzAssociation*>& list) {
    std::vector<std::string> out;
    for (auto* e : list)
        out.push_back(e->name());
    return out;
}

} // namespace

TEST(TopicIndex, NamesAreUniqueIgnoringCase) {
    TopicListModel list;
    TopicIndex index(&list);
    int changes = 0;
    // The refused second add must not raise this, hence 1 at the end.
    index.setChangeHandler([&] { ++changes; });
    ASSERT_TRUE(index.addTopic("Intro", ""));
    EXPECT_FALSE(index.addTopic("INTRO", ""));
    EXPECT_EQ(index.find("iNtRo")->name(), "Intro");
    EXPECT_EQ(index.count(), 1u);
    EXPECT_EQ(changes, 1);
}

TEST(TopicIndex, RenameKeepsTheValueAndRefusesExistingNames) {
    TopicListModel list;
    TopicIndex index(&list);
    QzAssociation* a = index.addTopic("Alpha", "/wc/a");
    index.addTopic("Beta", "");
    a->value().setContentRange(10, 20);
    EXPECT_FALSE(index.renameTopic("Alpha", "BETA"));
    // A name that is not there gives true as well, so true does not prove that a topic was
    // renamed.
    EXPECT_TRUE(index.renameTopic("Missing", "Whatever"));
    // The new name differs in letter case alone and so meets the topic itself, which must not
    // count as a clash.
    EXPECT_TRUE(index.renameTopic("Alpha", "ALPHA"));
    QzAssociation* renamed = index.find("alpha");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name(), "ALPHA");
    EXPECT_EQ(renamed->value().workingCopyName(), "/wc/a");
    EXPECT_EQ(renamed->value().contentStart(), 10);
    EXPECT_TRUE(index.renameTopic("ALPHA", "Gamma"));
    EXPECT_FALSE(index.find("alpha"));
    EXPECT_TRUE(index.find("gamma"));
}

TEST(TopicIndex, ListsInTopicListOrderWithPrefixAndOrdinals) {
    TopicListModel list;
    TopicIndex index(&list);
    // The order numbers have no effect until user order is on: by name, Apple comes before banana
    // and the tilde names come last.
    addListed(index, list, "~HelpAttributes main", 3);
    addListed(index, list, "banana", 1);
    addListed(index, list, "Apple", 2);
    addListed(index, list, "~plain tilde", 2);
    EXPECT_EQ(
        names(index.listTopics()),
        (std::vector<std::string>{"Apple", "banana", "~HelpAttributes main", "~plain tilde"}));
    // Listing leaves the ordinals alone; numbering stores each row.
    EXPECT_EQ(index.find("banana")->key().listOrdinal(), -1);
    EXPECT_EQ(names(index.listAndNumberTopics()), names(index.listTopics()));
    // Ordinals count rows from 0, so banana gets 1 for being second by name.
    EXPECT_EQ(index.find("banana")->key().listOrdinal(), 1);
    EXPECT_EQ(names(index.listTopics("~HELP")), (std::vector<std::string>{"~HelpAttributes main"}));
    // One tilde alone does not make a name special, so "~plain tilde" stays in.
    EXPECT_EQ(names(index.listOrdinaryTopics()),
              (std::vector<std::string>{"Apple", "banana", "~plain tilde"}));

    // Now the numbers 1, 2, 2, 3 decide; Apple and "~plain tilde" share the 2.
    list.setUserOrder(true);
    // Equal order numbers fall back on the names.
    EXPECT_EQ(
        names(index.listTopics()),
        (std::vector<std::string>{"banana", "Apple", "~plain tilde", "~HelpAttributes main"}));
}

TEST(TopicIndex, SpecialTopicNames) {
    // Two tildes at the start are enough, whatever follows. After a single tilde a known word must
    // come, in any letter case and with more text allowed behind it; a leading blank spoils the
    // match.
    struct {
        const char* name;
        bool special;
    } cases[] = {{"~~anything", true},
                 {"~helpattributes", true},
                 {"~RtfMacros x", true},
                 {"~StartupHelpMacros", true},
                 {"~HPJREPLACESECTION a", true},
                 {"~HpjAddToSection b", true},
                 {"~CntFileContents", true},
                 {"~Other", false},
                 {"Plain", false},
                 {" ~~lead", false}};
    for (auto c : cases)
        EXPECT_EQ(isSpecialTopicName(c.name), c.special) << c.name;
}

TEST(TopicIndex, ResetAllDesktopsForgetsPlacementOfOpenWindowsOnly) {
    TopicListModel list;
    TopicIndex index(&list);
    auto* open = index.addTopic("open", "");
    auto* kept = index.addTopic("kept", "");
    for (auto* e : {open, kept}) {
        e->value().record().setRect({1, 2, 3, 4});
        e->value().record().setIconPosition(5, 6);
    }
    // Both windows are open and differ in KeepPlacement, which saves the rectangle alone: flags
    // and icon position are reset for both.
    index.setDesktopBits("open", TopicWindowRecord::WindowOpen | TopicWindowRecord::SelectedRow);
    index.setDesktopBits("kept", TopicWindowRecord::WindowOpen | TopicWindowRecord::KeepPlacement);
    index.clearDesktopBits("open", TopicWindowRecord::SelectedRow);
    EXPECT_EQ(open->value().record().desktopFlags(), TopicWindowRecord::WindowOpen);
    index.resetAllDesktops();
    EXPECT_EQ(open->value().record().rect(), Rect16::notRecorded());
    EXPECT_EQ(kept->value().record().rect(), (Rect16{1, 2, 3, 4}));
    for (auto* e : {open, kept}) {
        EXPECT_EQ(e->value().record().desktopFlags(), 0);
        EXPECT_EQ(e->value().record().iconX(), -1);
    }
}

TEST(TopicIndex, ManyTopicsStayFindableAndOrdered) {
    TopicListModel list;
    TopicIndex index(&list);
    list.beginBulkInsert();
    // Added from the highest number down, so the order checked below must come from sorting. Names
    // compare as text, not as numbers: row 2 is "Topic 10", ahead of "Topic 2".
    for (int i = 99999; i >= 0; --i) {
        auto* e = index.addTopic("Topic " + std::to_string(i), "");
        ASSERT_TRUE(e);
        ASSERT_TRUE(list.appendBulk(&e->key()));
    }
    list.endBulkInsert();
    EXPECT_EQ(index.count(), 100000u);
    EXPECT_EQ(list.at(0)->text(), "Topic 0");
    EXPECT_EQ(list.at(1)->text(), "Topic 1");
    EXPECT_EQ(list.at(2)->text(), "Topic 10");
    EXPECT_EQ(list.rowOf(&index.find("topic 10")->key()), 2);
    EXPECT_TRUE(index.find("TOPIC 54321"));
}

TEST(WorkingCopies, NumberedNamesThenTheTemplate) {
    FolderFixture fx;
    auto f = fx.make();
    EXPECT_EQ(f->newWorkingCopyName(), fx.scratch() / "N0000000");
    EXPECT_EQ(f->newWorkingCopyName(), fx.scratch() / "N0000001");
    // The last number that seven digits hold. After it the name comes from a template, QXNOTE and
    // six more characters, and its file exists already, whereas a numbered name has no file yet.
    f->setWorkingCopyCounter(9'999'999);
    EXPECT_EQ(f->newWorkingCopyName(), fx.scratch() / "N9999999");
    auto fromTemplate = f->newWorkingCopyName();
    EXPECT_EQ(fromTemplate.parent_path(), fx.scratch());
    EXPECT_EQ(fromTemplate.filename().string().substr(0, 6), "QXNOTE");
    EXPECT_EQ(fromTemplate.filename().string().size(), 12u);
    EXPECT_TRUE(std::filesystem::exists(fromTemplate));
    EXPECT_NE(f->newWorkingCopyName(), fromTemplate);
}

TEST(WorkingCopies, AWorkingCopyIsCreatedOnlyWhereNothingElseStands) {
    FolderFixture fx;
    auto f = fx.make();
    // A numbered name is made new; anything under it is refused.
    const auto numbered = f->newWorkingCopyName();
    EXPECT_TRUE(f->createWorkingCopy(numbered));
    EXPECT_FALSE(f->createWorkingCopy(numbered));
    const auto linked = f->newWorkingCopyName();
    // The link's target does not exist, so an open that followed the link could create it; the
    // refusal must leave nothing there.
    std::filesystem::create_symlink(fx.scratch() / "elsewhere", linked);
    EXPECT_FALSE(f->createWorkingCopy(linked));
    EXPECT_FALSE(std::filesystem::exists(fx.scratch() / "elsewhere"));
    // A template name stands as its empty file, taken while it is still that.
    f->setWorkingCopyCounter(10'000'000);
    const auto fromTemplate = f->newWorkingCopyName();
    EXPECT_TRUE(f->createWorkingCopy(fromTemplate));
    // A template file that has text in it is no longer free, so it is neither taken nor emptied.
    const auto written = f->newWorkingCopyName();
    writeFileBytes(written, "someone's text");
    EXPECT_FALSE(f->createWorkingCopy(written));
    EXPECT_EQ(readFileBytes(written), "someone's text");
}

TEST(WorkingCopies, MakeWorkingCopyCopiesTheTextAndCloseDeletesIt) {
    FolderFixture fx;
    std::filesystem::path copy;
    {
        auto f = fx.open(folderBytes(9049, 0, {{"T", "body\r\n", {}}}));
        ASSERT_TRUE(f);
        auto* e = f->index().find("T");
        ASSERT_TRUE(f->makeWorkingCopy(*e, false));
        copy = e->value().workingCopyName();
        EXPECT_EQ(readFileBytes(copy), "body\r\n");
        EXPECT_TRUE(f->makeWorkingCopy(*e, false)); // already has one
        EXPECT_EQ(e->value().workingCopyName(), copy.string());
        // Not a working copy, but a file in the scratch directory that must be gone as well once
        // the folder closes.
        writeFileBytes(fx.scratch() / "SMARTINF.SYM", "x");
    }
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(std::filesystem::exists(fx.scratch() / "SMARTINF.SYM"));
}

TEST(TopicListModel, BulkSortAgreesWithTheListOrderInBothPresentations) {
    TopicListModel list;
    TopicIndex index(&list);
    // Accented letters, digits, a tilde and mixed case all have to sort alike in both ways. The
    // first name is split because c is a hex digit and would otherwise be read as part of the
    // escape.
    std::vector<std::string> names = {"\xC9"
                                      "cole",
                                      "ecole",
                                      "Zebra",
                                      "\xE9t\xE9",
                                      "apple",
                                      "Apple pie",
                                      "~tilde",
                                      "b",
                                      "B2",
                                      "\x8A"
                                      "ka",
                                      "\x9A"
                                      "kb",
                                      "0"};
    list.beginBulkInsert();
    // Gives the order numbers 2, 0, 1, 2 and so on: four names share each, so user order has ties
    // to settle. The other key alternates between 0x100 and 0.
    std::uint16_t order = 5;
    for (const auto& n : names) {
        auto* e = index.addTopic(n, "");
        e->value().record().setOrderNumber(order % 3);
        e->value().record().setOrderKey(6, static_cast<std::uint16_t>(0x100 * (order % 2)));
        e->key().takeOrderKeys(e->value().record());
        ++order;
        list.appendBulk(&e->key());
    }
    list.endBulkInsert();
    for (bool user : {false, true}) {
        // Switches a list that is already filled, which must put its rows in the new order and
        // keep rowOf the exact reverse of at.
        list.setUserOrder(user);
        for (int r = 1; r < list.count(); ++r)
            EXPECT_TRUE(TopicListModel::inOrder(user, *list.at(r - 1), *list.at(r)))
                << user << " row " << r;
        for (int r = 0; r < list.count(); ++r)
            EXPECT_EQ(list.rowOf(list.at(r)), r);
    }
}

TEST(TopicTable, RemovalKeepsEveryOtherNameFindable) {
    // Enough names that probe runs wrap and overlap, removed in a scrambled
    // order, with lookups in other letter case.
    TopicTable table;
    const int n = 5000;
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(table.insert("Name " + std::to_string(i), ""));
    EXPECT_FALSE(table.insert("NAME 17", "")); // present: nothing made
    std::vector<bool> removed(n, false);
    for (int k = 0; k < n; k += 3) {
        // 7919 and 5000 have no common factor, so the 1667 steps reach 1667 different names,
        // scattered over the range: k = 3 gives 23757 % 5000 = 3757. The product stays below 40
        // million and fits an int.
        int i = (k * 7919) % n;
        if (!removed[static_cast<size_t>(i)]) {
            ASSERT_TRUE(table.remove("name " + std::to_string(i)));
            removed[static_cast<size_t>(i)] = true;
        }
    }
    std::size_t left = 0;
    for (int i = 0; i < n; ++i) {
        bool found = table.find("NAME " + std::to_string(i)) != nullptr;
        EXPECT_EQ(found, !removed[static_cast<size_t>(i)]) << i;
        left += found;
    }
    EXPECT_EQ(table.size(), left);
    EXPECT_FALSE(table.remove("missing"));
}

TEST(TopicTable, EachLookupHashesTheNameItIsGiven) {
    // Names of one length that differ in a single byte, looked up right
    // after one another and after a prefetch of another: a hash kept from
    // the name before must never answer for the next.
    TopicTable table;
    ASSERT_TRUE(table.insert("Topic 01", ""));
    // Prefetching a name does not add it: "Topic 02" can still be inserted afterwards.
    table.prefetch("Topic 02");
    EXPECT_FALSE(table.find("Topic 03"));
    ASSERT_TRUE(table.insert("Topic 02", ""));
    // The pairs follow a prefetch with a lookup of another name, an absent one, or the same name
    // in other letter case; the lookup alone decides the result.
    const struct {
        const char* prefetched;
        const char* looked;
        const char* found; // null when absent
    } cases[] = {
        {"Topic 01", "Topic 02", "Topic 02"},
        {"Topic 02", "Topic 01", "Topic 01"},
        {"Topic 03", "TOPIC 01", "Topic 01"},
        {"Topic 01", "Topic 03", nullptr},
        {"", "", nullptr},
        {"Topic 02", "topic 02", "Topic 02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefetched) + " then " + c.looked);
        table.prefetch(c.prefetched);
        const QzAssociation* e = table.find(c.looked);
        if (c.found) {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->name(), c.found);
        } else {
            EXPECT_FALSE(e);
        }
    }
    // The old name is gone after this and the new one is taken in any letter case. Once "Topic 04"
    // is removed, "Topic 02" is the one left.
    EXPECT_TRUE(table.rename("Topic 01", "Topic 04"));
    EXPECT_FALSE(table.find("Topic 01"));
    EXPECT_FALSE(table.insert("topic 04", ""));
    EXPECT_TRUE(table.remove("Topic 04"));
    EXPECT_FALSE(table.find("Topic 04"));
    EXPECT_EQ(table.size(), 1u);
}

TEST(TopicIndexEntry, ContentRangesAndWorkingCopiesKeepWhatWasSet) {
    TopicListModel list;
    TopicIndex index(&list);
    QzAssociation* e = index.addTopic("Entry", "");
    ASSERT_TRUE(e);
    TopicValue& v = e->value();
    EXPECT_EQ(v.workingCopyName(), "");
    EXPECT_FALSE(v.extras()); // a topic without a working copy pays for none
    // Both ends are inclusive: 838 to 837 has length 0, and the range past 4 GB is 40773 - 7 + 1 =
    // 40767 bytes long.
    const struct {
        std::int64_t start, end;
        bool spool;
    } cases[] = {
        {838, 837, false},                                                     // empty
        {10, 20, true},                                                        //
        {(std::int64_t(5) << 32) + 7, (std::int64_t(5) << 32) + 40773, false}, // past 4 GB
        {0, 0x7FFFFFFE, true}, // the longest a range can be
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        if (c.spool)
            v.setSpooledRange(c.start, c.end);
        else
            v.setContentRange(c.start, c.end);
        EXPECT_EQ(v.contentStart(), c.start);
        EXPECT_EQ(v.contentEnd(), c.end);
        EXPECT_EQ(v.contentLength(), c.end - c.start + 1);
        EXPECT_EQ(v.spooled(), c.spool);
        EXPECT_EQ(v.inFolderFile(), !c.spool);
    }
    // A range that cannot be kept is refused, and the one before stays.
    EXPECT_THROW(v.setContentRange(0, std::int64_t(1) << 31), std::length_error);
    // The length here would be -4, below the 0 of an empty range; the range refused before it
    // would be 2^31 + 1 bytes, above the 2^31 - 1 of the longest case.
    EXPECT_THROW(v.setContentRange(10, 5), std::length_error);
    EXPECT_EQ(v.contentEnd(), 0x7FFFFFFE);
    EXPECT_TRUE(v.spooled());

    // A working copy takes the text out of the spool; a reference to its
    // name follows later changes of the name.
    v.setWorkingCopyName("~pending");
    // A name that starts with a tilde does not count as a working copy, so the spooled range stays
    // in use.
    EXPECT_TRUE(v.spooled());
    const std::string& name = v.workingCopyName();
    v.setWorkingCopyName("/tmp/wc/1");
    EXPECT_EQ(name, "/tmp/wc/1");
    EXPECT_TRUE(v.hasWorkingCopy());
    EXPECT_FALSE(v.spooled());
    EXPECT_FALSE(v.inFolderFile());
    // Taking the name away does not bring the spool back: the text counts as lying in the folder
    // file from here on.
    v.setWorkingCopyName("");
    EXPECT_EQ(name, "");
    EXPECT_TRUE(v.inFolderFile());
}

TEST(TopicIndexEntry, AKeyFindsItsEntryAndAKeyAloneHasNone) {
    TopicListModel list;
    TopicIndex index(&list);
    QzAssociation* a = index.addTopic("A", "");
    QzAssociation* b = index.addTopic("B", "/wc/b");
    ASSERT_TRUE(a && b);
    // The list deals in keys, so the way from a key back to its entry is how a row leads to the
    // topic's value.
    EXPECT_EQ(a->key().entry(), a);
    EXPECT_EQ(b->key().entry(), b);
    EXPECT_EQ(index.entryOf(&b->key()), b);
    EXPECT_EQ(b->key().entry()->value().workingCopyName(), "/wc/b");
    EXPECT_FALSE(a->key().scratchFile());
    // A key made outside an index belongs to no entry, and both questions must still get an
    // answer.
    VTopic alone("Alone", nullptr);
    EXPECT_FALSE(alone.entry());
    EXPECT_FALSE(alone.scratchFile());
}
