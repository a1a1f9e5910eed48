#pragma once
// ZestTopic, the topic editor: one topic of an open folder edited as plain
// text. It reads and writes the topic's working copy (the folder file itself
// changes only when the folder is saved), keeps the topic's window record up
// to date as the window moves, answers the folder's questions through
// folder::ITopicEditor and hands the commands that belong to the folder to
// the folder window.

#include "app/editors/irecoverabledocument.h"
#include "app/editors/itopicdroptarget.h"
#include "app/editors/qzmdieditchild.h"
#include "core/folder/editorplacement.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/rect16.h"

#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::folder {
class Folder;
class QzAssociation;
} // namespace topicraft::folder

namespace topicraft::settings {
struct LogFont;
}

namespace topicraft::app {

class ITopicEditorOwner;

class TopicEditor : public QzMDIEditChild,
                    public folder::ITopicEditor,
                    public IRecoverableDocument,
                    public ITopicDropTarget {
    Q_OBJECT
public:
    static constexpr std::string_view kWindowClass = "ZestTopic";
    // A topic holds fewer bytes than this: the edit control's 32767 and the
    // 8000 more that a topic editor's own text storage gives.
    static constexpr std::size_t kTopicTextLimit = 40767;

    // An editor of `topic`, which must already have a working copy. It is
    // not in the table of open editors until enter() succeeds.
    TopicEditor(ITopicEditorOwner& owner, folder::QzAssociation& topic, IDocumentHost& host,
                QWidget* parent = nullptr);
    ~TopicEditor() override;

    // Enters the editor in the table of open editors under the topic's
    // working copy name; false when that name already has an editor.
    bool enter();
    // Reads the working copy into the control; false after the message.
    bool loadText();
    // From now on moves and sizes are recorded; `normal` is where the
    // window stands when neither minimized nor maximized, if known.
    void startTracking(const std::optional<QRect>& normal);
    // The folder's topic font and tab size.
    void applyFolderFont();

    folder::QzAssociation* topic() const { return m_topic; }
    std::string topicName() const;
    ITopicEditorOwner& owner() const { return m_owner; }
    // The frame the editor stands in (prompts, settings, jumps).
    IDocumentHost& hostServices() const { return host(); }
    // The title follows the topic's name (after a rename in the folder).
    void updateTitle();

    // Sa&ve Topic (F2): the text into the working copy; true when nothing
    // needed saving or it was saved.
    bool saveTopic();
    // Discard Changes Since Last Save: the last saved text again.
    bool discardChanges();

    // folder::ITopicEditor
    bool isModified() const override { return modified(); }
    bool storeText() override { return saveTopic(); }
    bool agreeToClose() override { return canClose(); }
    // Closes without asking: the folder has asked agreeToClose() already.
    // (QWidget::close(), which asks, is reached through the base.)
    void close() override { closeApproved(); }
    // What the folder's topic operations ask of an open editor.
    // The topic is being deleted: its changes go with it, unasked.
    void closeWithoutSaving() override;
    // The folder renamed the topic (`name` is ANSI): the title follows.
    void setTopicName(std::string_view name) override;
    // Word wrap switched from outside (Force Word Wrap): the control and the
    // topic's record follow; the folder's default is the operation's.
    bool wordWrap() const override { return QzMDIEditChild::wordWrap(); }
    void setWordWrap(bool on) override;
    // Where the window stands: its normal rectangle in the area (also while
    // minimized or maximized), the selection and the minimized icon's place.
    folder::EditorPlacement placement() const override;
    bool isActive() const override;
    void activate() override;
    void applyTopicFont(const settings::LogFont& font, int pointSize) override;
    void applyTabSize(int tabSize) override;
    // Where the folder's open mode puts the window now (a cascaded window
    // stays where it is).
    void placeAnew() override;

    bool canClose() override;
    bool hasUnsavedChanges() const override { return m_topic && modified(); }

    // IRecoverableDocument. The working copy is not written on the
    // autosave: it lives in a scratch directory that the next start clears,
    // so only the recovery copy survives a kill, and a save behind the
    // user's back would also settle the change the close question asks about.
    Kind recoveryKind() const override { return Kind::Topic; }
    // Empty for a folder not yet saved under a name.
    std::filesystem::path recoveryDocument() const override;
    std::string recoveryTopic() const override { return topicName(); }
    std::string currentText() const override;
    void restore(std::string_view text) override;
    std::optional<CommandState> commandState(int id) const override;
    bool runCommand(int id) override;

    // ITopicDropTarget: topics dragged onto the editor become statements.
    void topicsDropped(const TopicDrop& drop) override;

protected:
    // This topic alone under its name, in its folder's font and tab size.
    DesktopPrinting::TextJob printJob() const override;
    bool filesDropped(const std::vector<std::filesystem::path>& files) override;
    bool textDoubleClicked() override;
    void wordWrapToggled(bool on) override;
    void autoIndentToggled(bool on) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The row of the topic in the folder's list (-1 when it has none).
    int row() const;
    void openNeighbour(int step);
    // Before the editor jumps elsewhere: its place goes on the jump chain.
    void recordPlace();
    // Runs a folder command on this topic alone.
    void runOnTopic(int id);
    // A move or size: the folder's previous rectangle and the topic's record.
    void noteGeometry();
    std::pair<std::uint16_t, std::uint16_t> selectionForRecord() const;
    // Leaves the table of open editors and lets go of the topic as the
    // window closes: the window is deleted later, and the topic may be gone
    // by then (a delete closes its editor first).
    void detach();
    bool textHasAnsiForm() const;

    ITopicEditorOwner& m_owner;
    folder::Folder& m_folder;
    folder::QzAssociation* m_topic;
    std::string m_registeredAs;
    bool m_noSavePrompt = false;
    bool m_tracking = false;
    // The rectangle last written to the topic's record, and the window's
    // last one while neither minimized nor maximized.
    folder::Rect16 m_lastRect;
    folder::Rect16 m_normalRect;
    int m_tabSize = 8;
};

} // namespace topicraft::app
