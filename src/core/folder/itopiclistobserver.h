#pragma once
// What a view of the topic list hears. Every change comes as a pair: the
// "about to" notice before the rows change, with the row numbers a Qt item
// model passes to its begin* call, and the second notice after. A view that
// only repaints may listen to the second notices alone.

namespace topicraft::folder {

class ITopicListObserver {
public:
    virtual ~ITopicListObserver() = default;

    // Rows first..last are about to appear / have appeared at those numbers.
    virtual void aboutToInsertRows(int /*first*/, int /*last*/) {}
    virtual void rowsInserted(int /*first*/, int /*last*/) {}
    // Rows first..last (numbered before the removal) are about to go / have gone.
    virtual void aboutToRemoveRows(int /*first*/, int /*last*/) {}
    virtual void rowsRemoved(int /*first*/, int /*last*/) {}
    // Rows first..last move so that they stand before the row that is
    // `destination` now (numbered before the move; count() for the end), as
    // QAbstractItemModel::beginMoveRows counts it. After the move the block
    // begins at destination when moving up, at destination - (last - first
    // + 1) when moving down.
    virtual void aboutToMoveRows(int /*first*/, int /*last*/, int /*destination*/) {}
    virtual void rowsMoved(int /*first*/, int /*last*/, int /*destination*/) {}
    // The row's topic changed what a view shows of it (name, icon).
    virtual void rowChanged(int /*row*/) {}
    // Many rows change at once (bulk load, re-sort, clear): views reload.
    virtual void aboutToReset() {}
    virtual void reset() {}
    // Selected rows or the caret row changed (never sent for rows that move
    // with their selection).
    virtual void selectionChanged() {}
};

} // namespace topicraft::folder
