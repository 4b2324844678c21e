/*
 * Filters the source model's top-level rows through a caller-set predicate, letting kept rows
 * through regardless; the proxy neither sorts nor refilters on its own.
 */
#include "RowFilterProxy.h"

RowFilterProxy::RowFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    // Edits to the source do not refilter, so a row being changed stays visible until refilter()
    // or a new predicate.
    setDynamicSortFilter(false);
}

void RowFilterProxy::setRowPredicate(Predicate predicate) {
    m_predicate = std::move(predicate);
    invalidateFilter();
}

bool RowFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // Without a predicate, or for child rows, everything is shown.
    if (!m_predicate || sourceParent.isValid())
        return true;
    return (m_kept && m_kept(sourceRow)) || m_predicate(*sourceModel(), sourceRow);
}
