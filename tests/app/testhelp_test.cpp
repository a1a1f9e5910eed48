// Test Help (Shift+F9) from a folder window and from its topic editors: the
// folder's help file goes to the program WIN.INI associates with help
// files, started detached (not our child, in a session of its own, so
// nothing waits for it and no zombie stays when it ends).
#include "app/editors/topiceditor.h"
#include "core/settings/inifile.h"
#include "core/settings/programsettings.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"
#include "scopedenv.h"
#include "testprograms.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace topicraft;
using namespace topicraft::testing;

namespace {

// The children of this process that have ended and were never collected.
std::vector<std::string> zombieChildren() {
    std::vector<std::string> zombies;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!stat || !std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...: the name may hold blanks and brackets.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == self && state == "Z")
            zombies.push_back(line);
    }
    return zombies;
}

class TestHelp : public FolderWindowFixture {
protected:
    void associateViewer() {
        writeScript(m_bin.path() / "viewer",
                    "{ printf '%s\\n' \"$@\"; pwd; cut -d' ' -f4,6 /proc/$$/stat; } > "
                    "\"$OUTDIR/view.tmp\"\nmv \"$OUTDIR/view.tmp\" \"$OUTDIR/view.txt\"\n");
        ASSERT_TRUE(frame().programSettings().mainIni().writeString(
            "Extensions", "hlp", (m_bin.path() / "viewer").string() + " ^.HLP"));
    }
    // What the viewer wrote into `marker`: its arguments, its directory,
    // then its parent and session.
    std::vector<std::string> viewed(const std::filesystem::path& marker) {
        std::vector<std::string> lines;
        if (!waitForFile(marker))
            return lines;
        std::ifstream in(marker);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

} // namespace

TEST_F(TestHelp, OpensTheFoldersHelpFileWithItsViewerDetached) {
    auto& f = startFrame();
    associateViewer();
    const ScopedEnv outdir("OUTDIR", m_files.path().c_str());
    app::FolderWindow* w = open(folderFile("Guide.QXN", {{"Alpha", "a"}, {"Beta", "b"}}));
    ASSERT_NE(w, nullptr);
    const auto help = m_files.path() / "Guide.HLP";

    // No help file yet: the message, and nothing started.
    {
        ScriptedMessages script;
        script.expect(msg::HelpFileNotFound);
        f.runCommand(cmd::TestHelp);
        ASSERT_EQ(script.recorded().size(), 1u);
        EXPECT_NE(script.recorded().front().text.find(help.string()), std::string::npos);
    }

    std::ofstream(help) << "help";
    // From the folder window, and by Shift+F9 in a topic editor of its.
    f.runCommand(cmd::TestHelp);
    const std::vector<std::string> first = viewed(m_files.path() / "view.txt");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], help.string());
    EXPECT_EQ(first[1], std::filesystem::canonical(m_files.path()).string());
    std::istringstream ids(first[2]);
    std::string parent, session;
    ids >> parent >> session;
    EXPECT_NE(parent, std::to_string(getpid())) << "the viewer is no child of ours";
    EXPECT_NE(session, std::to_string(getsid(0))) << "the viewer has a session of its own";
    std::filesystem::remove(m_files.path() / "view.txt");

    w->openNamedTopic("Beta");
    ASSERT_EQ(topicEditors().size(), 1);
    app::TopicEditor* editor = topicEditors().front();
    frame().mdiArea()->setActiveSubWindow(editor);
    QApplication::processEvents();
    QTest::keyClick(editor->editor(), Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(viewed(m_files.path() / "view.txt").size(), 3u);

    // Both viewers have ended; none of them is left to us to collect.
    QTest::qWait(200);
    EXPECT_EQ(zombieChildren(), std::vector<std::string>{});
}

TEST_F(TestHelp, SaysWhyNoViewerOpened) {
    auto& f = startFrame();
    ASSERT_TRUE(frame().programSettings().mainIni().writeString("Extensions", "hlp",
                                                                "/nonexistent/viewer ^.HLP"));
    app::FolderWindow* w = open(folderFile("Guide.QXN", {{"Alpha", "a"}}));
    ASSERT_NE(w, nullptr);
    std::ofstream(m_files.path() / "Guide.HLP") << "help";
    ScriptedMessages script;
    script.expect(msg::HelpViewerStartError);
    f.runCommand(cmd::TestHelp);
    ASSERT_EQ(script.recorded().size(), 1u);
    EXPECT_NE(script.recorded().front().text.find("/nonexistent/viewer"), std::string::npos);
}
