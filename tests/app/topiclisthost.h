#pragma once
// A small stand-in for the folder windows around topic lists: each pane owns
// a folder of named topics and shows its list with room below it (where a
// drag scrolls the list); all panes and an editor stand-in sit side by side
// in one top-level window, as the frame's children do.

#include "app/editors/itopicdroptarget.h"
#include "app/editors/itopiclistcontext.h"
#include "app/editors/topiclistview.h"
#include "core/folder/folder.h"
#include "tempdir.h"

#include <QPlainTextEdit>
#include <QPoint>
#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace topicraft::testing {

class FolderPane : public QWidget, public app::ITopicListContext {
public:
    // A folder holding `names` (texts "text of NAME"), in user order when asked.
    FolderPane(const std::vector<std::string>& names, bool userOrder, QWidget* parent = nullptr);
    ~FolderPane() override;

    bool editorOpen(const folder::QzAssociation& topic) const override;
    bool opensAtLastPosition() const override { return m_atLastPosition; }
    bool noConfirmReorder() const override { return m_noConfirm; }

    folder::Folder& folder() { return *m_folder; }
    app::TopicListView& list() { return *m_list; }
    std::vector<std::string> names() const;
    std::vector<std::string> selectedNames() const;
    // The centre of a row, in the list viewport's coordinates.
    QPoint rowPoint(int row) const;

    std::set<std::string> m_openEditors;
    bool m_atLastPosition = false;
    bool m_noConfirm = false;
    int m_openRequests = 0;
    std::vector<app::TopicDrop> m_drops;
    std::vector<std::pair<QPoint, bool>> m_menus;

private:
    TempDir m_scratch;
    std::unique_ptr<folder::Folder> m_folder;
    app::TopicListView* m_list;
};

// A topic editor as far as a drop is concerned: a window with a text area.
class EditorPane : public QWidget, public app::ITopicDropTarget {
public:
    explicit EditorPane(QWidget* parent = nullptr);
    void topicsDropped(const app::TopicDrop& drop) override { m_drops.push_back(drop); }
    QPlainTextEdit* text() const { return m_text; }
    std::vector<app::TopicDrop> m_drops;

private:
    QPlainTextEdit* m_text;
};

// One top-level window holding panes side by side, shown at a fixed place.
class PaneHost : public QWidget {
public:
    PaneHost();
    FolderPane& addPane(const std::vector<std::string>& names, bool userOrder);
    EditorPane& addEditor();
    // Shows the window and waits until it is exposed.
    void showAt(QRect geometry = QRect(0, 0, 960, 420));

private:
    std::vector<QWidget*> m_panes;
};

// Names "T0", "T1", ... (with leading zeros from 11 names on), so that
// name order is number order.
std::vector<std::string> numberedNames(int count);

} // namespace topicraft::testing
