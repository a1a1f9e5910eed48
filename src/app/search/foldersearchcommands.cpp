/*
 * Connects a folder window's search commands to the core search and to the topic editors. run()
 * shows a dialog where one is needed and starts the search, which calls back through handOver()
 * when an editor is to go on in a topic's text. m_editor remembers that editor, and it is released
 * before another search starts or another editor takes over. The search record comes from the
 * host's shared editor services.
 */
#include "app/search/foldersearchcommands.h"

#include "app/editors/editorservices.h"
#include "app/editors/idocumenthost.h"
#include "app/editors/itopiceditorowner.h"
#include "app/editors/searchdialog.h"
#include "app/editors/topiceditor.h"
#include "app/editors/topiceditoropener.h"
#include "app/search/searchcancelwindow.h"
#include "core/base/messageservice.h"
#include "resources/commandids.h"

namespace topicraft::app {

namespace {

// Takes the next number of a counter shared through the host, so this search's id differs from
// others drawn from it.
editing::WindowId newWindowId(IDocumentHost& host) {
    return host.editorServices().nextWindowId++;
}

} // namespace

FolderSearchCommands::FolderSearchCommands(ITopicEditorOwner& owner, IDocumentHost& host,
                                           QWidget* window, std::function<QMdiArea*()> area)
    : m_owner(owner), m_host(host), m_window(window), m_area(std::move(area)),
      m_search(owner.folder(), host.editorServices().search, newWindowId(host), *this) {}

FolderSearchCommands::~FolderSearchCommands() {
    // The window's parent may have destroyed it already; the QPointer is then null and the delete
    // does nothing.
    delete m_cancel.data();
}

void FolderSearchCommands::run(int id, bool fromEditor) {
    switch (id) {
    case cmd::Find:
        dialogThenRun(search::SearchDialog::Find);
        break;
    case cmd::Replace:
        // Asked before the dialog, so that nobody fills in a replacement that cannot be carried
        // out.
        if (m_search.replaceAllowed())
            dialogThenRun(search::SearchDialog::Replace);
        break;
    case cmd::SelectTopicsContaining:
        dialogThenRun(search::SearchDialog::SelectContaining);
        break;
    case cmd::FindNext: {
        // The walk goes on from here: the editor that had the last hit is
        // done with it, and its next F3 searches its own text unless the
        // walk hands it another.
        if (m_editor)
            m_editor->endFolderSearch();
        // findNext() either does the search itself or names the dialog that has to come first;
        // that dialog then runs its full command.
        switch (m_search.findNext(fromEditor)) {
        case search::FindNextStep::OpenFindDialog:
            dialogThenRun(search::SearchDialog::Find);
            break;
        case search::FindNextStep::OpenReplaceDialog:
            dialogThenRun(search::SearchDialog::Replace);
            break;
        case search::FindNextStep::Searched:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void FolderSearchCommands::dialogThenRun(search::SearchDialog kind) {
    using Mode = SearchDialog::Mode;
    using Scope = SearchDialog::Scope;
    const bool replace = kind == search::SearchDialog::Replace;
    const bool select = kind == search::SearchDialog::SelectContaining;
    // Selecting topics uses the Find form of the dialog and differs only in its scope.
    SearchDialog dialog(replace ? Mode::Replace : Mode::Find, m_search.dialogRecord(), m_window,
                        select ? Scope::FolderSelect : Scope::Folder);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The edited record has to be accepted before anything is searched; a refusal ends the command
    // here.
    if (!m_search.confirm(kind, dialog.record()))
        return;
    // Released only now, so a cancelled dialog or a refused record leaves the editor holding its
    // hit.
    if (m_editor)
        m_editor->endFolderSearch();
    switch (kind) {
    case search::SearchDialog::Find:
        m_search.find();
        break;
    case search::SearchDialog::Replace:
        m_search.replace();
        break;
    case search::SearchDialog::SelectContaining:
        m_search.selectContaining();
        break;
    }
}

// All three must hold: the search gave its hit away, the editor still exists, and that editor has
// not let go of the hit since. A closed editor makes the QPointer null and the answer false.
bool FolderSearchCommands::handedOverToEditor() const {
    return m_search.handedOver() && m_editor && m_editor->folderSearchHandedOver();
}

// Opens the topic in an editor and lets it continue with `record`. Returns false, with m_editor
// unchanged, when there is no area or no editor could be opened.
bool FolderSearchCommands::handOver(folder::QzAssociation& topic,
                                    const editing::SearchRecord& record) {
    QMdiArea* area = m_area ? m_area() : nullptr;
    if (!area)
        return false;
    TopicEditor* editor = TopicEditorOpener(m_owner, m_host, *area).open(topic);
    if (!editor)
        return false;
    // When the same editor gets the next hit too, it is not released, since it continues the
    // search straight away.
    if (m_editor && m_editor != editor)
        m_editor->endFolderSearch();
    m_editor = editor;
    editor->activate();
    editor->continueFolderSearch(record);
    return true;
}

// The window is made at the first search that needs it and then only hidden and shown again.
bool FolderSearchCommands::openCancelWindow() {
    if (!m_cancel)
        m_cancel = new SearchCancelWindow(m_window);
    m_cancel->show();
    return true;
}

void FolderSearchCommands::closeCancelWindow() {
    // Not close(): that is the user's way of cancelling.
    if (m_cancel)
        m_cancel->hide();
}

} // namespace topicraft::app
