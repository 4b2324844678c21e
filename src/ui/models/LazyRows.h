#pragma once

class QAbstractItemModel;

// Lists may read their rows lazily (a query over millions of records reads
// a page at a time). These read on as far as a piece of whole-list work needs.

// Makes `row` available, reading further pages as needed; false when the
// list has fewer rows.
bool ensureRow(QAbstractItemModel& model, int row);
// Reads every remaining row.
void fetchAllRows(QAbstractItemModel& model);
