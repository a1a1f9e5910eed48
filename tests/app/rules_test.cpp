// The frame's rules that need no widget: the command table, recently used
// labels, help contexts, command lines, socket commands and placement.
#include "app/shell/commandline.h"
#include "app/shell/ddecommand.h"
#include "app/shell/frameplacement.h"
#include "app/shell/helpcontext.h"
#include "app/shell/recentfilelist.h"
#include "core/commands/commandtable.h"
#include "resources/commandids.h"

#include <gtest/gtest.h>
#include <tuple>

namespace topicraft::app {
namespace {

// Checks the frame's parsing and layout rules by feeding them plain values and comparing the
// results, with no window open. Most tests hold a local table of inputs and expected results and
// loop over it, streaming the input into the failure message so that a failing row can be told
// from its neighbours. The tests share no state and can run in any order. To cover a new rule, a
// maintainer usually adds a row to the table of the test concerned. The first test instead walks
// the built-in command table and holds it against the generated command constants.
TEST(CommandTable, ProgramTableReadsAndNamesEveryMenuAndTable) {
    const CommandTable& table = CommandTable::program();
    for (const char* menu : {"FRAMEMENU", "TEXTVIEWMENU"})
        EXPECT_FALSE(table.menu(menu).empty()) << menu;
    for (const char* accel : {"FRAMEMENU", "ORGEDITMENU", "TEXTVIEWMENU"})
        EXPECT_FALSE(table.accelerators(accel).empty()) << accel;
    // Every generated constant is the table's own.
    for (const auto& c : cmd::kCommandNames)
        EXPECT_EQ(table.commandId(c.name), c.id) << c.name;
}

TEST(CommandTable, MalformedTablesNameTheirLine) {
    const std::string head = "command 101 NewFolder\ncommand 102 OpenFolder\n";
    struct {
        std::string text;
        std::string error;
    } cases[] = {
        {head + "menu M\npopup \"&File\"\nitem Missing \"x\"\nend\nend\n",
         "line 5: unknown command"},
        {head + "accelerators A\nCtrl+N NewFolder\nCtrl+N OpenFolder\nend\n",
         "line 5: key Ctrl+N given twice"},
        {head + "menu M\npopup \"&File\"\nitem NewFolder \"x\"\nend\n", "'end' missing"},
        {head + "menu M\nitem NewFolder \"x\"\nend\n",
         "line 4: a command directly on the menu bar"},
        {head + "menu M\npopup \"&File\nend\nend\n", "line 4: expected 'popup"},
        {head + "command 101 Again\n", "line 3: command defined twice"},
        {head + "menu M\nend\nmenu M\nend\n", "line 5: menu M defined twice"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandTable::parse(c.text, &error)) << c.text;
        // Only a part of the message has to match, so an expected text may stop early, as
        // "expected 'popup" does. Comparing the text also proves that the parse failed for the
        // intended reason and not for some other one.
        EXPECT_NE(error.find(c.error), std::string::npos) << error << " / wanted " << c.error;
    }
}

TEST(CommandTable, LabelsSplitAtTheAcceleratorSeparator) {
    std::string error;
    auto table =
        CommandTable::parse("command 106 SaveAll\ncommand 101 NewFolder\n"
                            "menu M\npopup \"&File\"\nitem NewFolder \"&New ZestFolder\\bCtrl+N\"\n"
                            "separator\nitem SaveAll \"Save A&ll\"\nend\nend\n",
                            &error);
    // Stops the test here when parsing fails, since the lines below dereference the table.
    ASSERT_TRUE(table) << error;
    const auto& file = table->menu("M").at(0);
    // The separator counts as a child of its own, so two items and one separator make three, and
    // SaveAll stands at index 2.
    ASSERT_EQ(file.children.size(), 3u);
    EXPECT_EQ(CommandTable::labelText(file.children[0].label), "&New ZestFolder");
    EXPECT_EQ(CommandTable::labelAccelerator(file.children[0].label), "Ctrl+N");
    EXPECT_EQ(file.children[1].kind, CommandTable::MenuNode::Kind::Separator);
    // A label without the separator has an empty accelerator; that is not an error.
    EXPECT_EQ(CommandTable::labelAccelerator(file.children[2].label), "");
}

TEST(RecentFileList, MenuLabelsNumberEntriesAndDoubleAmpersands) {
    // In a menu label a single ampersand marks the shortcut key, so the one before the number
    // stays single and those in the path are doubled to show as themselves. "/a&b/R&D.QXN" as
    // entry 2 becomes "&2 /a&&b/R&&D.QXN".
    struct {
        int number;
        std::string name;
        std::string label;
    } cases[] = {
        {1, "/docs/HELP.QXN", "&1 /docs/HELP.QXN"},
        {2, "/a&b/R&D.QXN", "&2 /a&&b/R&&D.QXN"},
        {8, "&", "&8 &&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecentFileList::menuLabel(c.number, c.name), c.label);
}

TEST(RecentFileList, NewestFirstWithoutRepeatsAndAtMostTwentyFive) {
    RecentFileList list;
    // Thirty different paths overfill the list of 25: F0 to F4 drop off the old end and F5 to F29
    // stay.
    for (int i = 0; i < 30; ++i)
        list.add("/d/F" + std::to_string(i) + ".TXT");
    // F20 is still in the list, so adding it again moves it to the front instead of making a
    // second entry. F29, the newest until now, slides to index 1 and the size stays 25.
    list.add("/d/F20.TXT");
    ASSERT_EQ(list.entries().size(), 25u);
    EXPECT_EQ(list.pathOf(0), "/d/F20.TXT");
    EXPECT_EQ(list.pathOf(1), "/d/F29.TXT");
    // The menu shows only the first eight of the 25 entries.
    EXPECT_EQ(list.menuLabels().size(), 8u);
    EXPECT_EQ(list.menuLabels()[1], "&2 /d/F29.TXT");

    // A path too long for the 40-character label shows its file name; one too
    // long for the file's long field is not remembered at all.
    const std::string deep = "/" + std::string(60, 'x') + "/NOTES.TXT";
    list.add(deep);
    // Only the label is shortened. The stored path stays whole, as opening the entry needs it.
    EXPECT_EQ(list.pathOf(0), deep);
    EXPECT_EQ(list.menuLabels()[0], "&1 .../NOTES.TXT");
    list.add("/" + std::string(300, 'y'));
    // The rejected path leaves the list as it was, so the earlier long path is still in front.
    EXPECT_EQ(list.pathOf(0), deep);
}

TEST(HelpContext, MenuItemsOpenTheirContexts) {
    // The context is a base plus the command id, and the base depends on the active window:
    // AddTopic gives 5107 over a folder window and 6107 over a topic editor. The command matters
    // too, as Copy and SaveFileAs in a text editor use 6000 and 7000. In the last two rows, whose
    // labels start with a numbered shortcut, the contexts are 384 and 385, with no such base.
    struct {
        int id;
        std::string label;
        ChildKind active;
        int context;
    } cases[] = {
        {cmd::SaveAll, "Save A&ll", ChildKind::None, 5106},
        {cmd::AddTopic, "x", ChildKind::FolderWindow, 5107},
        {cmd::AddTopic, "x", ChildKind::TopicEditor, 6107},
        {cmd::Copy, "x", ChildKind::TextEditor, 6000 + 24321},
        {cmd::FindNext, "x", ChildKind::FolderWindow, 5000 + 24328},
        {cmd::SaveFile, "x", ChildKind::TopicEditor, 6000 + 24333},
        {cmd::SaveFileAs, "x", ChildKind::TextEditor, 7000 + 24334},
        {cmd::RecentFile3, "&3 /a.QXN", ChildKind::None, 384},
        {cmd::Exit, "&9 numbered", ChildKind::None, 385},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpContext::forMenuItem(c.id, c.label, c.active), c.context) << c.id;
}

TEST(CommandLine, CaretPrefixPathAndTopic) {
    // A caret prefix is "::", five digits and one more character, which is dropped whether it is a
    // blank or an "x". "::12a45" lacks the five digits, so its "::" is read as the mark between
    // path and topic: the path is empty and the rest is the topic. An absent caret is an empty
    // optional, which differs from position 0.
    struct {
        std::string text;
        std::optional<long> caret;
        std::string path;
        std::string topic;
    } cases[] = {
        {"/h/HELP.QXN", {}, "/h/HELP.QXN", ""},
        {"/h/HELP.QXN::Intro", {}, "/h/HELP.QXN", "Intro"},
        {"::00125 /t/a.txt::OPENTXTWIN", 125, "/t/a.txt", "OPENTXTWIN"},
        {"::00007x/t/a.txt", 7, "/t/a.txt", ""},
        {"::12a45 /t/a.txt", {}, "", "12a45 /t/a.txt"},
    };
    for (const auto& c : cases) {
        DocumentRequest r = CommandLine::parse(c.text);
        EXPECT_EQ(r.caret, c.caret) << c.text;
        EXPECT_EQ(r.path, c.path) << c.text;
        EXPECT_EQ(r.topic, c.topic) << c.text;
    }
    DocumentRequest hinted{.path = "/t/a b.txt", .topic = "OPENTXTWIN\"anchor", .caret = 3};
    // Composing and parsing again must give back the same request, even with a blank in the path.
    // The part of the topic after the quotation mark comes back as the anchor.
    DocumentRequest back = CommandLine::parse(CommandLine::compose(hinted));
    EXPECT_EQ(back.path, hinted.path);
    EXPECT_EQ(back.caret, 3);
    EXPECT_TRUE(back.hasTextWindowHint());
    EXPECT_EQ(back.anchor(), "anchor");
}

TEST(DdeCommand, NamesIgnoreCaseAndTheClosingIsDropped) {
    using K = DdeCommand::Kind;
    // The closing quotation mark and bracket may be missing, but without the opening bracket the
    // command is Unknown. The 2 in NoDdeAction(2) is not handed on as an argument.
    struct {
        std::string text;
        K kind;
        std::string argument;
    } cases[] = {
        {"NoDdeAction(2)", K::NoDdeAction, ""},
        {"restoremin", K::RestoreMin, ""},
        {"OpenFile(\"/a/b.qxn\")", K::OpenFile, "/a/b.qxn"},
        {"openfile(\"/a/b.qxn", K::OpenFile, "/a/b.qxn"},
        {"OPNTOPIC(\"/a/b.qxn::Intro\")", K::OpnTopic, "/a/b.qxn::Intro"},
        {"OpenFile /a/b.qxn", K::Unknown, ""},
        {"Exit", K::Unknown, ""},
    };
    for (const auto& c : cases) {
        DdeCommand d = DdeCommand::parse(c.text);
        EXPECT_EQ(d.kind, c.kind) << c.text;
        EXPECT_EQ(d.argument, c.argument) << c.text;
    }
    const std::string longPath(400, 'p');
    // The command is cut at its maximum length. OpenFile(" takes 10 characters and the path fills
    // the rest, leaving no room for the closing, which the parser can do without.
    EXPECT_EQ(DdeCommand::parse(DdeCommand::openFile(longPath)).argument.size(),
              DdeCommand::kMaxLength - 10);
}

TEST(FramePlacement, SizeFollowsTheScreen) {
    // A size is chosen only when the screen is larger in both directions: 801 by 601 gives 800 by
    // 600, but exactly 800 by 600 steps down to 640 by 480. When that does not fit inside either,
    // as at 1024 by 480, the frame takes the whole screen.
    struct {
        int w, h, fw, fh;
    } cases[] = {
        {1920, 1080, 800, 600}, {801, 601, 800, 600},   {800, 600, 640, 480},
        {1024, 480, 1024, 480}, {640, 1024, 640, 1024}, {700, 500, 640, 480},
    };
    for (const auto& c : cases) {
        FramePlacement p = FramePlacement::forScreen(c.w, c.h);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.width, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.fh) << c.w << "x" << c.h;
    }
}

TEST(FramePlacement, ARecordedPlacementIsFittedToTheScreen) {
    const FramePlacement screen{0, 0, 800, 600};
    struct {
        FramePlacement recorded, fitted;
    } cases[] = {
        {{40, 50, 700, 520}, {40, 50, 700, 520}},     // fits: kept
        {{0, 0, 2560, 1440}, {0, 0, 800, 600}},       // a larger screen's
        {{200, 100, 700, 520}, {100, 80, 700, 520}},  // runs off: moved in
        {{-3000, -50, 640, 480}, {0, 0, 640, 480}},   // another screen's
        {{1900, 900, 1000, 300}, {0, 300, 800, 300}}, // both
    };
    // The size is cut to the screen first and the position moved afterwards. For 200,100 with 700
    // by 520, the right edge would be at 900 and the bottom at 620, so x goes back to 100 and y to
    // 80.
    for (const auto& c : cases) {
        const FramePlacement p = FramePlacement::fitted(c.recorded, screen);
        EXPECT_EQ(std::tuple(p.x, p.y, p.width, p.height),
                  std::tuple(c.fitted.x, c.fitted.y, c.fitted.width, c.fitted.height))
            << c.recorded.x << "," << c.recorded.y << " " << c.recorded.width << "x"
            << c.recorded.height;
    }
    // A screen that does not start at the origin.
    const FramePlacement p = FramePlacement::fitted({0, 0, 900, 900}, {1920, 0, 1280, 800});
    // The left edge moves right to 1920, where this screen begins. The width of 900 fits into 1280
    // and stays, while the height is cut to 800.
    EXPECT_EQ(std::tuple(p.x, p.y, p.width, p.height), std::tuple(1920, 0, 900, 800));
}

} // namespace
} // namespace topicraft::app
