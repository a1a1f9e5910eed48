// The start-up enters the folder file type into the desktop of the fixture's
// private data directory.
#include "app/shell/shellopener.h"
#include "appfixture.h"
#include "core/settings/mimeappslist.h"
#include "core/settings/shellregistration.h"

#include <QCoreApplication>
#include <QFile>
#include <testprograms.h>

namespace topicraft::testing {
namespace {

using settings::ShellRegistration;

class ShellTypes : public AppFixture {
protected:
    ShellRegistration registration() const {
        return {QCoreApplication::applicationFilePath().toStdString(), dataHome()};
    }
};

TEST_F(ShellTypes, StartUpEntersTheTypeAndRebuildsTheDesktopDatabasesOnce) {
    startFrame();
    EXPECT_TRUE(registration().desktopEntryIsCurrent());
    EXPECT_TRUE(registration().mimePackageIsCurrent());
    EXPECT_EQ(readFileBytes(desktopConfigHome() / "mimeapps.list"),
              "[Default Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop\n");
    const std::string calls = shellToolCalls(2);
    EXPECT_NE(calls.find("update-mime-database " + (dataHome() / "mime").string() + "\n"),
              std::string::npos)
        << calls;
    EXPECT_NE(
        calls.find("update-desktop-database " + (dataHome() / "applications").string() + "\n"),
        std::string::npos)
        << calls;

    // The icon the entry names is where the desktop looks for it.
    QFile own(QStringLiteral(":/icons/topicraft.svg"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    const auto icon = dataHome() / "icons/hicolor/scalable/apps/topicraft.svg";
    EXPECT_EQ(readFileBytes(icon), own.readAll().toStdString());
    EXPECT_NE(readFileBytes(registration().desktopEntryPath()).find("\nIcon=topicraft\n"),
              std::string::npos);

    // Right already: the next start writes nothing and runs no tool.
    ASSERT_TRUE(closeFrame());
    std::filesystem::remove(m_bin / "shell-tools.log");
    startFrame();
    EXPECT_EQ(shellToolCalls(1, 500), "");
}

TEST_F(ShellTypes, DontGrabKeepsTheExtensionsOwner) {
    writeIni("[INIT]\r\nVersionName=TOPICRAFT PRO 3.0\r\n"
             "[RareUsageFlags]\r\nDontGrabQXNExtension=Y\r\n");
    const auto mime = registration().mimePackagePath();
    std::filesystem::create_directories(mime.parent_path());
    writeFileBytes(mime, "<mime-info/>\n");
    const auto list = desktopConfigHome() / "mimeapps.list";
    const std::string other =
        "[Default Applications]\napplication/x-topicraft-zestfolder=other.desktop\n";
    writeFileBytes(list, other);
    startFrame();
    EXPECT_EQ(readFileBytes(mime), "<mime-info/>\n");
    EXPECT_EQ(readFileBytes(list), other);
    EXPECT_TRUE(registration().desktopEntryIsCurrent());
}

// A document opened for the user holds none of the program's standard
// streams: a script reading the program's output would otherwise wait until
// the user closed the document.
TEST_F(ShellTypes, AShellOpenHoldsNoneOfOurStandardStreams) {
    const std::string streams = (m_bin.path() / "streams").string();
    writeScript(m_bin / "xdg-open", "std=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                    "echo \"$std\" > '" +
                                        streams + ".new' && mv '" + streams + ".new' '" + streams +
                                        "'\n");
    const auto document = file("doc.txt", "text");
    ASSERT_EQ(app::ShellOpener::open(QString::fromStdString(document.string()),
                                     QString::fromStdString(document.parent_path().string())),
              app::ShellOpener::kStarted);
    ASSERT_TRUE(waitForFile(streams));
    EXPECT_EQ(readFileBytes(streams), "/dev/null\n/dev/null\n/dev/null\n");
}

} // namespace
} // namespace topicraft::testing
