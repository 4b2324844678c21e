/*
 * Maps each ReferenceList to its table, column list, product filter and sort column, and builds
 * every statement from that one mapping. ReferenceLists runs those statements with bound values.
 * Each list's change count lives in a static hash that listChanged bumps before announcing through
 * the ReferenceListChanges singleton.
 */
#include "ReferenceLists.h"

#include "DbQuery.h"

#include <QHash>

namespace {

struct ListSql {
    const char* table;
    // Separated by exactly ", ", because fields() splits on that string to get the column names.
    const char* columns; // code and name first
    bool perProduct = false;
    const char* order = nullptr; // the code when null
};

// The return after the switch answers a value outside the enum with the Workshops statement.
ListSql sqlOf(ReferenceList list) {
    switch (list) {
    case ReferenceList::Workshops:
        return {"chejian", "dm, mc, fzr, bz"};
    case ReferenceList::Products:
        return {"pinming", "dm, mc, jldw, dj, bz"};
    case ReferenceList::Processes:
        // A product's processes in the order they were set up.
        return {"pmgx", "gxdm, gxmc, dj, mrbzgzl", true, "id"};
    case ReferenceList::CommonProcesses:
        return {"workproc", "id, name, ckdj"};
    case ReferenceList::JobTypes:
        return {"gwgz", "id, name, gx"};
    case ReferenceList::Banks:
        return {"bank", "id, name"};
    case ReferenceList::Nationalities:
        return {"mz", "id, name"};
    case ReferenceList::NativePlaces:
        return {"jg", "id, name"};
    }
    return {"chejian", "dm, mc, fzr, bz"};
}

// The one statement of a list; `where` adds a condition on the code or the
// name (bound as :key), an empty one reads the whole list.
QString statement(ReferenceList list, const char* keyColumn) {
    // Workshops with no key gives "select dm, mc, fzr, bz from chejian order by dm"; Processes
    // keyed by code gives "select gxdm, gxmc, dj, mrbzgzl from pmgx where pmdm = :product and gxdm
    // = :key order by id".
    const ListSql sql = sqlOf(list);
    const QStringList fields = ReferenceLists::fields(list);
    QString text =
        QStringLiteral("select %1 from %2").arg(QLatin1String(sql.columns), QLatin1String(sql.table));
    QStringList conditions;
    if (sql.perProduct)
        conditions << QStringLiteral("pmdm = :product");
    // Any non-null key column other than "code" filters on the name, the second field.
    if (keyColumn != nullptr)
        conditions << QStringLiteral("%1 = :key")
                          .arg(QLatin1String(keyColumn) == QLatin1String("code") ? fields.at(0)
                                                                                 : fields.at(1));
    if (!conditions.isEmpty())
        text += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return text + QStringLiteral(" order by ") +
           (sql.order != nullptr ? QString::fromLatin1(sql.order) : fields.at(0));
}

SqlParams paramsOf(ReferenceList list, const QString& product) {
    SqlParams params;
    // :product is bound only where the statement names it, so the other lists never carry an
    // unused parameter.
    if (sqlOf(list).perProduct)
        params.append({QStringLiteral(":product"), product});
    return params;
}

// Created on first use; a list that never changed reads 0 through value().
QHash<ReferenceList, int>& changeCounts() {
    static QHash<ReferenceList, int> counts;
    return counts;
}

} // namespace

QStringList ReferenceLists::fields(ReferenceList list) {
    return QString::fromLatin1(sqlOf(list).columns).split(QStringLiteral(", "));
}

QList<ReferenceRow> ReferenceLists::rows(ReferenceList list, const QString& product) const {
    DbQuery q(m_connection);
    OpenSql(statement(list, nullptr), q, paramsOf(list, product));
    QList<ReferenceRow> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        // Code and name come from columns 0 and 1, which sqlOf lists first; values repeats them
        // with the rest, in fields() order.
        ReferenceRow row{q.asString(0), q.asString(1), {}};
        for (int c = 0; c < q.fieldCount(); ++c)
            row.values.append(q.value(c));
        rows.append(row);
    }
    return rows;
}

QString ReferenceLists::nameOf(ReferenceList list, const QString& code, const QString& product) const {
    // An empty code returns at once, without a query.
    if (code.isEmpty())
        return QString();
    DbQuery q(m_connection);
    SqlParams params = paramsOf(list, product);
    params.append({QStringLiteral(":key"), code});
    OpenSql(statement(list, "code"), q, params);
    return q.isEmpty() ? QString() : q.asString(1);
}

// An empty name is not short-circuited: it looks for rows whose name equals the empty string.
QStringList ReferenceLists::codesOf(ReferenceList list, const QString& name, const QString& product) const {
    DbQuery q(m_connection);
    SqlParams params = paramsOf(list, product);
    params.append({QStringLiteral(":key"), name});
    OpenSql(statement(list, "name"), q, params);
    QStringList codes;
    for (q.first(); !q.eof(); q.next())
        codes << q.asString(0);
    return codes;
}

void ReferenceLists::listChanged(ReferenceList list) {
    // Counted before the signal, so a listener that reads changeCount while handling it already
    // sees the new count.
    ++changeCounts()[list];
    emit ReferenceListChanges::instance().changed(list);
}

int ReferenceLists::changeCount(ReferenceList list) {
    return changeCounts().value(list);
}

ReferenceListChanges& ReferenceListChanges::instance() {
    static ReferenceListChanges changes;
    return changes;
}
