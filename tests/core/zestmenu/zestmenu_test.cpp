// The ZestMenu from its file: the grammar and limits of the topic names, the
// placeholders of an item's text, and the program-wide menu that finds its
// file, rebuilds when the file changes and reports what stops it.
#include "core/base/messageservice.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"
#include "core/zestmenu/zestmenu.h"
#include "core/zestmenu/zestmenubuilder.h"
#include "core/zestmenu/zestmenufile.h"
#include "core/zestmenu/zestmenupaste.h"
#include "folderbytes.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::zestmenu;
using namespace topicraft::testing;
using Kind = ZestMenuEntry::Kind;

namespace {

// Puts the marker topic in front, so the first name becomes topic 1. The topic numbers in the
// error tests rely on this shift.
std::vector<ZestMenuTopic> menuOf(std::vector<std::string> names) {
    std::vector<ZestMenuTopic> topics{{"%ZESTMENU% test", ""}};
    // The content is made from the name, so a test can tell which topic an item's text came from.
    for (std::string& n : names)
        topics.push_back({n, "text of " + n});
    return topics;
}

// Counts from 1: items(3) gives Item1, Item2 and Item3. The item indexes in the built menu count
// from 0, so Item20 is item 19.
std::vector<std::string> items(int n, const char* prefix = "Item") {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// The top menu without the editor popup and its separator.
std::vector<ZestMenuEntry> userTop(const ZestMenuTree& tree) {
    EXPECT_GE(tree.top.size(), 2u);
    EXPECT_EQ(tree.top[0].kind, Kind::Editor);
    EXPECT_EQ(tree.top[0].text, "&Edit...");
    EXPECT_EQ(tree.top[1].kind, Kind::Separator);
    // Indexes into the returned copy are two lower than in tree.top, so top[0] in the tests is the
    // first entry that comes from the file.
    return {tree.top.begin() + 2, tree.top.end()};
}

} // namespace

// The first column has room for 14 items, and the management menu closes it. What follows starts a
// second column.
TEST(ZestMenuBuilder, TwentyItemsFillFourteenThenTheManagementMenuThenASecondColumn) {
    const ZestMenuBuildResult r = buildZestMenu(menuOf(items(20)), "M.QXN");
    // The error id is streamed only when the check fails, which is when an error is there to read.
    ASSERT_TRUE(r.tree) << r.error->id;
    const std::vector<ZestMenuEntry> top = userTop(*r.tree);
    ASSERT_EQ(top.size(), 21u); // 14 items, the management menu, 6 items
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(top[i].kind, Kind::Item);
        EXPECT_FALSE(top[i].columnBreak);
    }
    EXPECT_EQ(top[14].kind, Kind::Management);
    EXPECT_EQ(top[14].text, "&ZestMenu...");
    // The management menu takes index 14, so from here on an item's index equals its number:
    // Item15 is at 15 and Item20 at 20. Only the entry that opens the column carries the break.
    EXPECT_EQ(top[15].text, "Item15");
    EXPECT_TRUE(top[15].columnBreak);
    EXPECT_EQ(top[20].text, "Item20");
    ASSERT_EQ(r.tree->items.size(), 20u);
    EXPECT_EQ(r.tree->items[19], "text of Item20");
    // The entry holds an index into tree->items, where the contents are kept; it does not count
    // the management menu that stands between the items.
    EXPECT_EQ(top[20].item, 19);
}

// Seven names give six entries: One, the separator, the submenu and Two, then the added separator
// and the management menu. Bullets sits inside the submenu, %ENDPOPUP% only closes it, and the
// name beginning with ~~ gives nothing and uses up no item number.
TEST(ZestMenuBuilder, AShortMenuEndsWithASeparatorAndTheManagementMenu) {
    const ZestMenuBuildResult r = buildZestMenu(
        menuOf({"One", "%SEP%", "%STARTPOPUP% Lists", "Bullets", "%ENDPOPUP%", "~~hidden", "Two"}),
        "M.QXN");
    ASSERT_TRUE(r.tree);
    const std::vector<ZestMenuEntry> top = userTop(*r.tree);
    ASSERT_EQ(top.size(), 6u);
    EXPECT_EQ(top[0].text, "One");
    EXPECT_EQ(top[1].kind, Kind::Separator);
    EXPECT_EQ(top[2].kind, Kind::Popup);
    EXPECT_EQ(top[2].text, "Lists...");
    ASSERT_EQ(top[2].children.size(), 1u);
    EXPECT_EQ(top[2].children[0].text, "Bullets");
    EXPECT_EQ(top[3].text, "Two");
    EXPECT_EQ(top[4].kind, Kind::Separator);
    EXPECT_EQ(top[5].kind, Kind::Management);
    // Items are numbered in menu order, submenus included.
    EXPECT_EQ(top[2].children[0].item, 1);
    EXPECT_EQ(top[3].item, 2);
}

// The description is trimmed and gets three dots unless it already ends with one. Up to 40
// characters stay whole, so 40 become 43 with the dots, while 41 are cut to 37 and come out as 40.
TEST(ZestMenuBuilder, SubmenuTexts) {
    const struct {
        std::string description;
        std::string shown;
    } cases[] = {
        {"Lists", "Lists..."},
        {"  Lists  ", "Lists..."},
        {"Ends with a dot.", "Ends with a dot."},
        {std::string(41, 'x'), std::string(37, 'x') + "..."},
        {std::string(40, 'y'), std::string(40, 'y') + "..."},
    };
    for (const auto& c : cases) {
        const ZestMenuBuildResult r =
            buildZestMenu(menuOf({"%STARTPOPUP%" + c.description, "A", "%ENDPOPUP%"}), "M");
        ASSERT_TRUE(r.tree) << c.description;
        EXPECT_EQ(userTop(*r.tree)[0].text, c.shown) << c.description;
    }
}

// A separator takes a place in the menu but not one of the 14 item places. One that would be the
// first entry of a new column disappears, and the break goes to the entry after it.
TEST(ZestMenuBuilder, SeparatorsDoNotCountAndOneOnAColumnBreakIsDropped) {
    std::vector<std::string> names = items(14);
    // Inserted before Item4, which puts it at index 3 of the finished menu.
    names.insert(names.begin() + 3, "%SEP%");
    names.push_back("%SEP%"); // falls on the break
    names.push_back("After");
    const ZestMenuBuildResult r = buildZestMenu(menuOf(names), "M");
    ASSERT_TRUE(r.tree);
    const std::vector<ZestMenuEntry> top = userTop(*r.tree);
    ASSERT_EQ(top.size(), 17u); // 14 items, 1 separator, management, After
    EXPECT_EQ(top[3].kind, Kind::Separator);
    // One place later than without a separator: 14 items and one separator come before it.
    EXPECT_EQ(top[15].kind, Kind::Management);
    EXPECT_EQ(top[16].text, "After");
    EXPECT_TRUE(top[16].columnBreak);
}

// Checks which topic gets the blame, since that index is what leads the user to the place to
// correct. An empty submenu is reported at its %ENDPOPUP%, but one left open at the last topic,
// not where it began.
TEST(ZestMenuBuilder, ErrorsNameTheirTopic) {
    const struct {
        std::vector<std::string> names;
        int id;
        int topic; // in stored order, the marker topic being 0
    } cases[] = {
        {{"%STARTPOPUP% Empty", "%ENDPOPUP%"}, msg::ZestMenuMisplaced, 2},
        {{"A", "%ENDPOPUP%"}, msg::ZestMenuMisplaced, 2},
        {{"%STARTPOPUP%   ", "A"}, msg::ZestMenuNoDescription, 1},
        {{"%STARTPOPUP% 1", "%STARTPOPUP% 2", "%STARTPOPUP% 3", "A"},
         msg::ZestMenuTooManyLevels,
         3},
        {{"%STARTPOPUP% Open", "A"}, msg::ZestMenuMismatch, 2},
        {{"%UNKNOWN% thing"}, msg::ZestMenuUnknownStatement, 1},
        {items(47), msg::ZestMenuTooManyItems, 47}, // 14 + 16 + 16 fit
    };
    for (const auto& c : cases) {
        const ZestMenuBuildResult r = buildZestMenu(menuOf(c.names), "M.QXN");
        ASSERT_TRUE(r.error) << c.id;
        // A result holds either a tree or an error; a failed build hands out no partial menu.
        EXPECT_FALSE(r.tree);
        EXPECT_EQ(r.error->id, c.id);
        EXPECT_EQ(r.error->topic, c.topic) << c.id;
    }
    // The counterpart of the row with 47 items: 14 + 16 + 16 = 46 is the largest number that still
    // builds.
    EXPECT_TRUE(buildZestMenu(menuOf(items(46)), "M").tree);
    // A name beginning with the marker is an ordinary item.
    EXPECT_TRUE(buildZestMenu(menuOf({"%ZESTMENU% item"}), "M").tree);

    // The first topic has to carry the marker. Without it the list is refused as a whole, and the
    // error names the file and the marker it looked for instead of a topic.
    const std::vector<ZestMenuTopic> unmarked{{"Not a menu", ""}, {"A", "a"}};
    const ZestMenuBuildResult r = buildZestMenu(unmarked, "M.QXN");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->id, msg::ZestMenuNotRecognized);
    EXPECT_EQ(r.error->args, (std::vector<std::string>{"M.QXN", "%ZESTMENU%"}));
}

// An empty selection leaves the caret where the text would have gone, 3 in <b></b>. An explicit
// %CARET% takes precedence, and of two the last one counts: %CARET%a%CARET%b gives ab with the
// caret at 1. A lone percent sign stays, while %SENTRY% is taken out.
TEST(ZestMenuPaste, Placeholders) {
    const struct {
        std::string content, selection, text;
        // Empty when the content gives no place for the caret, as when the selected text was put
        // in and there is no %CARET%.
        std::optional<std::size_t> caret;
    } cases[] = {
        {"<b>%SELTEXT%</b>", "bold", "<b>bold</b>", std::nullopt},
        {"<b>%SELTEXT%</b>", "", "<b></b>", 3},
        {"<b>%seltext%</b>%CARET%", "", "<b></b>", 7},
        {"%CARET%a%CARET%b", "", "ab", 1},
        {"100% sure %SENTRY%done", "", "100% sure done", std::nullopt},
        {"50%", "x", "50%", std::nullopt},
        {"%SELTEXT% and %SELTEXT%", "s", "s and s", std::nullopt},
    };
    for (const auto& c : cases) {
        const ZestPaste p = buildZestPaste(c.content, c.selection);
        EXPECT_EQ(p.text, c.text) << c.content;
        EXPECT_EQ(p.caret, c.caret) << c.content;
    }
    EXPECT_EQ(zestMessage("%qxmShowMessage% Hello"), std::optional<std::string>("Hello"));
    // The blank after the placeholder is part of what is looked for, so without it there is no
    // message.
    EXPECT_FALSE(zestMessage("%qxmShowMessage%Hello"));
    // A longer message is cut to kMaxMessage, not refused.
    EXPECT_EQ(zestMessage("%qxmShowMessage% " + std::string(5000, 'm'))->size(), kMaxMessage);
}

namespace {

// Builds a menu file in memory with the marker topic first. The extra header goes in only with
// version 9049, so a call with another version gives a file without it.
std::string menuFileBytes(const std::vector<std::string>& names, int version = 9049) {
    std::vector<TopicBytes> topics;
    topics.push_back({"%ZESTMENU% file", "", {}});
    for (const std::string& n : names)
        topics.push_back({n, "<" + n + ">", {}});
    return folderBytes(version, 1, topics, version == 9049 ? newHeader834() : std::string());
}

// Binary mode keeps line ends from being translated on Windows. The temporary stream is closed at
// the end of the statement, so the file is complete before the caller goes on, and an existing
// file is replaced.
void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Plays the user's side of the menu. Tests set editing and chosen to decide the answers, and read
// corrections and help to see what the menu asked for.
class FakeHost : public IZestMenuHost {
public:
    bool openForEditing(const std::filesystem::path& file) const override {
        return file == editing;
    }
    void openForCorrection(const std::filesystem::path& file, int index) override {
        corrections.emplace_back(file, index);
    }
    // Ignores the suggested path. An empty chosen acts as Cancel in the dialog.
    std::optional<std::filesystem::path> chooseFile(const std::filesystem::path&) override {
        return chosen;
    }
    void showHelp(int context) override { help = context; }
    void showMessage(std::string_view, std::string_view) override {}

    std::filesystem::path editing;
    std::optional<std::filesystem::path> chosen;
    // Kept in call order with the topic index, so a test can also see that no request was made.
    std::vector<std::pair<std::filesystem::path, int>> corrections;
    int help = 0;
};

} // namespace

// Tells two kinds of refusal apart: a file of another version gets its own message, while junk, a
// missing file and a truncated one share the general one.
TEST(ZestMenuFile, ReadsTheCurrentFormatAndRefusesOthers) {
    TempDir dir;
    const auto good = dir / "QXMGOOD.QXN";
    writeFile(good, menuFileBytes({"A", "B"}));
    const ZestMenuFileRead read = readZestMenuFile(good);
    ASSERT_FALSE(read.error);
    // The marker topic is returned too, so two names make three topics and B is topic 2.
    ASSERT_EQ(read.topics.size(), 3u);
    EXPECT_EQ(read.topics[2].name, "B");
    EXPECT_EQ(read.topics[2].content, "<B>");

    const auto old = dir / "OLD.QXN";
    writeFile(old, menuFileBytes({"A"}, 9048));
    EXPECT_EQ(readZestMenuFile(old).error->id, msg::ZestMenuOldVersion);
    const auto junk = dir / "JUNK.QXN";
    writeFile(junk, "not a folder at all");
    EXPECT_EQ(readZestMenuFile(junk).error->id, msg::ZestMenuCantProcess);
    EXPECT_EQ(readZestMenuFile(dir / "MISSING.QXN").error->id, msg::ZestMenuCantProcess);
    const auto cut = dir / "CUT.QXN";
    const std::string bytes = menuFileBytes({"A", "B"});
    // Two bytes short at the end is enough to fail the read, although the beginning of the file is
    // intact.
    writeFile(cut, bytes.substr(0, bytes.size() - 2));
    EXPECT_EQ(readZestMenuFile(cut).error->id, msg::ZestMenuCantProcess);
}

TEST(ZestMenuState, FindsTheDefaultFileRemembersItAndRebuildsWhenItChanges) {
    TempDir dir;
    const settings::ProgramSettings settings(dir.path());
    const auto file = dir / "QXMENUR.QXN";
    writeFile(file, menuFileBytes({"A"}));
    FakeHost host;
    // The folder of the first candidate does not exist, so the menu has to go on to the second.
    ZestMenu menu(settings, {dir / "missing" / "QXMENUR.QXN", file}, host);
    const ZestMenuTree* tree = menu.prepare();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->items, (std::vector<std::string>{"<A>"}));
    // Finding a default file also writes its path to the settings, which is how a later run comes
    // to it.
    EXPECT_EQ(settings.readPath(settings::kZestMenuFile), file.string());
    EXPECT_EQ(menu.itemText(kFirstItemCommand), "A");

    // The file changes on disk: the next show reads it again.
    writeFile(file, menuFileBytes({"A", "B"}));
    // Both writes can fall within one step of the file system's clock. Moving the time on by five
    // seconds makes the change show.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                               std::chrono::seconds(5));
    // The tree is fetched again because this call may rebuild it; the pointer from the first call
    // should not be relied on afterwards.
    tree = menu.prepare();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->items.size(), 2u);
    ASSERT_NE(menu.itemContent(kFirstItemCommand + 1), nullptr);
    EXPECT_EQ(*menu.itemContent(kFirstItemCommand + 1), "<B>");
    // Two items take the first two commands, so the third has no content and gives null, not an
    // empty text.
    EXPECT_EQ(menu.itemContent(kFirstItemCommand + 2), nullptr);
    EXPECT_EQ(menu.command(kHelpCommand), ZestMenu::Outcome::Done);
    EXPECT_EQ(host.help, kHelpContext);
    // A command outside the menu's own is handed back to the caller instead of being treated as an
    // error.
    EXPECT_EQ(menu.command(42), ZestMenu::Outcome::NotMine);
}

// Follows the chosen file through a switch, a second menu object on the same settings, a return to
// the default and a cancelled dialog.
TEST(ZestMenuState, SwitchingFilesAndBackToTheDefault) {
    TempDir dir;
    const settings::ProgramSettings settings(dir.path());
    const auto standard = dir / "QXMENUR.QXN";
    const auto other = dir / "QXMOTHER.QXN";
    writeFile(standard, menuFileBytes({"Standard"}));
    writeFile(other, menuFileBytes({"Other"}));
    FakeHost host;
    ZestMenu menu(settings, {standard}, host);
    ASSERT_NE(menu.prepare(), nullptr);
    host.chosen = other;
    // The new file is already loaded when the command returns; the item text changes without
    // another call of prepare. ShowAgain asks the caller to put the menu up once more.
    EXPECT_EQ(menu.command(kSwitchFileCommand), ZestMenu::Outcome::ShowAgain);
    EXPECT_EQ(menu.itemText(kFirstItemCommand), "Other");
    EXPECT_EQ(settings.readPath(settings::kZestMenuFile), other.string());

    // A later program run finds the switched file through the INI key.
    ZestMenu next(settings, {standard}, host);
    ASSERT_NE(next.prepare(), nullptr);
    EXPECT_EQ(next.itemText(kFirstItemCommand), "Other");
    EXPECT_EQ(next.command(kDefaultCommand), ZestMenu::Outcome::ShowAgain);
    EXPECT_EQ(next.itemText(kFirstItemCommand), "Standard");

    host.chosen.reset(); // Cancel in the file dialog changes nothing
    // The result is Done, not ShowAgain, because there is no new menu to show.
    EXPECT_EQ(next.command(kSwitchFileCommand), ZestMenu::Outcome::Done);
    EXPECT_EQ(next.file(), standard);
}

// Takes three failures in turn: no file at all, a file with a mistake, and a file open for
// editing. The script objects live in blocks of their own, so a message from one stage cannot
// satisfy the next.
TEST(ZestMenuState, FailuresAreSaidAndSomeOpenTheFileForCorrection) {
    TempDir dir;
    const settings::ProgramSettings settings(dir.path());
    FakeHost host;
    {
        ZestMenu menu(settings, {dir / "QXMENUR.QXN"}, host);
        ScriptedMessages script;
        script.expect(msg::ZestMenuFallbackFailed);
        EXPECT_EQ(menu.prepare(), nullptr);
        EXPECT_TRUE(script.allMet());
    }
    const auto file = dir / "QXMENUR.QXN";
    writeFile(file, menuFileBytes({"A", "%ENDPOPUP%"}));
    // This object is used for the last two stages, which shows that a failed prepare does not keep
    // a later one from working.
    ZestMenu menu(settings, {file}, host);
    {
        ScriptedMessages script;
        script.expect(msg::ZestMenuMisplaced);
        EXPECT_EQ(menu.prepare(), nullptr);
        EXPECT_TRUE(script.allMet());
        // One request in total, so the missing file before it asked for no correction.
        ASSERT_EQ(host.corrections.size(), 1u);
        // The marker is topic 0 and A is topic 1, which makes the stray %ENDPOPUP% topic 2.
        EXPECT_EQ(host.corrections[0], std::make_pair(file, 2));
    }
    // Open for editing: said, and only the management menu is there.
    writeFile(file, menuFileBytes({"A"}));
    // The file on disk is correct by now, so being open for editing is the only thing in the way.
    host.editing = file;
    ScriptedMessages script;
    script.expect(msg::ZestMenuInUse);
    const ZestMenuTree* tree = menu.prepare();
    ASSERT_NE(tree, nullptr);
    // The editor popup is missing too, so this looks at tree->top directly; userTop expects at
    // least two entries.
    ASSERT_EQ(tree->top.size(), 1u);
    EXPECT_EQ(tree->top[0].kind, Kind::Management);
    EXPECT_TRUE(tree->items.empty());
}
