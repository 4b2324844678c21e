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

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Predicate m_predicate;
};
