// The first start after an installation, as a new user meets it: the sample
// folder opens in its window beside the Quick Start, whether the program was
// installed or runs from its build tree.
#include "app/help/helpwindow.h"
#include "app/help/programdata.h"
#include "core/folder/tdskfile.h"
#include "core/folder/topicoperations.h"
#include "folderwindowfixture.h"
#include "scopedenv.h"

#include <QApplication>

namespace topicraft::testing {
namespace {

TEST(ProgramData, ReadOnlyDataIsFoundInTheBuildTreeOrTheNamedDataDirectory) {
    {
        ScopedEnv none("TOPICRAFT_DATA_DIR", nullptr);
        // The tests run from the build tree: the folder the build made.
        EXPECT_EQ(app::ProgramData::sampleFolder(), std::filesystem::path(TOPICRAFT_SAMPLE_FOLDER));
        EXPECT_TRUE(std::filesystem::is_regular_file(app::ProgramData::sampleFolder()));
        EXPECT_TRUE(
            std::filesystem::is_regular_file(app::ProgramData::helpDirectory() / "quickstart.htm"));
    }
    ScopedEnv named("TOPICRAFT_DATA_DIR", "/opt/topicraft/share");
    EXPECT_EQ(app::ProgramData::sampleFolder(),
              std::filesystem::path("/opt/topicraft/share/samples/SAMPLHLP.QXN"));
    EXPECT_EQ(app::ProgramData::helpDirectory(),
              std::filesystem::path("/opt/topicraft/share/help"));
}

class FirstStart : public FolderWindowFixture {
protected:
    // The configuration of a user who never ran this version.
    void forgetTheVersion() { writeIni(""); }
};

TEST_F(FirstStart, TheSampleFolderOpensInItsWindowBesideTheQuickStart) {
    ScopedEnv none("TOPICRAFT_DATA_DIR", nullptr);
    forgetTheVersion();
    auto& f = startFrame();
    // Set-up of the folder window runs once the frame has shown it.
    QApplication::processEvents();
    const QList<app::FolderWindow*> windows = folderWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.front()->documentPath(), std::filesystem::path(TOPICRAFT_SAMPLE_FOLDER));
    EXPECT_FALSE(shownRows(windows.front()).empty());
    EXPECT_EQ(f.lastHelpContext(), 504);
    ASSERT_TRUE(f.helpWindow());
    EXPECT_EQ(f.helpWindow()->currentPage().toStdString(), "quickstart.htm");
}

TEST_F(FirstStart, AnInstalledSampleOpensAsTheUsersOwnCopyWithoutAnOldDesktop) {
    const std::filesystem::path data = m_files / "share";
    const std::filesystem::path installed = data / "samples" / "SAMPLHLP.QXN";
    std::filesystem::create_directories(data / "samples");
    std::filesystem::copy_file(TOPICRAFT_SAMPLE_FOLDER, installed);
    std::filesystem::copy(std::filesystem::path(TOPICRAFT_SOURCE_HELP), data / "help");
    const std::string shipped = readFileBytes(installed);
    // The installed files are the system's, not the user's.
    std::filesystem::permissions(installed, std::filesystem::perms::owner_read);
    ScopedEnv named("TOPICRAFT_DATA_DIR", data.c_str());
    const std::filesystem::path own = configDir() / "samples" / "SAMPLHLP.QXN";

    for (const bool userChangedIt : {false, true}) {
        SCOPED_TRACE(userChangedIt ? "a copy the user changed" : "no copy yet");
        if (userChangedIt)
            ASSERT_TRUE(folder::addTopicWithText(folderWindows().front()->folder(), "Mine", "m") &&
                        folderWindows().front()->folder().save(folder::Folder::SaveMode::Always));
        const std::string before = userChangedIt ? readFileBytes(own) : std::string();
        if (userChangedIt) {
            ASSERT_TRUE(closeFrame());
            // An older version's desktop beside the copy.
            writeFileBytes(folder::TDskFile::nameFor(own), "old desktop");
        }
        forgetTheVersion();
        auto& f = startFrame();
        // Set-up of the folder window runs once the frame has shown it.
        QApplication::processEvents();
        const QList<app::FolderWindow*> windows = folderWindows();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows.front()->documentPath(), own);
        EXPECT_EQ(readFileBytes(installed), shipped);
        if (userChangedIt) {
            // Kept as the user left it; only the old desktop is gone.
            EXPECT_EQ(readFileBytes(own), before);
            EXPECT_FALSE(std::filesystem::exists(folder::TDskFile::nameFor(own)));
        }
        ASSERT_TRUE(f.helpWindow());
        EXPECT_EQ(f.helpWindow()->currentPage().toStdString(), "quickstart.htm");
    }

    // Later starts leave the desktop as the user had it.
    EXPECT_TRUE(closeFrame());
    startFrame();
    EXPECT_TRUE(folderWindows().isEmpty());
}

} // namespace
} // namespace topicraft::testing
