/*
 * Builds the employee-by-process table in two passes over one query object. The product's
 * processes fix the columns and a hash from process code to column index. The grouped records are
 * then folded into one row per employee while the result is walked, so the grouping depends on the
 * statement's order.
 */
#include "WorkAmountTable.h"

#include "DbQuery.h"

#include <QHash>

QString WorkAmountTable::recordsSql() {
    // je sums over every plan for the product, while sl counts only records of :jhdm (the case has
    // no else, so other plans add null). Ordering by xh keeps each employee's groups adjacent,
    // which load needs.
    return QStringLiteral("select z.xh, z.bh, z.xm, j.gxdm, sum(j.sl*j.dj) as je, "
                          "sum(case when j.jhdm=:jhdm then j.sl end) as sl "
                          "from jjgzl j join zgqk z on z.xh=j.zgxh "
                          "where j.pmdm=:pmdm and j.yxbz=true "
                          "group by z.xh, z.bh, z.xm, j.gxdm order by z.xh");
}

void WorkAmountTable::load(DbConnection& connection, const QString& planId, const QString& pmdm) {
    m_processes.clear();
    m_rows.clear();
    try {
        DbQuery q(connection);
        OpenSql(QStringLiteral("select gxdm,gxmc,dj from pmgx where pmdm=:pmdm order by id"), q,
                {{QStringLiteral(":pmdm"), pmdm}});
        QHash<QString, int> column;
        for (q.first(); !q.eof(); q.next()) {
            // A process code listed twice points the hash at its later column, and the earlier
            // column is never filled.
            column.insert(q.asString(0), int(m_processes.size()));
            m_processes.append({q.asString(0), q.asString(1), q.asCurrency(2)});
        }

        // Per employee and process: what the unpaid work is worth on the
        // product in any plan (an employee whose total is 0 gets no row), and
        // the unpaid quantity on this plan.
        OpenSql(recordsSql(), q, {{QStringLiteral(":jhdm"), planId}, {QStringLiteral(":pmdm"), pmdm}});
        Row row;
        Money worth;
        qint64 employee = 0;
        bool started = false;
        // finish runs when the next employee begins and once more after the walk, so the last
        // employee is not lost.
        auto finish = [&] {
            if (started && worth != Money())
                m_rows.append(row);
        };
        for (q.first(); !q.eof(); q.next()) {
            if (!started || q.asInt(0) != employee) {
                finish();
                started = true;
                employee = q.asInt(0);
                row = Row{q.asString(1), q.asString(2), QList<double>(m_processes.size(), 0.0)};
                worth = Money();
            }
            worth += Money::fromDouble(q.asDouble(4));
            const auto at = column.constFind(q.asString(3));
            const double quantity = q.asDouble(5);
            // Records with a process code outside the product's processes, or without one, still
            // add to worth but leave every quantity at 0.
            if (at != column.constEnd() && !q.isNull(QStringLiteral("gxdm")) && quantity > 0)
                row.quantities[*at] = quantity;
        }
        finish();
    } catch (...) {
        m_processes.clear();
        m_rows.clear();
        throw;
    }
}
