#pragma once

#include "DbQuery.h"

#include <QStringList>

// The conditions of a query window, each a where-clause fragment written by
// the window (column names and ":name" placeholders, never a value) with the
// values bound to its placeholders. All conditions must hold.
//
//   QueryConditions c;
//   c.add("车间代码 = :cj", {{":cj", workshop}});
//   c.add("加工日期 between :from and :to", {{":from", from}, {":to", to}});
//
// A placeholder name may be used by one condition only.
class QueryConditions {
public:
    QueryConditions& add(const QString& fragment, const SqlParams& params = {});

    bool isEmpty() const { return m_fragments.isEmpty(); }
    const QStringList& fragments() const { return m_fragments; }
    const SqlParams& params() const { return m_params; }
    // " where (a) and (b)", or empty without conditions.
    QString whereClause() const;

private:
    bool isBound(const QString& name) const;

    QStringList m_fragments;
    SqlParams m_params;
};
