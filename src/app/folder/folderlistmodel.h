#pragma once
// The folder's topic rows for a Qt list view: the names of the core list in
// its order. The core list is the truth (rows and selection); this adapter
// only shows it and reloads when the rows change.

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
    // Reloads every row (the core list changed as a whole).
    void reset() override;

signals:
    // The core selection changed; the view takes it over.
    void coreSelectionChanged();

private:
    void rowInserted(int row) override;
    void rowRemoved(int row) override;
    void selectionChanged() override;

    folder::TopicListModel& m_rows;
};

} // namespace topicraft::app
