#pragma once
// The folder window: one open ZestFolder in the frame, its topic list with
// the count above it and the four move buttons beside it. The folder itself
// (file, topics, saving, the close questions) is core's; the window shows it,
// answers for the commands of menu ORGDIRMENU and forwards them.

#include "app/editors/itopiceditorowner.h"
#include "app/editors/itopiclistcontext.h"
#include "app/editors/qzmdichild.h"
#include "app/helpgen/qtprocessrunner.h"
#include "app/helpresults/detachedprogramrunner.h"
#include "core/folder/folder.h"
#include "core/folder/ifolderhost.h"
#include "core/folder/nameregistry.h"
#include "core/folder/scratchdirectory.h"
#include "core/folder/tdskfile.h"
#include "core/helpgen/analysis/helpgenoptions.h"

#include <QAbstractItemView>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;

namespace topicraft::folder {
class ITopicEditor;
}

namespace topicraft::jumps {
struct DefinitionPlace;
}

namespace topicraft::app {

class FolderSearchCommands;
class TopicEditor;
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
        // The help viewer of a build's test: no child of ours.
        DetachedProgramRunner viewers;
        // The help compilers that Create Help starts, asked about at exit
        // when one still runs.
        QtProcessRunner compilers;
        Registries() { compilers.setDetachedRunner(&viewers); }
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
    // The editor of `topic`, opened or brought forward; null after the message.
    TopicEditor* openTopicEditor(folder::QzAssociation& topic);
    // Where a jump into this folder ends (`topic` in UTF-8): the topic
    // selected in the list, or opened with the caret at `caret`.
    void showJumpTopic(const std::string& topic, bool selectOnly, std::optional<long> caret);
    // Files dropped from the desktop; `ctrl`: links without asking.
    void filesDropped(const std::vector<std::filesystem::path>& files, bool ctrl);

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
    bool folderSearchRunning() const override;
    IEditorJumps* editorJumps() override;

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

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    // Print All Topics, Print Selected Topics and Print List of Topics.
    bool runPrintCommand(int id);
    // Find, Replace, Find Next, Select Topics Containing Text
    // (folderwindow_search.cpp); `fromEditor` as FolderSearchCommands::run.
    void runSearchCommand(int id, bool fromEditor);
    void createHelp();
    // Test Help, the non-help RTF export and the missing-HelpTopic search.
    void runHelpResultsCommand(int id);
    // The list's open request (double-click, Enter, Select Topic Beginning
    // With): a link topic is followed, other topics open.
    void openRequested();
    bool followLinkTopic();
    void recordListPlace(const std::string& topic);
    // The clipboard commands and the search for help definitions.
    void copyTopicContents();
    void copyTopicPieces(int id);
    void locateDefinition(bool global);
    void openAtPlace(const jumps::DefinitionPlace& place);
    // A clipboard or locate command chosen from the list's context menu on a
    // row acts on that row alone.
    std::optional<CommandState> contextRowState(int id) const;
    void takeContextRow(int id);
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
    // Made at the first search; goes before the folder it searches.
    std::unique_ptr<FolderSearchCommands> m_search;
    // The non-help RTF export's choices, for as long as the window is open.
    std::optional<helpgen::HelpGenOptions> m_rtfExportRecord;
    // Cleared while dropped files are handled: a second drop waits its turn.
    bool m_acceptsFiles = true;
    // The row under the pointer while the list's context menu is open.
    int m_contextRow = -1;
};

} // namespace topicraft::app
