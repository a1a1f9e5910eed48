// A statement error of a help build sends the author to the place: the
// topic's editor opens (or comes forward) with the caret where the build
// counted, which is where the command line's line and column point too.
#include "app/editors/qztextcontrol.h"
#include "app/editors/topiceditor.h"
#include "app/helpresults/foldertopicopener.h"
#include "core/editing/itextbuffer.h"
#include "core/editing/textlines.h"
#include "folderwindowfixture.h"

#include <QMdiArea>
#include <QTextBlock>
#include <QTextCursor>

using namespace topicraft;
using namespace topicraft::testing;

namespace {

constexpr std::string_view kBeta = "line one\r\n\tline two\r\n\r\nlast";

class FolderTopicOpenerTest : public FolderWindowFixture {
protected:
    app::FolderWindow* openOps() {
        startFrame();
        return open(folderFile("Ops.QXN", {{"Alpha", "a"}, {"Beta", std::string(kBeta)}}));
    }
};

} // namespace

TEST_F(FolderTopicOpenerTest, PutsTheCaretWhereTheBuildCounted) {
    app::FolderWindow* w = openOps();
    ASSERT_NE(w, nullptr);
    app::FolderTopicOpener opener(*w);
    // Offsets count a line end as two; the editor's line and column agree
    // with what the command line prints for the same offset.
    const struct {
        std::uint32_t offset;
        std::size_t caret;
    } cases[] = {
        {0, 0},   {5, 5},   {8, 8},
        {10, 10}, {11, 11}, {21, 21},
        {23, 23}, {27, 27}, {400, kBeta.size()}, // past the end: the end of the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        opener.openTopicAt("Beta", c.offset);
        ASSERT_EQ(topicEditors().size(), 1); // opened once, then brought forward
        app::TopicEditor* editor = topicEditors().front();
        EXPECT_EQ(editor->topicName(), "Beta");
        EXPECT_EQ(frame().mdiArea()->activeSubWindow(), editor);
        EXPECT_EQ(editor->buffer().caret(), c.caret);
        const QTextCursor cursor = editor->editor()->textCursor();
        const editing::textlines::LineColumn at =
            editing::textlines::lineColumnOfCaret(kBeta, c.offset);
        EXPECT_EQ(cursor.blockNumber() + 1, static_cast<int>(at.line));
        EXPECT_EQ(cursor.positionInBlock() + 1, static_cast<int>(at.column));
    }
}

TEST_F(FolderTopicOpenerTest, ATopicTheFolderDoesNotHaveOpensNothing) {
    app::FolderWindow* w = openOps();
    ASSERT_NE(w, nullptr);
    app::FolderTopicOpener opener(*w);
    opener.openTopicAt("Gamma", 3);
    opener.openTopicAt("", 0);
    EXPECT_TRUE(topicEditors().isEmpty());
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), w);

    // An editor already open keeps its caret when the name is unknown.
    opener.openTopicAt("alpha", 1); // names match as the folder matches them
    ASSERT_EQ(topicEditors().size(), 1);
    EXPECT_EQ(topicEditors().front()->topicName(), "Alpha");
    EXPECT_EQ(topicEditors().front()->buffer().caret(), 1u);
    opener.openTopicAt("Gamma", 0);
    EXPECT_EQ(topicEditors().front()->buffer().caret(), 1u);
}
