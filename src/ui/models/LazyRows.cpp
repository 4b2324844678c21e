/*
 * Reads a lazily filled model's pages on demand: ensureRow() stops as soon as a row exists, while
 * fetchAllRows() reads until the model reports nothing more to fetch.
 */
#include "LazyRows.h"

#include <QAbstractItemModel>

bool ensureRow(QAbstractItemModel& model, int row) {
    while (row >= model.rowCount()) {
        if (!model.canFetchMore({}))
            return false;
        const int before = model.rowCount();
        model.fetchMore({});
        // A fetch that adds no rows ends the loop, so a model that keeps claiming more without
        // delivering cannot spin forever.
        if (model.rowCount() == before)
            return false;
    }
    // A negative row is never available, even though the loop above never runs for it.
    return row >= 0;
}

void fetchAllRows(QAbstractItemModel& model) {
    while (model.canFetchMore({}))
        model.fetchMore({});
}
