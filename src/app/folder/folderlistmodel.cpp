/*
 * Keeps a Qt item model in step with a core topic list, which it observes for as long as it lives.
 * Rows are not copied: Qt's questions are answered from the core list. Each notice before a change
 * opens a bracket that the notice after it closes, so the two must come in that order.
 */
#include "app/folder/folderlistmodel.h"

#include "app/editors/qtext.h"
#include "core/base/ansi.h"

namespace topicraft::app {

FolderListModel::FolderListModel(folder::TopicListModel& rows, QObject* parent)
    : QAbstractListModel(parent), m_rows(rows) {
    // The core list must outlive this model, whose destructor still calls it.
    m_rows.addObserver(this);
}

FolderListModel::~FolderListModel() {
    m_rows.removeObserver(this);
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

void FolderListModel::aboutToInsertRows(int first, int last) {
    beginInsertRows({}, first, last);
}

void FolderListModel::rowsInserted(int, int) {
    endInsertRows();
    // Sent after the bracket is closed, so a view taking over the selection finds the new rows.
    emit coreSelectionChanged();
}

void FolderListModel::aboutToRemoveRows(int first, int last) {
    beginRemoveRows({}, first, last);
}

void FolderListModel::rowsRemoved(int, int) {
    endRemoveRows();
    emit coreSelectionChanged();
}

void FolderListModel::aboutToMoveRows(int first, int last, int destination) {
    // The destination goes to Qt unchanged, so it counts rows as before the move: rows 1 to 2
    // placed behind row 3 need 4.
    beginMoveRows({}, first, last, {}, destination);
}

void FolderListModel::rowsMoved(int, int, int) {
    endMoveRows();
    emit coreSelectionChanged();
}

void FolderListModel::rowChanged(int row) {
    const QModelIndex i = index(row);
    emit dataChanged(i, i);
}

void FolderListModel::aboutToReset() {
    beginResetModel();
}

void FolderListModel::reset() {
    endResetModel();
    emit coreSelectionChanged();
}

void FolderListModel::selectionChanged() {
    emit coreSelectionChanged();
}

} // namespace topicraft::app
