#pragma once
// The rows of one folder's topic list as a Qt list model: a thin forwarder
// of the core list's notices. The core list owns order, selection and caret;
// the item selection model made here follows it and writes back the user's
// clicks, each way without echoing the other.

#include "app/editors/topiclisticon.h"
#include "core/folder/itopiclistobserver.h"
#include "core/folder/topiclistmodel.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <string_view>

namespace topicraft::folder {
class Folder;
class QzAssociation;
} // namespace topicraft::folder

namespace topicraft::app {

class ITopicListContext;

class TopicListItemModel : public QAbstractListModel, private folder::ITopicListObserver {
    Q_OBJECT
public:
    enum Role { IconRole = Qt::UserRole + 1 };

    TopicListItemModel(folder::Folder& folder, const ITopicListContext& context,
                       QObject* parent = nullptr);
    ~TopicListItemModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    folder::Folder& folder() const { return m_folder; }
    folder::TopicListModel& list() const;
    // The entry of a row, null for a row that is not there.
    folder::QzAssociation* topicAt(int row) const;
    NoteIcon iconAt(int row) const;
    // The row of the topic of that name (ANSI), or -1.
    int rowOfName(std::string_view ansiName) const;
    // The first row at or after `start` whose name begins with `ansiPrefix`
    // ignoring case, or -1.
    int findPrefix(std::string_view ansiPrefix, int start = 0) const;

    // The selection the view shows; it mirrors the core list's.
    QItemSelectionModel* selectionModel() { return &m_selection; }

private:
    void aboutToInsertRows(int first, int last) override;
    void rowsInserted(int first, int last) override;
    void aboutToRemoveRows(int first, int last) override;
    void rowsRemoved(int first, int last) override;
    void aboutToMoveRows(int first, int last, int destination) override;
    void rowsMoved(int first, int last, int destination) override;
    void rowChanged(int row) override;
    void aboutToReset() override;
    void reset() override;
    void selectionChanged() override;

    // Core selection and caret into the item selection model.
    void showCoreSelection();
    void takeViewSelection(const QItemSelection& selected, const QItemSelection& deselected);
    void takeViewCaret(const QModelIndex& current);

    folder::Folder& m_folder;
    const ITopicListContext& m_context;
    QItemSelectionModel m_selection;
    // Set while one side is being brought into step with the other.
    bool m_syncing = false;
};

} // namespace topicraft::app
