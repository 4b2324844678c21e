#pragma once

#include <QSortFilterProxyModel>

#include <functional>

// Sits between a grid and its model: hides the rows a predicate refuses
// (filters apply to the rows already loaded) and keeps the model's order.
class RowFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Predicate = std::function<bool(const QAbstractItemModel& source, int sourceRow)>;

    explicit RowFilterProxy(QObject* parent = nullptr);
    void setRowPredicate(Predicate predicate);
    void clearRowPredicate() { setRowPredicate({}); }
    bool isFiltered() const { return bool(m_predicate); }
    // Rows shown whatever the predicate says: the row being inserted or
    // edited, which the user must see while typing into it.
    void setKeptRows(std::function<bool(int sourceRow)> kept) { m_kept = std::move(kept); }
    // Judges every row again (after the kept rows changed).
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Predicate m_predicate;
    std::function<bool(int sourceRow)> m_kept;
};
