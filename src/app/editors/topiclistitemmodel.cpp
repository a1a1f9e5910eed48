/*
 * Passes the core list's change notices on as Qt model signals and keeps an item selection model
 * in step with the core selection. Each "about to" notice opens a Qt change that its partner
 * closes, so the core list must send them in pairs around the actual change. Selection travels
 * both ways: showCoreSelection() copies core to view, takeViewSelection() and takeViewCaret() copy
 * view to core. m_syncing is set during either copy, so the answering signal is ignored instead of
 * starting a copy back.
 */
#include "app/editors/topiclistitemmodel.h"

#include "app/editors/itopiclistcontext.h"
#include "core/base/ansi.h"
#include "core/folder/folder.h"
#include "core/folder/qzassociation.h"

namespace topicraft::app {

namespace {
// Restores a flag however the scope is left.
class SyncScope {
public:
    // Keeps the earlier value rather than assuming false, so an inner scope that ends does not
    // lift the guard of an outer one.
    explicit SyncScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~SyncScope() { m_flag = m_old; }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};
} // namespace

TopicListItemModel::TopicListItemModel(folder::Folder& folder, const ITopicListContext& context,
                                       QObject* parent)
    : QAbstractListModel(parent), m_folder(folder), m_context(context), m_selection(this) {
    list().addObserver(this);
    connect(&m_selection, &QItemSelectionModel::selectionChanged, this,
            &TopicListItemModel::takeViewSelection);
    connect(&m_selection, &QItemSelectionModel::currentChanged, this,
            &TopicListItemModel::takeViewCaret);
    // The core list may already have a selection and caret, and no notice would announce them.
    showCoreSelection();
}

TopicListItemModel::~TopicListItemModel() {
    list().removeObserver(this);
}

folder::TopicListModel& TopicListItemModel::list() const {
    return m_folder.list();
}

// A flat list: rows have no children, so a valid parent has none to count.
int TopicListItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list().count();
}

folder::QzAssociation* TopicListItemModel::topicAt(int row) const {
    if (!list().validRow(row))
        return nullptr;
    folder::VTopic* key = list().at(row);
    return key ? key->entry() : nullptr;
}

NoteIcon TopicListItemModel::iconAt(int row) const {
    const folder::QzAssociation* topic = topicAt(row);
    if (!topic)
        return NoteIcon::None;
    // A recorded rectangle counts only if the folder also opens topics at their last position.
    const bool stored =
        m_context.opensAtLastPosition() && topic->value().record().rect().recorded();
    return noteIconFor(topic->name(), m_context.editorOpen(*topic), stored);
}

QVariant TopicListItemModel::data(const QModelIndex& index, int role) const {
    const folder::QzAssociation* topic = topicAt(index.row());
    if (!topic || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(ansi::toUtf8(topic->name()));
    case IconRole:
        return static_cast<int>(iconAt(index.row()));
    default:
        return {};
    }
}

// Finds the topic through the folder's name index, then asks the list for the row of its key, so
// no rows are compared by name here.
int TopicListItemModel::rowOfName(std::string_view ansiName) const {
    const folder::QzAssociation* topic = m_folder.index().find(ansiName);
    return topic ? list().rowOf(&topic->key()) : -1;
}

int TopicListItemModel::findPrefix(std::string_view ansiPrefix, int start) const {
    return list().findPrefix(ansiPrefix, start);
}

void TopicListItemModel::aboutToInsertRows(int first, int last) {
    beginInsertRows({}, first, last);
}

void TopicListItemModel::rowsInserted(int, int) {
    endInsertRows();
}

void TopicListItemModel::aboutToRemoveRows(int first, int last) {
    beginRemoveRows({}, first, last);
}

void TopicListItemModel::rowsRemoved(int, int) {
    endRemoveRows();
}

// Qt counts the destination in the numbering before the move and puts the rows in front of it:
// moving row 1 behind row 3 takes destination 4. The value is passed through unchanged, so the
// core list must use the same convention.
void TopicListItemModel::aboutToMoveRows(int first, int last, int destination) {
    beginMoveRows({}, first, last, {}, destination);
}

void TopicListItemModel::rowsMoved(int, int, int) {
    endMoveRows();
}

void TopicListItemModel::rowChanged(int row) {
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void TopicListItemModel::aboutToReset() {
    beginResetModel();
}

void TopicListItemModel::reset() {
    endResetModel();
    // Ending the reset makes the item selection model drop its selection and current row without a
    // signal, so both are brought back from the core list.
    showCoreSelection();
}

void TopicListItemModel::selectionChanged() {
    if (!m_syncing)
        showCoreSelection();
}

void TopicListItemModel::showCoreSelection() {
    SyncScope scope(m_syncing);
    QItemSelection shown;
    const std::vector<int> rows = list().selectedRows();
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        // Joins neighbouring rows into one range: rows 2, 3, 4 and 7 become 2 to 4 and 7. This
        // keeps the selection small when a large folder is selected whole.
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        shown.select(index(rows[i]), index(rows[j]));
        i = j + 1;
    }
    const int caret = list().caretRow();
    // NoUpdate moves the current row without touching the selection, which the next call replaces
    // as a whole. An invalid caret leaves the current row where it was.
    if (list().validRow(caret))
        m_selection.setCurrentIndex(index(caret), QItemSelectionModel::NoUpdate);
    m_selection.select(shown, QItemSelectionModel::ClearAndSelect);
}

void TopicListItemModel::takeViewSelection(const QItemSelection& selected,
                                           const QItemSelection& deselected) {
    if (m_syncing)
        return;
    SyncScope scope(m_syncing);
    // Signals carry just the differences, so rows outside both ranges keep their core state.
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (list().validRow(row))
                list().setSelected(row, false);
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (list().validRow(row))
                list().setSelected(row, true);
}

void TopicListItemModel::takeViewCaret(const QModelIndex& current) {
    if (m_syncing)
        return;
    SyncScope scope(m_syncing);
    list().setCaretRow(current.isValid() ? current.row() : -1);
}

} // namespace topicraft::app
