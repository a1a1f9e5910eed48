// The folder options as the dialog edits them: read from the header, checked
// and stored on OK without touching what did not change, and applied to the
// folder and its open editors.
#include "core/folder/folderoptions.h"
#include "desktopfakes.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;

namespace {

// The 8 lies inside the 2 to 16 that store accepts. The pairs are written after it, so one for
// TabSize would replace it.
FolderHeader headerWith(std::initializer_list<std::pair<int, std::uint16_t>> words) {
    FolderHeader h;
    h.setWord(FolderHeader::TabSize, 8);
    for (auto [offset, value] : words)
        h.setWord(offset, value);
    return h;
}

} // namespace

TEST(FolderOptions, ReadFromTheHeader) {
    using O = FolderOptions;
    // A nonzero word counts as on, so the on-top row holds 2 instead of 1. The date prefix is a
    // bit inside OptionBits, while date and time has a word of its own.
    struct {
        const char* what;
        FolderHeader header;
        O::OpenMode mode;
        O::Prefix prefix;
    } cases[] = {
        {"defaults", headerWith({}), O::OpenMode::Cascaded, O::Prefix::None},
        {"last position", headerWith({{FolderHeader::OpenAtLastPosition, 1}}),
         O::OpenMode::LastPosition, O::Prefix::None},
        {"on top", headerWith({{FolderHeader::OpenOnTop, 2}}), O::OpenMode::OnTop, O::Prefix::None},
        {"date", headerWith({{FolderHeader::OptionBits, FolderHeader::PrefixDateBit}}),
         O::OpenMode::Cascaded, O::Prefix::Date},
        {"date and time", headerWith({{FolderHeader::PrefixDateTime, 1}}), O::OpenMode::Cascaded,
         O::Prefix::DateTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const O o = O::fromHeader(c.header, false);
        EXPECT_EQ(o.openMode, c.mode);
        EXPECT_EQ(o.prefix, c.prefix);
        EXPECT_EQ(o.tabSize, "8");
    }
    const O untitled = O::fromHeader(headerWith({}), true);
    EXPECT_EQ(untitled.title, "Untitled");
    EXPECT_FALSE(untitled.titleEditable);
}

TEST(FolderOptions, OkWithoutAChangeLeavesEveryByte) {
    // Odd values that mean "on" and bytes no option names must survive.
    FolderHeader h = headerWith({{FolderHeader::OpenOnTop, 5},
                                 {FolderHeader::RestoreDesktop, 3},
                                 {FolderHeader::LongDate, 7},
                                 {FolderHeader::NoEditorOnAdd, 9}});
    h.bytes()[FolderHeader::TopicFont + 18 + 10] = 'x'; // behind the face name's NUL
    h.bytes()[FolderHeader::OptionBits] |= 0x80;
    h.setFixedString(FolderHeader::WindowTitle, FolderHeader::kWindowTitleSize, "Notes");
    // The copy is taken after the odd values are in, so the comparison covers them. If store wrote
    // a plain 1 for an option that is on, OpenOnTop would go from 5 to 1 and the headers would
    // differ.
    const FolderHeader before = h;
    ASSERT_TRUE(FolderOptions::fromHeader(h, false).store(h, false, ""));
    EXPECT_EQ(h, before);
}

TEST(FolderOptions, TabSizeRange) {
    // Both limits, 2 and 16, are accepted and their neighbours 1 and 17 refused. Blanks around the
    // number are skipped, so " 9 " stores 9, but a letter after it, as in "4x", refuses the whole
    // entry.
    struct {
        const char* typed;
        int stored; // 0: refused
    } cases[] = {{"1", 0}, {"2", 2},  {"16", 16}, {"17", 0}, {"", 0},
                 {"x", 0}, {"4x", 0}, {" 9 ", 9}, {"-3", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FolderHeader h = headerWith({});
        FolderOptions o = FolderOptions::fromHeader(h, false);
        o.tabSize = c.typed;
        // The title changes together with the tab size, so a refused tab size also shows that
        // store checks before it writes.
        o.title = "Changed";
        ScriptedMessages sink;
        if (!c.stored)
            sink.expect(msg::InvalidTabSize);
        EXPECT_EQ(o.store(h, false, ""), c.stored != 0);
        if (c.stored) {
            EXPECT_EQ(h.word(FolderHeader::TabSize), c.stored);
        } else {
            EXPECT_EQ(sink.recorded().at(0).text, "Invalid tabsize. Allowed range is 2 to 16.");
            EXPECT_EQ(h, headerWith({})); // nothing stored, the title neither
        }
    }
}

TEST(FolderOptions, TitleAsStored) {
    // Blanks are trimmed and letter case ignored before the title is compared with the
    // placeholder, so " UNTITLED " is stored as empty. Only the whole word counts: "Untitled
    // notes" stays. The row of 43 characters keeps its first 40. In the last row the two bytes C3
    // A9 become the single byte E9.
    struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"  Notes  ", "Notes"},
        {"untitled", ""},
        {" UNTITLED ", ""},
        {"Untitled notes", "Untitled notes"},
        {"0123456789012345678901234567890123456789ABC", "0123456789012345678901234567890123456789"},
        {"Caf\xC3\xA9", "Caf\xE9"}, // UTF-8 in the edit, ANSI in the file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FolderHeader h = headerWith({});
        FolderOptions o = FolderOptions::fromHeader(h, false);
        o.title = c.typed;
        ASSERT_TRUE(o.store(h, false, ""));
        EXPECT_EQ(h.title(), c.stored);
    }
}

TEST(FolderOptions, ATitleWithoutAnAnsiFormIsRefused) {
    FolderHeader h = headerWith({});
    FolderOptions o = FolderOptions::fromHeader(h, false);
    // The three bytes E2 86 92 are one character in UTF-8, and the message must quote them
    // together.
    o.title = "Notes \xE2\x86\x92 more"; // an arrow
    ScriptedMessages sink;
    sink.expect(msg::FolderTitleNotAnsi);
    EXPECT_FALSE(o.store(h, false, ""));
    EXPECT_EQ(sink.recorded().at(0).text,
              "The title 'Notes \xE2\x86\x92 more' holds '\xE2\x86\x92', which a ZestFolder file "
              "cannot store.");
    EXPECT_EQ(h, headerWith({}));
}

TEST(FolderOptions, AnUntitledFoldersTitleStaysEmpty) {
    FolderHeader h = headerWith({});
    FolderOptions o = FolderOptions::fromHeader(h, true);
    // fromHeader has put "Untitled" into the title, so storing it unedited must turn it back into
    // an empty string. Otherwise the placeholder would become a real title in the file.
    ASSERT_TRUE(o.store(h, false, ""));
    EXPECT_EQ(h.title(), "");
}

TEST(FolderOptions, ChoicesGoToTheirFields) {
    // Starting at last position means that choosing on top has to clear one word as well as set
    // the other.
    FolderHeader h = headerWith({{FolderHeader::OpenAtLastPosition, 1}});
    FolderOptions o = FolderOptions::fromHeader(h, false);
    o.openMode = FolderOptions::OpenMode::OnTop;
    o.prefix = FolderOptions::Prefix::DateTime;
    o.longDate = true;
    o.noEditorOnAdd = true;
    o.noBackup = true;
    o.font.faceName = "Arial";
    o.fontPointSize = 12;
    ASSERT_TRUE(o.store(h, false, ""));
    EXPECT_EQ(h.word(FolderHeader::OpenAtLastPosition), 0);
    EXPECT_EQ(h.word(FolderHeader::OpenOnTop), 1);
    EXPECT_EQ(h.word(FolderHeader::PrefixDateTime), 1);
    EXPECT_EQ(h.bytes()[FolderHeader::OptionBits] & FolderHeader::PrefixDateBit, 0);
    EXPECT_EQ(h.word(FolderHeader::LongDate), 1);
    EXPECT_EQ(h.word(FolderHeader::NoEditorOnAdd), 1);
    EXPECT_TRUE(h.noBackup());
    EXPECT_EQ(h.word(FolderHeader::FontPointSize), 12);
    EXPECT_EQ(settings::LogFont::fromBytes(h.bytes().data() + FolderHeader::TopicFont).faceName,
              "Arial");
    // Back to a date prefix: the date-and-time word goes.
    o = FolderOptions::fromHeader(h, false);
    o.prefix = FolderOptions::Prefix::Date;
    ASSERT_TRUE(o.store(h, false, ""));
    EXPECT_EQ(h.word(FolderHeader::PrefixDateTime), 0);
    EXPECT_EQ(FolderOptions::fromHeader(h, false).prefix, FolderOptions::Prefix::Date);
}

TEST(FolderOptions, TurningOnRestoreWhileNoRestoreFolderIsSetSaysItHasNoEffect) {
    // The message is due only when restore goes from off to on while the flag is set. With 1
    // before, it was on already and nothing is turned on, so the second row expects no message.
    struct {
        std::uint16_t before;
        bool on;
        bool flag;
        bool note;
    } cases[] = {{0, true, true, true},
                 {1, true, true, false},
                 {0, true, false, false},
                 {1, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << c.on << c.flag);
        FolderHeader h = headerWith({{FolderHeader::RestoreDesktop, c.before}});
        FolderOptions o = FolderOptions::fromHeader(h, false);
        o.restoreDesktop = c.on;
        ScriptedMessages sink;
        if (c.note)
            sink.expect(msg::NoRestoreFolderFlag);
        ASSERT_TRUE(o.store(h, c.flag, "/home/u/.config/topicraft/TOPICRFT.INI"));
        EXPECT_EQ(h.restoreDesktop() != 0, c.on); // stored all the same
        if (c.note)
            EXPECT_NE(sink.recorded().at(0).text.find("(/home/u/.config/topicraft/TOPICRFT.INI)"),
                      std::string::npos);
    }
}

namespace {

// A folder with editors on A and B, and a header changed from its own.
struct Applying {
    // Members are built in this order and destroyed in reverse. f needs fx for its bytes and
    // scratch directory, and it goes away before the desk and the temp directory do.
    FolderFixture fx;
    EditorDesk desk;
    std::unique_ptr<Folder> f;
    Applying() : f(fx.open(folderBytes(9049, 0, {{"A", "", {}}, {"B", "", {}}, {"C", "", {}}}))) {
        // A failed open leaves f null and the desk without editors, so tests assert f before they
        // use anything else here.
        if (!f)
            return;
        f->header().setWord(FolderHeader::TabSize, 8);
        desk.attach(*f);
        desk.open("A");
        desk.open("B");
    }
    std::vector<std::string> calls(const char* name) { return desk.editorFor(name)->calls; }
};

} // namespace

TEST(FolderOptionsApplied, WhatEachChangeReaches) {
    // A and B must both have recorded exactly editorCalls. The row for the point size alone
    // expects two spaces in "font  9" because the face name between them is empty.
    struct Case {
        const char* what;
        std::function<void(FolderHeader&)> change;
        std::vector<std::string> editorCalls;
        int repaints;
        bool changed;
    } cases[] = {
        {"nothing", [](FolderHeader&) {}, {}, 0, false},
        {"title",
         [](FolderHeader& h) { h.setFixedString(FolderHeader::WindowTitle, 41, "T"); },
         {},
         0,
         true},
        {"font",
         [](FolderHeader& h) {
             settings::LogFont f;
             f.faceName = "Arial";
             f.toBytes(h.bytes().data() + FolderHeader::TopicFont);
             h.setWord(FolderHeader::FontPointSize, 14);
         },
         {"font Arial 14"},
         0,
         true},
        {"point size alone",
         [](FolderHeader& h) { h.setWord(FolderHeader::FontPointSize, 9); },
         {"font  9"},
         0,
         true},
        {"tab size",
         [](FolderHeader& h) { h.setWord(FolderHeader::TabSize, 4); },
         {"tab 4"},
         0,
         true},
        {"to last position",
         [](FolderHeader& h) { h.setWord(FolderHeader::OpenAtLastPosition, 1); },
         {"place"},
         1,
         true},
        {"to on top",
         [](FolderHeader& h) { h.setWord(FolderHeader::OpenOnTop, 1); },
         {"place"},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Applying a;
        ASSERT_TRUE(a.f);
        // This is a copy, so the folder's own header still holds the old values when apply gets
        // both. With a reference there would be no difference left to find.
        FolderHeader chosen = a.f->header();
        c.change(chosen);
        FolderOptions::apply(*a.f, chosen);
        EXPECT_EQ(a.f->header(), chosen);
        EXPECT_EQ(a.calls("A"), c.editorCalls);
        EXPECT_EQ(a.calls("B"), c.editorCalls);
        EXPECT_EQ(a.desk.repaints, c.repaints);
        // Changed options count as a desktop change and not as a modified folder. The titles are
        // refreshed once and the defaults handed over even in the row that changes nothing.
        EXPECT_EQ(a.f->desktopChanged(), c.changed);
        EXPECT_FALSE(a.f->modified());
        EXPECT_EQ(a.desk.titles, 1);
        // The size is asserted first because std::equal takes its length from the first range
        // alone, so empty defaults would compare as equal. The 88 bytes are the start of the
        // chosen header.
        ASSERT_EQ(a.desk.defaults.size(), 88u);
        EXPECT_TRUE(
            std::equal(a.desk.defaults.begin(), a.desk.defaults.end(), chosen.bytes().begin()));
    }
}

TEST(FolderOptionsApplied, BackToCascadedPlacesNothing) {
    Applying a;
    ASSERT_TRUE(a.f);
    a.f->header().setWord(FolderHeader::OpenOnTop, 1);
    FolderHeader chosen = a.f->header();
    // Both placement words are now 0, which reads as cascaded. Editors already open stay where
    // they are, so no call and no repaint may follow.
    chosen.setWord(FolderHeader::OpenOnTop, 0);
    FolderOptions::apply(*a.f, chosen);
    EXPECT_TRUE(a.calls("A").empty());
    EXPECT_EQ(a.desk.repaints, 0);
}

TEST(FolderOptionsApplied, AFontThatCannotBeMadeStopsTheRest) {
    Applying a;
    ASSERT_TRUE(a.f);
    a.desk.fontMade = false;
    FolderHeader chosen = a.f->header();
    // Font and tab size change together, so an empty call list shows that the failed font ends
    // apply before the tab size reaches an editor. The title refresh is skipped too, yet the
    // folder still counts as changed.
    chosen.setWord(FolderHeader::FontPointSize, 30);
    chosen.setWord(FolderHeader::TabSize, 3);
    ScriptedMessages sink;
    sink.expect(msg::CantCreateFont);
    FolderOptions::apply(*a.f, chosen);
    EXPECT_EQ(sink.recorded().at(0).text, "Can not create desired font! Will use default font.");
    EXPECT_TRUE(a.calls("A").empty());
    EXPECT_EQ(a.desk.titles, 0);
    EXPECT_TRUE(a.f->desktopChanged());
}
