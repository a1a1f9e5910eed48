#pragma once
// The folder's topic rows for a Qt list view: the names of the core list in
// its order. The core list is the truth (rows and selection); this adapter
// passes its paired notices on as the item model's.

#include "core/folder/topiclistmodel.h"

#include <QAbstractListModel>

namespace topicraft::app {

class FolderListModel : public QAbstractListModel, public folder::ITopicListObserver {
    Q_OBJECT
public:
    FolderListModel(folder::TopicListModel& rows, QObject* parent = nullptr);
    ~FolderListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    // The core selection changed, or rows came or went; the view takes the
    // selection over.
    void coreSelectionChanged();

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

    folder::TopicListModel& m_rows;
};

} // namespace topicraft::app
