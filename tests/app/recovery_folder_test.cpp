// Recovery copies of topics with the program's folder windows: a recovered
// topic opens its folder and its editor and comes back as an unsaved change;
// the folder file is not touched.
#include "app/editors/topiceditor.h"
#include "core/folder/recoverystore.h"
#include "folderbytes.h"
#include "folderwindowfixture.h"

#include <QMdiArea>
#include <sys/wait.h>
#include <unistd.h>

namespace topicraft::testing {
namespace {

class RecoveryFolder : public FolderWindowFixture {};

TEST_F(RecoveryFolder, ARecoveredTopicOpensItsFolderAndEditorWithTheChange) {
    const auto qxn = folderFile("HELP.QXN", {{"Intro", "the saved topic"}, {"Other", "other"}});
    const std::string onDisk = readFileBytes(qxn);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        folder::RecoveryStore::Problem problem{};
        auto store = folder::RecoveryStore::open(configDir() / "RECOVERY", problem);
        folder::RecoveryEntry t;
        t.kind = folder::RecoveryEntry::Kind::Topic;
        t.document = qxn.string();
        t.topic = "intro"; // topic names match ignoring case
        t.text = "typed into the topic";
        ::_exit(store.write(folder::RecoveryStore::newEntryName(), t) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_EQ(WEXITSTATUS(status), 0);

    m_messages.expect(msg::RecoveryOffer, platform::ResultYes);
    auto& f = startFrame();
    EXPECT_TRUE(m_messages.allMet());
    ASSERT_EQ(folderWindows().size(), 1);
    const auto editors = f.documentWindows(app::ChildKind::TopicEditor);
    ASSERT_EQ(editors.size(), 1);
    auto* editor = static_cast<app::TopicEditor*>(editors[0]);
    EXPECT_EQ(editor->topicName(), "Intro");
    EXPECT_EQ(editor->currentText(), "typed into the topic");
    EXPECT_TRUE(editor->modified());
    EXPECT_EQ(readFileBytes(qxn), onDisk);

    // The folder's close asks about the topic; declined, nothing is kept.
    m_messages.expect(msg::TopicChangedSave, platform::ResultNo);
    ASSERT_TRUE(closeFrame());
    EXPECT_TRUE(std::filesystem::is_empty(configDir() / "RECOVERY"));
    EXPECT_EQ(readFileBytes(qxn), onDisk);
}

} // namespace
} // namespace topicraft::testing
