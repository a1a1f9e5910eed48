// Playing back a desktop at set-up: whether it runs (restore word, marker 99,
// NoRestoreFolder), what opens and where, rows selected again, Escape, and
// which window ends up in front.
#include "core/base/termination.h"
#include "core/folder/desktoprestorer.h"
#include "desktopbytes.h"
#include "desktopfakes.h"
#include "folderfixture.h"
#include "scriptedmessages.h"

#include <csignal>
#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;

namespace {

constexpr std::uint16_t kOpen = TopicWindowRecord::WindowOpen;
constexpr std::uint16_t kMin = TopicWindowRecord::Minimized;
constexpr std::uint16_t kCaret = TopicWindowRecord::CaretRow;
constexpr std::uint16_t kSelected = TopicWindowRecord::SelectedRow;
constexpr std::uint16_t kKeep = TopicWindowRecord::KeepPlacement;

// Topics A..E with the given records; the header's restore word and last
// active topic.
struct Recorded {
    FolderFixture fx;
    EditorDesk desk;
    std::unique_ptr<Folder> f;
    // The number of records decides the number of topics: the first string becomes the record of
    // A, the second that of B, and so on, so row 0 of the list is A.
    Recorded(std::uint16_t restore, const std::vector<std::string>& records,
             const std::string& lastActive = {}) {
        std::string h = newHeader834();
        h.replace(FolderHeader::RestoreDesktop, 2, word(restore));
        // Replaces exactly as many bytes as the name has, which keeps the header's length; an
        // empty name changes nothing.
        h.replace(FolderHeader::LastActiveTopic, lastActive.size(), lastActive);
        std::vector<TopicBytes> topics;
        for (std::size_t i = 0; i < records.size(); ++i)
            topics.push_back({std::string(1, char('A' + i)), "", records[i]});
        f = fx.open(folderBytes(9049, 0, topics, h));
        // A folder that failed to open stays null and unattached, and the tests check f first.
        if (f)
            desk.attach(*f);
    }
    std::vector<std::string> opened() const {
        std::vector<std::string> names;
        for (const auto& r : desk.restored)
            names.push_back(r.first);
        return names;
    }
};

// Only the flags and x vary, x being enough to tell windows apart. The rest is fixed: y 20, size
// 300 by 200, selection 1 to 2 and icon position 33, 44.
std::string rec(std::uint16_t flags, std::int16_t x = 10) {
    return desktopRecord(x, 20, 300, 200, 1, 2, flags, 33, 44);
}

} // namespace

TEST(DesktopRestore, WhetherADesktopIsPlayedBack) {
    struct {
        const char* what;
        std::uint16_t restore;
        bool applicationKeeps;
        bool noRestoreFolder;
        bool opens;
        std::uint16_t wordAfter;
        // True exactly where the restore word is altered: both cases with 99 and the one where
        // NoRestoreFolder turns 1 into 0.
        bool changed;
    } cases[] = {
        {"restore off", 0, false, false, false, 0, false},
        {"restore on", 1, false, false, true, 1, false},
        {"marker 99 without an application desktop", 99, false, false, false, 0, true},
        {"marker 99 with an application desktop", 99, true, false, true, 0, true},
        {"NoRestoreFolder clears the option", 1, false, true, false, 0, true},
        {"NoRestoreFolder with restore off changes nothing", 0, false, true, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only A was open, so a playback opens one window. A also carries KeepPlacement, which is
        // why its rectangle must remain after the reset.
        Recorded r(c.restore, {rec(kOpen | kKeep), rec(0)});
        ASSERT_TRUE(r.f);
        ScriptedMessages sink;
        DesktopRestorer::Conditions cond;
        cond.applicationKeepsDesktops = c.applicationKeeps;
        cond.noRestoreFolder = c.noRestoreFolder;
        EXPECT_EQ(DesktopRestorer::restore(*r.f, cond), c.opens ? 1 : 0);
        EXPECT_EQ(r.opened(), c.opens ? std::vector<std::string>{"A"} : std::vector<std::string>{});
        EXPECT_EQ(r.f->header().restoreDesktop(), c.wordAfter);
        EXPECT_EQ(r.f->desktopChanged(), c.changed);
        // A changed restore word counts as a change of the desktop, not of the folder, so it must
        // not lead to a save question.
        EXPECT_FALSE(r.f->modified());
        EXPECT_FALSE(r.f->restoring());
        // Either way the topics' desktops are reset afterwards; a kept place stays.
        const TopicWindowRecord& a = r.f->index().find("A")->value().record();
        EXPECT_EQ(a.desktopFlags(), 0);
        EXPECT_TRUE(a.rect().recorded());
    }
}

TEST(DesktopRestore, OpensTheRecordedWindowsInListOrderAtTheirPlaces) {
    Recorded r(1,
               {rec(0), rec(kOpen, 5), rec(kSelected), rec(kOpen | kMin | kCaret, 7), rec(kCaret)});
    ASSERT_TRUE(r.f);
    ScriptedMessages sink;
    // The result counts opened windows, not topics with a record: B and D of the five. C and E
    // carry only row marks.
    EXPECT_EQ(DesktopRestorer::restore(*r.f, {}), 2);
    ASSERT_EQ(r.opened(), (std::vector<std::string>{"B", "D"}));
    const EditorPlacement& b = r.desk.restored[0].second;
    EXPECT_EQ(b.rect, (Rect16{5, 20, 300, 200}));
    EXPECT_EQ(b.selectionStart, 1);
    EXPECT_EQ(b.selectionEnd, 2);
    EXPECT_FALSE(b.minimized);
    const EditorPlacement& d = r.desk.restored[1].second;
    EXPECT_TRUE(d.minimized);
    EXPECT_EQ(d.iconX, 33);
    EXPECT_EQ(d.iconY, 44);
    // Only C, in row 2, has the selection mark. The opened topics B and D, in rows 1 and 3, must
    // not stay selected.
    EXPECT_EQ(r.f->list().selectedRows(), std::vector<int>{2});
    EXPECT_EQ(r.f->list().caretRow(), 4); // the last caret mark
    EXPECT_EQ(sink.statusTexts().at(0), "Press ESC to cancel operation: \"Restoring desktop...\"");
    // No last active topic: the folder window comes to the front.
    EXPECT_EQ(r.desk.fronts, 1);
    // Rectangles stored only for the image are dropped.
    EXPECT_FALSE(r.f->index().find("B")->value().record().rect().recorded());
}

TEST(DesktopRestore, EscapeStopsOpeningAndTheRestStillRuns) {
    struct {
        const char* what;
        // Runs from the desk's onOpen hook while the first window opens, so A still appears and B
        // and C do not.
        std::function<void()> stop;
    } cases[] = {
        {"Escape", [] { messages().setEscape(); }},
        {"a request to end the program", [] { requestTermination(SIGTERM); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // C carries the selection mark so that the outcomes differ: a full playback would leave
        // only row 2 selected, a cancelled one leaves all three rows.
        Recorded r(1, {rec(kOpen), rec(kOpen), rec(kOpen | kSelected)}, "A");
        ASSERT_TRUE(r.f);
        r.desk.onOpen = c.stop;
        ScriptedMessages sink;
        EXPECT_EQ(DesktopRestorer::restore(*r.f, {}), 1);
        // Both requests outlive the folder and are cleared in either case before any check; a
        // request left standing would stop the next playback too.
        clearTerminationRequest();
        messages().clearEscape();
        EXPECT_EQ(r.opened(), std::vector<std::string>{"A"});
        // Cancelled: the rows stay as the opening selected them.
        EXPECT_EQ(r.f->list().selectedRows(), (std::vector<int>{0, 1, 2}));
        // C was not opened, yet its image must be reset like that of the topics that were.
        EXPECT_EQ(r.f->index().find("C")->value().record().desktopFlags(), 0);
        EXPECT_TRUE(r.desk.editorFor("A")->activated);
        EXPECT_FALSE(messages().longOperation());
        EXPECT_FALSE(r.f->restoring());
    }
}

// The folder window comes to the front only when no editor can be activated. Starting minimized
// takes the place of that step, but does not stop the last active editor from being activated.
TEST(DesktopRestore, WhichWindowEndsInFront) {
    struct {
        const char* what;
        std::string lastActive;
        bool startMinimized;
        bool activated;
        int fronts;
        int minimized;
    } cases[] = {
        {"the last active editor", "B", false, true, 0, 0},
        {"a last active topic with no editor", "C", false, false, 1, 0},
        {"a last active topic no longer in the folder", "Gone", false, false, 1, 0},
        {"starting minimized", "C", true, false, 0, 1},
        {"starting minimized, the editor still active", "B", true, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded r(1, {rec(kOpen), rec(kOpen), rec(0)}, c.lastActive);
        ASSERT_TRUE(r.f);
        ScriptedMessages sink;
        DesktopRestorer::Conditions cond;
        cond.startMinimized = c.startMinimized;
        DesktopRestorer::restore(*r.f, cond);
        // B is recorded as open in all cases, so its editor exists here. C has an empty record,
        // which makes it a topic without an editor.
        EXPECT_EQ(r.desk.editorFor("B")->activated, c.activated);
        EXPECT_FALSE(r.desk.editorFor("A")->activated);
        EXPECT_EQ(r.desk.fronts, c.fronts);
        EXPECT_EQ(r.desk.minimized, c.minimized);
    }
}
