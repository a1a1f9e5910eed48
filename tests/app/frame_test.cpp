// The main frame with real widgets: menus, accelerators, window limit,
// recently used files, help on menu items, closing and the preference file.
#include "app/editors/textfileeditor.h"
#include "app/help/helpwindow.h"
#include "app/shell/commandactions.h"
#include "app/shell/ddecommand.h"
#include "app/shell/isessionmanager.h"
#include "appfixture.h"
#include "core/base/messageservice.h"
#include "core/folder/topicnormalize.h"
#include "core/settings/preferencefile.h"
#include "resources/commandids.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

namespace topicraft::testing {
namespace {

// A menu entry reduced to what the tests compare: its command number and its label. A submenu has
// -1 for its number, and a separator has "-" for its label.
struct Item {
    int id;
    std::string text;
    bool operator==(const Item&) const = default;
};
// GoogleTest finds this through the namespace of Item and uses it to print both lists when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << i.id << " '" << i.text << "'";
}

// A separator without data gets the number 0, because an empty variant converts to 0. One that
// carries a number keeps it, as the separator above the recent files does with 10000.
std::vector<Item> items(QMenu* menu) {
    std::vector<Item> out;
    for (QAction* a : menu->actions())
        out.push_back(
            {a->menu() ? -1 : a->data().toInt(), a->isSeparator() ? "-" : a->text().toStdString()});
    return out;
}

std::vector<std::string> titles(const QList<QMenu*>& menus) {
    std::vector<std::string> out;
    for (QMenu* m : menus)
        out.push_back(m->title().toStdString());
    return out;
}

// The title has to match with its ampersand. The search covers the menus in force at the moment,
// so after the active window changes the popup is looked up again. Callers pass the result
// straight on to functions that need a real menu.
QMenu* popup(app::TOrganizerFrame& frame, const char* title) {
    for (QMenu* m : frame.currentMenus())
        if (m->title() == QLatin1String(title))
            return m;
    return nullptr;
}

// The states as the user sees them when the popup opens.
std::map<int, bool> enabledStates(app::TOrganizerFrame& frame, QMenu* menu) {
    frame.refreshMenuStates(menu);
    // Looking up an id the menu lacks with [] yields false, the same as a grayed entry. Separators
    // and submenus are left out because they carry no command.
    std::map<int, bool> out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->menu())
            out[a->data().toInt()] = a->isEnabled();
    return out;
}

// Maps each key to its command for the table in force. The portable form keeps names such as
// "Ctrl+S" the same on every platform and in every language. Two actions on the same key would
// share one entry, so the size of the map counts distinct keys.
std::map<std::string, int> keys(app::TOrganizerFrame& frame) {
    std::map<std::string, int> out;
    for (QAction* a : frame.actions())
        out[a->shortcut().toString(QKeySequence::PortableText).toStdString()] = a->data().toInt();
    return out;
}

class Frame : public AppFixture {
protected:
    // A text file editor on `path` (holding "old") whose text now reads "new".
    app::TextFileEditor* changedEditor(const std::filesystem::path& path) {
        auto* editor = frame().openTextEditor(path);
        // Replacing the selection counts as an edit and marks the document changed, whereas
        // setting the whole text with setPlainText would leave it unmodified. A null editor is
        // handed back for the test to assert on.
        if (editor) {
            editor->editor()->selectAll();
            editor->editor()->insertPlainText(QStringLiteral("new"));
        }
        return editor;
    }
};

TEST_F(Frame, FrameMenuLabelsIdsAndStates) {
    auto& f = startFrame();
    EXPECT_EQ(titles(f.currentMenus()),
              (std::vector<std::string>{"&File", "&Options", "&Window", "&Help"}));
    // The whole list is compared, so a moved entry or a missing separator fails as well. The
    // numbers are literal, which ties the menu to fixed ids even if a command constant changes.
    // The key named after the tab is part of the label.
    EXPECT_EQ(items(popup(f, "&File")), (std::vector<Item>{
                                            {101, "&New ZestFolder\tCtrl+N"},
                                            {102, "&Open ZestFolder...\tCtrl+O"},
                                            {0, "-"},
                                            {114, "&New Text File"},
                                            {113, "&Open Text File...\tCtrl+T"},
                                            {0, "-"},
                                            {106, "Save A&ll"},
                                            {120, "&Go Back on Jump Chain..."},
                                            {0, "-"},
                                            {24340, "E&xit Topicraft\tAlt+F4"},
                                        }));
    auto help = items(popup(f, "&Help"));
    // Only the presence of single entries is checked in the Help and Window popups, so their other
    // entries may change without failing this test.
    EXPECT_NE(std::find(help.begin(), help.end(), Item{233, "&About Topicraft..."}), help.end());
    EXPECT_NE(std::find(help.begin(), help.end(), Item{240, "Topicraft Pro &Web Site"}),
              help.end());
    auto window = items(popup(f, "&Window"));
    EXPECT_NE(std::find(window.begin(), window.end(), Item{24338, "Close &All Windows\tF11"}),
              window.end());

    auto file = enabledStates(f, popup(f, "&File"));
    EXPECT_TRUE(file[101] && file[102] && file[113] && file[114] && file[106] && file[24340]);
    EXPECT_FALSE(file[120]); // no jump chain yet
    auto options = enabledStates(f, popup(f, "&Options"));
    EXPECT_FALSE(options[197]); // no spelling checker
    EXPECT_TRUE(options[193] && options[194] && options[198] && options[141]);
    auto windows = enabledStates(f, popup(f, "&Window"));
    // With no document open, Close All Windows and the other two commands have nothing to work on.
    EXPECT_FALSE(windows[24337] || windows[24338] || windows[210]);

    // Check marks follow the options.
    QMenu* opts = popup(f, "&Options");
    // The status bar is visible at the start, so running the command once hides it. The check mark
    // is read only after the states are refreshed, as happens when the popup opens.
    f.runCommand(cmd::StatusBar);
    f.refreshMenuStates(opts);
    for (QAction* a : opts->actions()) {
        if (a->data().toInt() == cmd::StatusBar) {
            EXPECT_FALSE(a->isChecked());
        }
    }
    EXPECT_FALSE(f.statusBar()->isVisible());
}

TEST_F(Frame, AcceleratorTablesSwitchWithTheActiveWindow) {
    auto& f = startFrame();
    // Kept as a copy, since the frame's actions are replaced as soon as a text window becomes
    // active.
    auto frameKeys = keys(f);
    EXPECT_EQ(frameKeys["Ctrl+S"], cmd::SaveFolder);
    // Two keys lead to the same command here, so the size checked below counts keys and not
    // commands.
    EXPECT_EQ(frameKeys["Alt+F12"], cmd::SaveFolder);
    EXPECT_EQ(frameKeys["Ins"], cmd::AddTopic);
    EXPECT_EQ(frameKeys["F11"], cmd::CloseAllWindows);
    // The size catches a key that was added or lost without being named in the checks above.
    EXPECT_EQ(frameKeys.size(), 31u);

    const auto path = file("notes.txt", "one\r\ntwo\r\n");
    // Opening the file makes its window active, and that switches both menus and keys: Ctrl+S
    // changes from saving the folder to saving the text file.
    ASSERT_TRUE(f.openTextEditor(path));
    EXPECT_EQ(titles(f.currentMenus()),
              (std::vector<std::string>{"&File", "&Edit", "&Search", "&Tools", "&Options",
                                        "&Window", "&Help"}));
    auto textKeys = keys(f);
    EXPECT_EQ(textKeys["Ctrl+S"], cmd::SaveFile);
    EXPECT_EQ(textKeys["Ctrl+R"], cmd::ReloadHtmlInBrowser);
    EXPECT_EQ(textKeys["Shift+Ins"], cmd::Paste);
    // count is used because [] would insert the missing key and so change the size checked next.
    EXPECT_EQ(textKeys.count("Alt+F12"), 0u);
    EXPECT_EQ(textKeys.size(), 21u);

    // The keys work: F11 closes every window (none has changes) and the
    // frame's own table returns.
    QTest::keyClick(&f, Qt::Key_F11);
    // The closing and the change of active window may need the event loop before menus and keys
    // can be compared.
    QApplication::processEvents();
    EXPECT_TRUE(f.documentWindows().isEmpty());
    EXPECT_EQ(titles(f.currentMenus()).size(), 4u);
    EXPECT_EQ(keys(f)["Ctrl+S"], cmd::SaveFolder);
}

// Qt's message handler is a plain function pointer, so the lambda installed below cannot capture a
// local variable. The static list gives it somewhere to write, and it has to be cleared before
// each use because it outlives the test.
std::vector<std::string>& qtWarnings() {
    static std::vector<std::string> seen;
    return seen;
}

TEST_F(Frame, CtrlWIsWordWrapInEditWindowsAndCtrlF4Closes) {
    auto& f = startFrame();
    f.showNormal();
    auto* editor = f.openTextEditor(file("wrap.txt", "some text"));
    ASSERT_TRUE(editor);
    // Shortcuts are matched against the active window and the focused widget, so both are set
    // before a key is sent.
    QApplication::setActiveWindow(&f);
    editor->editor()->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(editor->wordWrap());

    qtWarnings().clear();
    // The handler is installed only around the key presses. Up to the call that restores the
    // previous one only EXPECT is used, because a failing ASSERT would leave the test with this
    // handler still in place.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            qtWarnings().push_back(text.toStdString());
        });
    QTest::keyClick(editor->editor(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(editor->wordWrap());
    // The window is still there, so Ctrl+W reached word wrap and not the Close entry of the
    // subwindow's own menu, which can claim the same key.
    EXPECT_EQ(f.documentWindows().size(), 1);
    QTest::keyClick(editor->editor(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(editor->wordWrap());
    qInstallMessageHandler(previous);
    // Qt prints this warning when two active shortcuts claim one key, and then triggers neither
    // action normally. Word wrap toggling on and off again shows the effect; this check names the
    // cause.
    for (const std::string& warning : qtWarnings())
        EXPECT_EQ(warning.find("Ambiguous shortcut"), std::string::npos) << warning;

    // The window's own Close keeps a key of its own.
    QTest::keyClick(editor->editor(), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(f.documentWindows().isEmpty());
}

TEST_F(Frame, TextEditorMenuStatesAndCtrlSSaves) {
    auto& f = startFrame();
    const auto txt = file("page.html", "<p>x</p>\r\n");
    const auto htm = file("page.htm", "<p>y</p>\r\n");
    auto* html = f.openTextEditor(txt);
    ASSERT_TRUE(html);
    auto fileStates = enabledStates(f, popup(f, "&File"));
    // Reload is grayed while page.html is active and enabled further down once page.htm is. The
    // names differ by one letter, so the test pins how the extension is judged.
    EXPECT_FALSE(fileStates[cmd::ReloadHtmlInBrowser]);
    EXPECT_FALSE(fileStates[cmd::GoBackOnJumpChain]);
    EXPECT_TRUE(fileStates[cmd::SaveFile] && fileStates[cmd::CloseTextFile]);
    EXPECT_TRUE(fileStates[cmd::Print]);

    auto* editor = f.openTextEditor(htm);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(enabledStates(f, popup(f, "&File"))[cmd::ReloadHtmlInBrowser]);
    // Emptied because Paste depends on the clipboard, which may still hold something from an
    // earlier test. With nothing selected either, Copy, Cut and Delete are grayed too.
    QApplication::clipboard()->clear();
    auto edit = enabledStates(f, popup(f, "&Edit"));
    EXPECT_TRUE(edit[cmd::CopyHtmlLink]);
    EXPECT_FALSE(edit[cmd::Copy] || edit[cmd::Cut] || edit[cmd::Delete] || edit[cmd::Paste]);
    EXPECT_TRUE(edit[cmd::SelectAll]);
    // A selection enables Copy, Cut and Delete, and text on the clipboard enables Paste, so both
    // are supplied before the states are read again.
    editor->editor()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    edit = enabledStates(f, popup(f, "&Edit"));
    EXPECT_TRUE(edit[cmd::Copy] && edit[cmd::Cut] && edit[cmd::Delete] && edit[cmd::Paste]);
    // The command overwrites the "clip" put there above. The link carries the bare file name and
    // not the full path.
    f.runCommand(cmd::CopyHtmlLink);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "<A HREF=\"page.htm\">Type your linking text to page.htm here</A>");

    editor->editor()->setFocus();
    // The caret goes behind the last line end, so the typed z lands there and the saved file ends
    // in "\r\nz". The backup replaces the extension and holds the bytes from before the save.
    editor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->editor(), "z");
    QTest::keyClick(editor->editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFileBytes(htm), "<p>y</p>\r\nz");
    EXPECT_EQ(readFileBytes(m_files / "page.BAK"), "<p>y</p>\r\n");
    EXPECT_FALSE(editor->modified());
}

TEST_F(Frame, TheNoteOnSpecialTopicNamesIsRememberedWithTheCommandLine) {
    // Shown by one program, never again by the other: one flag for both.
    for (bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore);
        // Written before the frame starts. The first pass has the flag already set and expects
        // silence; the second lacks it and expects the notice once.
        writeIni(std::string("[INIT]\r\nVersionName=TOPICRAFT PRO 3.0\r\n") +
                 (shownBefore ? "[RareUsageFlags]\r\nSpecialTopicNamesShown=Y\r\n" : ""));
        startFrame();
        // Clears what an earlier normalization may have left behind in the process, so that only
        // the flag in the file decides whether this pass shows the notice.
        folder::forgetSpecialNameWarning();
        ScriptedMessages script;
        if (!shownBefore)
            script.expect(msg::SpecialTopicNames);
        EXPECT_EQ(folder::normalizeTopicName("~RtfMacros"), "~RtfMacros");
        // Read while the frame is still open: the flag must reach the file when the notice is
        // shown and not only at exit. In the first pass it was there from the start and must
        // simply survive.
        EXPECT_NE(readFileBytes(configDir() / "TOPICRFT.INI").find("SpecialTopicNamesShown=Y"),
                  std::string::npos);
        EXPECT_TRUE(closeFrame());
    }
}

TEST_F(Frame, FiftyWindowsAtMostUnlessNoLimitOpenWins) {
    for (bool unlimited : {false, true}) {
        if (unlimited)
            writeIni("[INIT]\r\nVersionName=TOPICRAFT PRO 3.0\r\n[RareUsageFlags]\r\n"
                     "NoLimitOpenWins=yes\r\n");
        auto& f = startFrame();
        // Fills the frame exactly to the limit. A failure here ends the test and names the window
        // that could not be opened.
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(f.newTextEditor()) << i;
        ScriptedMessages script;
        // The 51st window is refused, also through the command.
        if (!unlimited)
            script.expect(msg::TooManyWindows).expect(msg::TooManyWindows);
        // One refusal is announced for this direct call and one for the command below. Under the
        // limit the count stays at 50; without it both succeed and 50 + 1 + 1 gives 52.
        EXPECT_EQ(f.newTextEditor() != nullptr, unlimited);
        f.runCommand(cmd::NewTextFile);
        EXPECT_EQ(f.documentWindows().size(), unlimited ? 52 : 50);
        // New editors that nobody typed in close without a question, and a message would fail the
        // script.
        EXPECT_TRUE(closeFrame());
    }
}

TEST_F(Frame, RecentFilesFollowTheFileMenuAndOpen) {
    auto& f = startFrame();
    // The ampersand in the name checks that the menu doubles it; a single one would be taken as
    // the mark of an access key.
    const auto a = file("a&b.txt", "a");
    const auto b = file("b.txt", "b");
    ASSERT_TRUE(f.openTextEditor(a));
    ASSERT_TRUE(f.openTextEditor(b));
    f.runCommand(cmd::CloseAllWindows);
    QApplication::processEvents();
    auto file = items(popup(f, "&File"));
    ASSERT_GE(file.size(), 3u);
    // The recent files close the File menu: a separator with the number 10000, then one entry per
    // file. The file opened last comes first, so b is number 1 and a is number 2.
    const std::vector<Item> tail(file.end() - 3, file.end());
    // Builds the label expected for entry n, because the path of the test directory varies. The
    // length is measured before ampersands are doubled: a path of 40 characters is shown whole,
    // one of 41 is cut to ".../" and the file name.
    auto label = [](int n, const std::filesystem::path& p) {
        std::string s = p.string(), doubled;
        for (char c : s)
            doubled += c == '&' ? std::string("&&") : std::string(1, c);
        if (s.size() > 40)
            doubled = ".../" + p.filename().string();
        return "&" + std::to_string(n) + " " + doubled;
    };
    EXPECT_EQ(tail, (std::vector<Item>{{10000, "-"}, {10001, label(1, b)}, {10002, label(2, a)}}));
    // The second entry is the file opened first, and with all windows closed it has to come back
    // as the only one.
    f.runCommand(cmd::RecentFile2);
    ASSERT_EQ(f.documentWindows().size(), 1);
    EXPECT_EQ(f.documentWindows().front()->documentPath(), a);
}

TEST_F(Frame, PreferencesWrittenAtExitAndReadAtTheNextStart) {
    const auto a = file("first.txt", "1");
    {
        auto& f = startFrame();
        ASSERT_TRUE(f.openTextEditor(a));
        // Each command toggles a setting that is off by default, so running it once leaves a value
        // that can be told from a fresh start.
        f.runCommand(cmd::LongDateFormat);
        f.runCommand(cmd::AlwaysOnTop);
        f.runCommand(cmd::StatusBar);
        // The frame has to leave a maximized state first; otherwise the geometry set next would
        // not be recorded as that of a normal window.
        f.showNormal();
        f.setGeometry(40, 50, 700, 520);
        QApplication::processEvents();
        EXPECT_TRUE(closeFrame());
    }
    // The file is read directly before the second start, so a failure shows whether writing or
    // reading went wrong.
    auto prefs = settings::PreferenceFile::load(configDir() / "TOPICRFT.PRF");
    EXPECT_TRUE(prefs.general.longDateFormat && prefs.general.alwaysOnTop &&
                prefs.general.statusBarHidden);
    EXPECT_FALSE(prefs.frameMaximized);
    EXPECT_EQ(prefs.frameRect.width, 700);
    ASSERT_EQ(prefs.recentFiles.size(), 1u);
    EXPECT_EQ(prefs.recentFiles[0].secondPath, a.string());

    auto& f = startFrame();
    EXPECT_TRUE(f.preferences().general.longDateFormat);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f.statusBar()->isVisible());
    EXPECT_FALSE(f.isMaximized());
    EXPECT_EQ(f.geometry().size(), QSize(700, 520));
    auto file = items(popup(f, "&File"));
    // With one file remembered, its entry is the last in the menu.
    EXPECT_EQ(file.back().id, cmd::RecentFile1);
}

TEST_F(Frame, ARecordedFrameLargerThanTheScreenIsFittedToIt) {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    settings::Preferences prefs;
    prefs.frameMaximized = false;
    // The record starts inside the screen but reaches far beyond it: on a screen of 1920 by 1080
    // it asks for 2820 by 1580. The casts are there because the record keeps 16-bit numbers.
    prefs.frameRect = {static_cast<std::int16_t>(screen.x() + 100),
                       static_cast<std::int16_t>(screen.y() + 80),
                       static_cast<std::int16_t>(screen.width() + 900),
                       static_cast<std::int16_t>(screen.height() + 500)};
    ASSERT_TRUE(settings::PreferenceFile::save(configDir() / "TOPICRFT.PRF", prefs));
    auto& f = startFrame();
    EXPECT_FALSE(f.isMaximized());
    EXPECT_TRUE(screen.contains(f.geometry()))
        << f.geometry().x() << "," << f.geometry().y() << " " << f.width() << "x" << f.height();
    // Lying inside the screen and having its size together mean that the frame covers the
    // available area exactly, so the recorded offset of 100 and 80 is gone as well.
    EXPECT_EQ(f.geometry().size(), screen.size());
}

// The picture an icon shows at `side` pixels, to compare icons by what they show.
QImage picture(const QIcon& icon, int side = 32) {
    // QIcon has no comparison of its own, so icons are drawn and their pixels compared. Converting
    // to one format keeps equal pictures from differing only in how they are stored.
    return icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(Frame, TheProgramsIconShowsOnTheFrameAndItsWindows) {
    auto& f = startFrame();
    const QIcon own(QStringLiteral(":/icons/topicraft.svg"));
    // Without a usable icon the comparisons below could pass with empty pictures on both sides.
    ASSERT_FALSE(own.isNull());
    const QImage expected = picture(own);
    EXPECT_EQ(picture(f.windowIcon()), expected);
    EXPECT_EQ(picture(QApplication::windowIcon()), expected);
    auto* editor = f.newTextEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(picture(editor->windowIcon()), expected);
    // Not the style's stand-in that a window without an icon shows.
    EXPECT_NE(picture(editor->windowIcon()),
              picture(editor->style()->standardIcon(QStyle::SP_TitleBarMenuButton)));
}

TEST_F(Frame, NewEditorWindowsOpenLargeAndCascade) {
    auto& f = startFrame();
    f.showNormal();
    f.resize(800, 600);
    QApplication::processEvents();
    // Read only after the resize has been processed, since the expected sizes are worked out from
    // the area as laid out.
    const QSize area = f.mdiArea()->viewport()->size();
    std::vector<app::TextFileEditor*> editors;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        auto* editor = f.openTextEditor(file(name, "text"));
        ASSERT_TRUE(editor);
        editors.push_back(editor);
    }
    const int step =
        editors[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, editors[0]);
    // The first window takes two thirds of the area at its top left corner, rounded down: a width
    // of 790 gives 526.
    EXPECT_EQ(editors[0]->geometry(), QRect(0, 0, area.width() * 2 / 3, area.height() * 2 / 3));
    for (size_t i = 1; i < editors.size(); ++i) {
        // Each window is one title bar height to the right of and below the one before, so the
        // titles of those behind stay visible.
        EXPECT_EQ(editors[i]->pos(), editors[i - 1]->pos() + QPoint(step, step)) << i;
        EXPECT_EQ(editors[i]->size(), editors[0]->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(editors[i]->geometry())) << i;
    }
    // One that would leave the area starts again at the top left.
    editors.back()->move(area.width() / 2, area.height() / 2);
    // The last window now starts at half the area. One more step with a size of two thirds would
    // end at more than 1/2 + 2/3 of it, which is outside, so the cascade has to begin again.
    auto* wrapped = f.openTextEditor(file("four.txt", "text"));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->pos(), QPoint(0, 0));
}

TEST_F(Frame, ARefusingDocumentKeepsTheFrameOpenAndThePreferencesUnwritten) {
    auto& f = startFrame();
    const auto a = file("changed.txt", "old");
    auto* editor = changedEditor(a);
    ASSERT_TRUE(editor);
    {
        ScriptedMessages script;
        // The inner block ends this script before another one is announced for the second attempt.
        // Cancel has to stop the whole close and not just the one document.
        script.expect(msg::FileChangedSave, platform::ResultCancel);
        EXPECT_FALSE(f.close());
    }
    // Preferences are written only when the close goes through, so a refused attempt leaves no
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(configDir() / "TOPICRFT.PRF"));
    EXPECT_EQ(f.documentWindows().size(), 1);
    ScriptedMessages script;
    // No gives up the changes: the frame closes, the file keeps its old text, and now the
    // preferences are written.
    script.expect(msg::FileChangedSave, platform::ResultNo);
    EXPECT_TRUE(closeFrame());
    EXPECT_EQ(readFileBytes(a), "old");
    EXPECT_TRUE(std::filesystem::exists(configDir() / "TOPICRFT.PRF"));
}

// The desktop session manager as the frame sees it, with what it was told.
struct FakeSession : app::ISessionManager {
    explicit FakeSession(bool grant) : grant(grant) {}
    bool allowsInteraction() override {
        // Counting the requests lets a test tell a refused permission from one that was never
        // asked for.
        ++asked;
        return grant;
    }
    void release() override { ++released; }
    void cancel() override { ++cancelled; }
    bool grant;
    // What the frame reported back: whether it gave up the permission to interact and whether it
    // asked for the session to be kept.
    int asked = 0, released = 0, cancelled = 0;
};

TEST_F(Frame, EndOfSessionAsksOnlyWhenAllowedAndOtherwiseKeepsTheSession) {
    // No recovery copy can be kept (the store's name is taken by a file), so
    // changes nobody may be asked about keep the session.
    writeFileBytes(configDir() / "RECOVERY", "");
    // Announced before the frame starts, so the message is expected whenever the start finds the
    // store unusable.
    m_messages.expect(msg::RecoveryUnavailable);
    auto& f = startFrame();
    const auto a = file("changed.txt", "old");
    auto* editor = changedEditor(a);
    ASSERT_TRUE(editor);
    const auto prf = configDir() / "TOPICRFT.PRF";

    FakeSession refused(false); // no box may show: the strict sink would fail
    // The document has changes and the session manager forbids questions, so the only way not to
    // lose them is to cancel the end of the session. Window, changes and the missing preference
    // file must stay as they were.
    f.commitSession(refused);
    EXPECT_EQ(refused.cancelled, 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(editor->modified());
    EXPECT_FALSE(std::filesystem::exists(prf));

    {
        ScriptedMessages script;
        script.expect(msg::FileChangedSave, platform::ResultCancel);
        FakeSession granted(true);
        f.commitSession(granted);
        // The permission is given back even though the user chose Cancel; the session is then
        // cancelled as a separate step.
        EXPECT_EQ(granted.released, 1);
        EXPECT_EQ(granted.cancelled, 1);
        EXPECT_TRUE(f.isVisible());
    }
    {
        // While the messages are busy the frame does not even ask for permission, though it would
        // be granted, and cancels at once. Busy is reset before the checks so that the last part
        // can show its question.
        messages().setBusy(true);
        FakeSession busy(true);
        f.commitSession(busy);
        messages().setBusy(false);
        EXPECT_EQ(busy.asked, 0);
        EXPECT_EQ(busy.cancelled, 1);
        EXPECT_TRUE(f.isVisible());
    }
    ScriptedMessages script;
    script.expect(msg::FileChangedSave, platform::ResultNo);
    FakeSession granted(true);
    f.commitSession(granted);
    // With No the frame may go: the permission is returned, nothing is cancelled, the file stays
    // unsaved and the preferences are written.
    EXPECT_EQ(granted.cancelled, 0);
    EXPECT_EQ(granted.released, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(readFileBytes(a), "old");
    EXPECT_TRUE(std::filesystem::exists(prf));
}

TEST_F(Frame, EndOfSessionWithNothingToAskClosesAndWritesThePreferences) {
    auto& f = startFrame();
    ASSERT_TRUE(f.openTextEditor(file("same.txt", "1")));
    f.runCommand(cmd::LongDateFormat);
    // Permission would be refused, but no document has changes, so it is never needed and the
    // frame closes without asking.
    FakeSession session(false);
    f.commitSession(session);
    EXPECT_EQ(session.asked, 0);
    EXPECT_EQ(session.cancelled, 0);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.documentWindows().isEmpty());
    // The setting changed in this run has to be in the file, which shows that ending the session
    // saves preferences as an ordinary exit does.
    EXPECT_TRUE(
        settings::PreferenceFile::load(configDir() / "TOPICRFT.PRF").general.longDateFormat);
}

TEST_F(Frame, F1OnAMenuItemOpensItsHelpContext) {
    auto& f = startFrame();
    QMenu* file = popup(f, "&File");
    file->popup(QPoint(0, 0));
    QApplication::processEvents();
    // The entry is found by its command number, so the test does not depend on its place in the
    // menu or on its label.
    QAction* saveAll = nullptr;
    for (QAction* a : file->actions())
        if (a->data().toInt() == cmd::SaveAll)
            saveAll = a;
    ASSERT_TRUE(saveAll);
    // F1 refers to the highlighted entry, so one has to be active before the key is sent.
    file->setActiveAction(saveAll);
    QTest::keyClick(file, Qt::Key_F1);
    // Save All is number 106 in the File menu and its help context is 5106. The popup has to be
    // gone too, since an open menu would hold on to mouse and keys in front of the help window.
    EXPECT_EQ(f.lastHelpContext(), 5106);
    EXPECT_FALSE(file->isVisible());
    ASSERT_TRUE(f.helpWindow());
    EXPECT_TRUE(f.helpWindow()->isVisible());
}

TEST_F(Frame, CommandLineOpensWithCaretHintOrThroughTheDesktop) {
    const auto txt = file("cmd.txt", "0123456789");
    {
        // The number after the first colons is the caret position, and the hint after the path
        // makes the program open the file in its own window. With 00005 the caret stands between
        // the 4 and the 5.
        auto& f = startFrame({QString::fromStdString("::00005 " + txt.string() + "::OPENTXTWIN")});
        ASSERT_EQ(f.documentWindows().size(), 1);
        auto* editor = static_cast<app::TextFileEditor*>(f.documentWindows().front());
        EXPECT_EQ(editor->editor()->textCursor().position(), 5);
        EXPECT_TRUE(closeFrame());
    }
    {
        // Without the hint the document goes to its own application, started
        // in the document's directory.
        auto& f = startFrame({QString::fromStdString(txt.string())});
        EXPECT_TRUE(f.documentWindows().isEmpty());
        // A call is recorded as working directory, a bar and the path, so this checks both where
        // the application was started and what it was given.
        EXPECT_EQ(xdgOpenCalls(), m_files.path().string() + "|" + txt.string() + "\n");
        EXPECT_TRUE(closeFrame());
    }
    {
        // The script has to exist before the start, because the message appears while the command
        // line is being handled.
        ScriptedMessages script;
        script.expect(msg::CantOpenFile);
        auto& f = startFrame({QString::fromStdString((m_files / "missing.qxn").string())});
        EXPECT_TRUE(f.documentWindows().isEmpty());
        // A missing document does not end the program: the frame starts without windows and the
        // message names the file.
        EXPECT_TRUE(f.started());
        EXPECT_NE(script.recorded().at(0).text.find("missing.qxn"), std::string::npos);
    }
}

TEST_F(Frame, DocumentsWithoutAnApplicationAndFoldersAreRefusedClearly) {
    auto& f = startFrame();
    removeDesktopApplications();
    ScriptedMessages script;
    // Each expectation is added just before the step that uses it, so a message that comes too
    // early fails at that step.
    script.expect(msg::JumpNoApplication);
    EXPECT_FALSE(f.openDocument({.path = file("x.odt", "x").string(), .externalAllowed = true}));
    script.expect(msg::JumpNoApplication);
    EXPECT_FALSE(f.openDocument({.path = "https://example.org/"}));
    // Folder windows arrive later; until then a folder is refused by name.
    script.expect(msg::FolderWindowsUnavailable);
    // The file exists, so the refusal is about folder windows and not about a missing path. The
    // command for a new folder gets the same answer below.
    EXPECT_FALSE(f.openDocument({.path = file("HELP.QXN", "x").string()}));
    script.expect(msg::FolderWindowsUnavailable);
    f.runCommand(cmd::NewFolder);
    script.expect(msg::CantAccessPath);
    EXPECT_FALSE(f.openDocument({.path = "/no/such/dir/a.txt"}));
    EXPECT_TRUE(f.documentWindows().isEmpty());
    // No refused document may have reached the desktop.
    EXPECT_EQ(xdgOpenCalls(false), "");
}

TEST_F(Frame, AHandedOverCommandLineIsCheckedAsTheFirstStartChecksItsOwn) {
    auto& f = startFrame();
    const auto present = file("present.txt", "text");
    // A missing text file and a missing folder file must give the same message, while an existing
    // text file goes to the desktop without one.
    const struct {
        std::string path;
        int message; // 0: opened through the desktop
    } cases[] = {
        {(m_files / "missing.txt").string(), msg::CantOpenFile},
        {(m_files / "missing.QXN").string(), msg::CantOpenFile},
        {present.string(), 0},
    };
    for (const auto& c : cases) {
        ScriptedMessages script;
        if (c.message)
            script.expect(c.message);
        // The command is built as text and parsed again, so the path passes through both
        // directions of the exchange.
        f.executeDde(app::DdeCommand::parse(app::DdeCommand::openFile(c.path)));
        if (c.message) {
            ASSERT_EQ(script.recorded().size(), 1u);
            // The two spaces belong to the message, and the path has to appear exactly as it was
            // handed over.
            EXPECT_EQ(script.recorded().at(0).text, "Can not open  file: " + c.path);
        }
    }
    EXPECT_TRUE(f.documentWindows().isEmpty());
    // One line means that only the existing file was passed on, and only once.
    EXPECT_EQ(xdgOpenCalls(), m_files.path().string() + "|" + present.string() + "\n");
}

TEST_F(Frame, DesktopOfTheLastRunIsRestoredAndAskedForAfterACommandLine) {
    const auto one = file("one.txt", "1");
    const auto two = file("two.txt", "2");
    settings::Preferences prefs;
    prefs.general.restoreDesktop = true;
    settings::DesktopEntry first;
    first.path = one.string();
    first.rect = {10, 20, 300, 200};
    settings::DesktopEntry second;
    second.path = two.string();
    second.showState = settings::DesktopEntry::Minimized;
    settings::DesktopEntry gone;
    gone.path = (m_files / "gone.txt").string();
    // The missing file stands between the two others, so the test shows that restoring goes on
    // past an entry that cannot be opened.
    prefs.desktop = {first, gone, second};
    prefs.activeDesktopEntry = 0;
    ASSERT_TRUE(settings::PreferenceFile::save(configDir() / "TOPICRFT.PRF", prefs));
    {
        auto& f = startFrame();
        auto windows = f.documentWindows();
        // The missing file is passed over without a message; none is announced here, and one would
        // fail the test.
        ASSERT_EQ(windows.size(), 2);
        EXPECT_EQ(windows[0]->documentPath(), one);
        EXPECT_EQ(windows[0]->geometry(), QRect(10, 20, 300, 200));
        EXPECT_TRUE(windows[1]->isMinimized());
        // The second window is restored after the first, so the active entry has to be applied on
        // top of the opening order.
        EXPECT_EQ(f.activeChild(), windows[0]);
        // The Window popup lists them, the active one checked.
        QMenu* window = popup(f, "&Window");
        f.refreshMenuStates(window);
        auto listed = items(window);
        EXPECT_EQ(listed.back().text, "&2 two.txt");
        // The last entry is the second window, so the one before it belongs to the first, which is
        // active.
        EXPECT_TRUE(window->actions().at(window->actions().size() - 2)->isChecked());
        EXPECT_TRUE(closeFrame());
    }
    // Written again at exit, in window order.
    prefs = settings::PreferenceFile::load(configDir() / "TOPICRFT.PRF");
    // The entry of the missing file is gone, since the list is made from the windows open at exit.
    ASSERT_EQ(prefs.desktop.size(), 2u);
    const auto three = file("three.txt", "3");
    ScriptedMessages script;
    // A document on the command line and a stored desktop together lead to the question. No leaves
    // just the document asked for.
    script.expect(msg::RestoreDesktopQuestion, platform::ResultNo);
    auto& f = startFrame({QString::fromStdString("::00000 " + three.string() + "::OPENTXTWIN")});
    ASSERT_EQ(f.documentWindows().size(), 1);
    EXPECT_EQ(f.documentWindows().front()->documentPath(), three);
}

TEST_F(Frame, CancelledStartUpNoticeEndsWithoutTouchingThePreferences) {
    // A file with a setting of its own is saved first, so that any rewriting at the cancelled
    // start would show in the bytes.
    settings::Preferences prefs;
    prefs.general.longDateFormat = true;
    ASSERT_TRUE(settings::PreferenceFile::save(configDir() / "TOPICRFT.PRF", prefs));
    const std::string before = readFileBytes(configDir() / "TOPICRFT.PRF");
    bool okHidden = false;
    // Set up before the start, because startFrame does not return while the notice is open. The OK
    // button must exist and be hidden; a missing one leaves the flag false and fails the check as
    // well.
    whenModal([&](QWidget* notice) {
        auto* ok = notice->findChild<QWidget*>(QStringLiteral("1"));
        okHidden = ok && !ok->isVisible();
        QTest::keyClick(notice, Qt::Key_Escape);
    });
    auto& f = startFrame({}, false, true);
    EXPECT_TRUE(okHidden);
    // Escape ends the start before the frame is shown, and the preference file must be the same
    // byte for byte.
    EXPECT_FALSE(f.started());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(readFileBytes(configDir() / "TOPICRFT.PRF"), before);
}

TEST_F(Frame, WorkDirectoryIsPrivateAndGoesAtExitUnlessSomethingIsLeftInIt) {
    for (bool leftOver : {false, true}) {
        auto& f = startFrame();
        ASSERT_TRUE(f.workDirectory());
        // Copied, because the path is still needed after the frame has closed.
        const auto dir = *f.workDirectory();
        struct stat st {};
        ASSERT_EQ(stat(dir.c_str(), &st), 0);
        // The mask keeps only the permission bits: the owner may do everything, group and others
        // nothing.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        if (leftOver)
            writeFileBytes(dir / "QXNother", "another program's");
        EXPECT_TRUE(closeFrame());
        // In the first pass the directory is empty and goes at exit; in the second it holds a file
        // of another program, so it and the file must stay.
        EXPECT_EQ(std::filesystem::exists(dir), leftOver);
    }
}

TEST_F(Frame, OpenTextFileRemembersTheChosenExtension) {
    auto& f = startFrame();
    // The dialog itself: its title, and Cancel opens nothing.
    QString title;
    // Registered before the command runs, as the dialog blocks until it is closed. The title is
    // taken while the dialog still exists.
    whenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        static_cast<QDialog*>(dialog)->reject();
    });
    f.runCommand(cmd::OpenTextFile);
    EXPECT_EQ(title.toStdString(), "Open A Text File For Viewing/Editing");
    EXPECT_FALSE(f.activeChild());
    // What the command does with the chosen file. (Driving the dialog's own
    // file list is left out: it fills in the background and would make the
    // test depend on timing.)
    struct {
        const char* name;
        // The pattern remembered for the next dialog: .html is kept as *.htm, a name without an
        // extension falls back to *.TXT, and any other extension stays as it is.
        const char* remembered;
    } cases[] = {{"page.html", "*.htm"}, {"README", "*.TXT"}, {"a.c", "*.c"}};
    for (const auto& c : cases) {
        const auto path = file(c.name, "text");
        ASSERT_TRUE(f.openChosenTextFile(path));
        ASSERT_TRUE(f.activeChild());
        EXPECT_EQ(f.activeChild()->documentPath(), path);
        // Read again after every file, since each choice replaces the one before it.
        const std::string ini = readFileBytes(configDir() / "TOPICRFT.INI");
        EXPECT_NE(ini.find(std::string("LastTxtExtension=") + c.remembered), std::string::npos)
            << ini;
    }
}

TEST_F(Frame, FileDialogsStartWhereTheLastChoiceWasAndOfferAllFiles) {
    auto& f = startFrame();
    const std::filesystem::path dir = m_files / "notes";
    std::filesystem::create_directories(dir);
    // A name without an extension does not match the text filter, so it is a file that only the
    // All Files entry would list.
    const auto chosen = dir / "readme";
    writeFileBytes(chosen, "no extension");

    QStringList openFilters;
    whenModal([&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        openFilters = dialog->nameFilters();
        dialog->selectFile(QString::fromStdString(chosen.string()));
        // accept is protected in QFileDialog but public in QDialog, so the cast makes the call
        // possible. It is virtual, and the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    f.runCommand(cmd::OpenTextFile);
    ASSERT_TRUE(f.activeChild());
    EXPECT_EQ(f.activeChild()->documentPath(), chosen);
    EXPECT_EQ(openFilters, (QStringList{"Text Files (*.TXT)", "All Files (*)"}));

    // Save As of a new file proposes its name in that directory.
    auto* untitled = f.newTextEditor();
    // A new file has no directory of its own, so the place where its dialog starts can only come
    // from the earlier choice.
    ASSERT_TRUE(untitled);
    QString start;
    QStringList saveFilters;
    whenModal([&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        // Directory and filters are read before the dialog is rejected, because it may be gone
        // once the command returns.
        start = dialog->directory().absolutePath();
        saveFilters = dialog->nameFilters();
        dialog->reject();
    });
    f.runCommand(cmd::SaveFileAs);
    EXPECT_EQ(start.toStdString(), dir.string());
    EXPECT_EQ(saveFilters, (QStringList{"Text Files (*.TXT)", "All Files (*)"}));
}

TEST_F(Frame, StartUpNoticeClosesItself) {
    // Nothing is set up to answer the notice. If it did not close by itself, this call would not
    // return.
    auto& f = startFrame({}, false, true);
    EXPECT_TRUE(f.started());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Frame, TextFilesKeepTheirLineEndsAndRefuseCharactersWithoutAnsiForm) {
    auto& f = startFrame();
    // The file uses bare line feeds. Saving has to keep them for the added line as well and not
    // turn them into carriage return and line feed.
    const auto unix = file("unix.txt", "a\nb\n");
    auto* editor = f.openTextEditor(unix);
    ASSERT_TRUE(editor);
    editor->editor()->moveCursor(QTextCursor::End);
    editor->editor()->insertPlainText(QString::fromUtf8("caf\u00e9\n"));
    ASSERT_TRUE(editor->save());
    // The accented letter is one byte, E9, in the ANSI form, where UTF-8 would take two.
    EXPECT_EQ(readFileBytes(unix), "a\nb\ncaf\xe9\n");

    // This letter, an a with a macron, has no ANSI form. The save must fail before anything is
    // written, so the file still holds the bytes of the previous save and the document stays
    // changed.
    editor->editor()->insertPlainText(QString::fromUtf8("\u0101"));
    ScriptedMessages script;
    script.expect(msg::NoAnsiForm);
    EXPECT_FALSE(editor->save());
    EXPECT_TRUE(editor->modified());
    EXPECT_EQ(readFileBytes(unix), "a\nb\ncaf\xe9\n");
    // Clears the mark so that closing at the end of the test does not ask about the text that
    // cannot be saved.
    editor->setModified(false);
}

TEST_F(Frame, ALongOperationTakesOnlyEscapeFromItsWindows) {
    auto& f = startFrame();
    auto* editor = f.openTextEditor(file("busy.txt", "abc"));
    ASSERT_TRUE(editor);
    editor->editor()->setFocus();
    // From here until the operation ends, keys and clicks sent to the editor must be dropped,
    // apart from Escape, which is noted for the operation to see.
    messages().longOperationOn("Searching for text...");
    QTest::keyClicks(editor->editor(), "xyz");
    QTest::mouseClick(editor->editor()->viewport(), Qt::LeftButton);
    QTest::keyClick(editor->editor(), Qt::Key_Escape);
    EXPECT_TRUE(messages().escape());
    messages().longOperationOff();
    // Checked after the operation has ended: the typed keys must have been thrown away and not
    // kept for later.
    EXPECT_EQ(editor->editor()->toPlainText().toStdString(), "abc");
    EXPECT_FALSE(editor->modified());
    // Input works again once the operation is over, so the filter does not outlast it.
    QTest::keyClicks(editor->editor(), "x");
    EXPECT_TRUE(editor->modified());
    editor->setModified(false);
}

} // namespace
} // namespace topicraft::testing
