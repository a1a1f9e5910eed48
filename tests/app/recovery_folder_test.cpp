// Recovery copies of topics with the program's folder windows: a recovered
// topic opens its folder and its editor and comes back as an unsaved change;
// the folder file is not touched.
#include "app/editors/topiceditor.h"
#include "core/folder/recoverystore.h"
#include "folderbytes.h"
#include "folderwindowfixture.h"
#include "leftbehind.h"

#include <QApplication>
#include <QMdiArea>

namespace topicraft::testing {
namespace {

class RecoveryFolder : public FolderWindowFixture {};

TEST_F(RecoveryFolder, ARecoveredTopicOpensItsFolderAndEditorWithTheChange) {
    const auto qxn = folderFile("HELP.QXN", {{"Intro", "the saved topic"}, {"Other", "other"}});
    const std::string onDisk = readFileBytes(qxn);
    folder::RecoveryEntry t;
    t.kind = folder::RecoveryEntry::Kind::Topic;
    t.document = qxn.string();
    t.topic = "intro"; // topic names match ignoring case
    t.text = "typed into the topic";
    leaveBehind(configDir() / "RECOVERY", {t});

    m_messages.expect(msg::RecoveryOffer, platform::ResultYes);
    auto& f = startFrame();
    // Set-up of the folder window runs once the frame has shown it.
    QApplication::processEvents();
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
