#pragma once
// The folder window: one open ZestFolder in the frame, its topic list with
// the count above it and the four move buttons beside it. The folder itself
// (file, topics, saving, the close questions) is core's; the window shows it,
// answers for the commands of menu ORGDIRMENU and forwards them.

#include "app/editors/itopiceditorowner.h"
#include "app/editors/itopiclistcontext.h"
#include "app/editors/qzmdichild.h"
#include "core/folder/folder.h"
#include "core/folder/ifolderhost.h"
#include "core/folder/nameregistry.h"
#include "core/folder/scratchdirectory.h"
#include "core/folder/tdskfile.h"

#include <QAbstractItemView>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class QAbstractButton;
class QLabel;

namespace topicraft::folder {
class ITopicEditor;
}

namespace topicraft::app {

class TopicListView;
struct TopicDrop;

class FolderWindow : public QzMDIChild,
                     public folder::IFolderHost,
                     public ITopicEditorOwner,
                     public ITopicListContext {
    Q_OBJECT
public:
    // Control ids, kept as object names so that tests find the controls.
    static constexpr int kList = 101;
    static constexpr int kCountLabel = 102;
    static constexpr int kUpButton = 300;
    static constexpr int kDownButton = 301;
    static constexpr int kTopButton = 302;
    static constexpr int kBottomButton = 303;
    static constexpr int kMoveHelpButton = 304;

    // What every folder window of the program shares: the open folders by
    // path (one window a file) and the open topic editors by working copy.
    struct Registries {
        folder::NameRegistry<folder::Folder> folders;
        folder::NameRegistry<folder::ITopicEditor> editors;
    };

    // An untitled folder whose working copies go into `scratch`; the window
    // removes the directory when it goes.
    FolderWindow(IDocumentHost& host, Registries& registries, folder::ScratchDirectory scratch);
    ~FolderWindow() override;

    // Opens and reads `file`; false after the message (the window is then
    // to be thrown away: closing it asks nothing).
    bool openFile(const std::filesystem::path& file);
    // The topic (UTF-8) opened at the end of set-up.
    void setTopicAfterSetUp(std::string topic) { m_pendingTopic = std::move(topic); }
    // Set-up, once the window stands in the frame where its editors can
    // open: fonts, the desktop played back, the topic; then the window may
    // close.
    void finishSetUp();
    // Selects the topic of that name (UTF-8) alone and opens it.
    void openNamedTopic(const std::string& topic);

    folder::Folder& folder() override { return *m_folder; }
    const folder::Folder& folder() const { return *m_folder; }
    TopicListView* listView() const { return m_list; }
    QLabel* countLabel() const { return m_count; }
    QAbstractButton* button(int id) const;
    // The title the window shows by the title rules.
    QString titleText() const;
    // The context menu a right click shows (on the list or elsewhere in the
    // window); empty when none is shown.
    std::string_view contextMenuFor(bool onList) const;
    // Selects the row of `topic` alone, if the folder has it; true then.
    bool selectTopic(std::string_view topic);

    // QzMDIChild
    std::filesystem::path documentPath() const override;
    bool canClose() override;
    bool hasUnsavedChanges() const override;
    std::optional<CommandState> commandState(int id) const override;
    bool runCommand(int id) override;

    // ITopicEditorOwner
    folder::NameRegistry<folder::ITopicEditor>& topicEditors() override {
        return m_registries.editors;
    }
    void runFolderCommand(int id) override;
    bool folderCommandEnabled(int id) const override;
    void activateFolderWindow() override;
    void topicRowChanged(const folder::QzAssociation& topic) override;

    // ITopicListContext
    bool editorOpen(const folder::QzAssociation& topic) const override;
    bool opensAtLastPosition() const override;
    bool noConfirmReorder() const override;

    // IFolderHost
    std::optional<Rect16> windowRect() const override;
    void folderOpened(const std::filesystem::path& path) override;
    void folderClosed(const std::filesystem::path& path, const std::string& title) override;
    void bringToFront() override;
    void closeWithoutQuestions() override;
    bool recordAllDesktops() const override;
    folder::ITopicEditor* openRestoredTopic(folder::QzAssociation& topic,
                                            const folder::EditorPlacement& placement) override;
    void minimizeWindow() override;
    void titleChanged() override;
    void repaintList() override;
    void setNewFolderDefaults(
        std::span<const unsigned char, folder::FolderHeader::kNewFolderDefaultsSize> bytes)
        override;
    void setNewFolderWordWrap(bool on) override;

private:
    void buildWidgets();
    // Title, count, buttons and the frame's tool bar after any change.
    void refreshState();
    // Topics dragged here from another folder's list.
    void topicsDropped(const TopicDrop& drop);
    bool commandRunsHere(int id) const;
    void openSelectedTopics();
    void addTopic(bool pasteClipboard);
    void showListStatus();
    void selectAll();
    void scrollToSelection(QAbstractItemView::ScrollHint hint);
    void toggleHorizontalScrolling();
    void showContextMenu(bool onList, const QPoint& globalPos);
    void showFolderOptions();
    // Publish as HTML: the folder's site beside it, with its stored options.
    void publishHtml();

    Registries& m_registries;
    // Declared before the folder: the directory goes after the folder has
    // cleared its working copies out of it.
    folder::ScratchDirectory m_scratch;
    // Declared before the folder, which refers to it.
    folder::TDskFile m_desktop;
    std::unique_ptr<folder::Folder> m_folder;
    TopicListView* m_list = nullptr;
    QLabel* m_count = nullptr;
    std::string m_pendingTopic;
};

} // namespace topicraft::app
