#pragma once
// Find, Replace, Find Next and Select Topics Containing Text of one folder
// window: the dialogs on the program's shared search record, the cancel
// window, and the editors a hit in a topic's text is handed to. The walk and
// its rules are core's (search::FolderSearch).

#include "core/search/foldersearch.h"

#include <QPointer>
#include <functional>

class QMdiArea;
class QWidget;

namespace topicraft::app {

class IDocumentHost;
class ITopicEditorOwner;
class SearchCancelWindow;
class TopicEditor;

class FolderSearchCommands : public search::IFolderSearchHost {
public:
    // `window` owns the dialogs; `area` gives the frame's area that editors
    // open in (null while there is none).
    FolderSearchCommands(ITopicEditorOwner& owner, IDocumentHost& host, QWidget* window,
                         std::function<QMdiArea*()> area);
    ~FolderSearchCommands() override;
    FolderSearchCommands(const FolderSearchCommands&) = delete;
    FolderSearchCommands& operator=(const FolderSearchCommands&) = delete;

    // One of the four commands. `fromEditor`: the F3 of an editor that holds
    // this walk's last hit, which it gives back.
    void run(int id, bool fromEditor = false);
    // The last hit went to an editor that still holds it: an F3 in the
    // folder's editors continues the walk here.
    bool handedOverToEditor() const;

    const search::FolderSearch& search() const { return m_search; }

    // search::IFolderSearchHost
    bool handOver(folder::QzAssociation& topic, const editing::SearchRecord& record) override;
    bool openCancelWindow() override;
    void closeCancelWindow() override;

private:
    // Shows the dialog and, on OK with a search text, runs its command.
    void dialogThenRun(search::SearchDialog kind);

    ITopicEditorOwner& m_owner;
    IDocumentHost& m_host;
    QWidget* m_window;
    std::function<QMdiArea*()> m_area;
    search::FolderSearch m_search;
    QPointer<TopicEditor> m_editor;
    QPointer<SearchCancelWindow> m_cancel;
};

} // namespace topicraft::app
