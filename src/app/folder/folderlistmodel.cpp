#include "app/folder/folderlistmodel.h"

#include "app/editors/qtext.h"
#include "core/base/ansi.h"

namespace topicraft::app {

FolderListModel::FolderListModel(folder::TopicListModel& rows, QObject* parent)
    : QAbstractListModel(parent), m_rows(rows) {
    m_rows.setObserver(this);
}

FolderListModel::~FolderListModel() {
    m_rows.setObserver(nullptr);
}

int FolderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.count();
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !m_rows.validRow(index.row()))
        return {};
    const folder::VTopic* topic = m_rows.at(index.row());
    return topic ? qtext(ansi::toUtf8(topic->text())) : QVariant();
}

// The core list tells after the change, too late for the paired insert and
// remove notices a view expects, so every change reloads: the view asks
// only for the rows it paints, which keeps a reload cheap at any size.
void FolderListModel::rowInserted(int) {
    reset();
}

void FolderListModel::rowRemoved(int) {
    reset();
}

void FolderListModel::reset() {
    beginResetModel();
    endResetModel();
    emit coreSelectionChanged();
}

void FolderListModel::selectionChanged() {
    emit coreSelectionChanged();
}

} // namespace topicraft::app
