// Publish as HTML from a folder window's menu: the site beside the folder,
// with what the open editors hold, and the message naming its directory.
#include "core/base/messageids.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"
#include "tempdir.h"

#include <QMenu>
#include <cstdlib>

using namespace topicraft;
using namespace topicraft::testing;
using app::FolderWindow;

namespace {

class FolderPublish : public FolderWindowFixture {
protected:
    void SetUp() override {
        FolderWindowFixture::SetUp();
        ::setenv("XDG_CACHE_HOME", m_cache.path().c_str(), 1);
    }
    TempDir m_cache;
};

} // namespace

TEST_F(FolderPublish, TheMenuCommandPublishesTheSampleBesideTheFolder) {
    auto& f = startFrame();
    const std::filesystem::path folder = sampleFolder();
    FolderWindow* w = open(folder);
    ASSERT_NE(w, nullptr);
    // Beside Create Help in the folder window's menu.
    bool listed = false;
    for (QMenu* m : f.currentMenus())
        for (QAction* a : m->actions())
            listed |= a->text().startsWith("Publish as &HTML...");
    EXPECT_TRUE(listed);
    ASSERT_TRUE(f.commandState(cmd::PublishHtml).enabled);

    const std::filesystem::path site = folder.parent_path() / "SAMPLHLP.html";
    m_messages.expect(msg::PublishDone);
    f.runCommand(cmd::PublishHtml);
    ASSERT_EQ(m_messages.recorded().size(), 1u);
    EXPECT_NE(m_messages.recorded().front().text.find(site.string()), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(site / "index.html"));
    EXPECT_NE(readFileBytes(site / "IDH_LISTS.html").find("Second point"), std::string::npos);
}

TEST_F(FolderPublish, AnEmptyFolderPublishesNothing) {
    auto& f = startFrame();
    ASSERT_NE(newFolder(), nullptr);
    EXPECT_FALSE(f.commandState(cmd::PublishHtml).enabled);
}
