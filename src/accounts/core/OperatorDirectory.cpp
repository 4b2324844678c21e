/*
 * Serves the sign-in window's lists and checks from the bumen, view_czy and czy tables, each call
 * opening its own query on the data module's connection. Passwords are compared and stored only
 * through OperatorPassword.
 */
#include "OperatorDirectory.h"

#include "DbQuery.h"
#include "OperatorPassword.h"
#include "TDataModule1.h"

namespace {

// Rewinds before reading, so it returns column 0 of every row; no rows gives an empty list.
QStringList firstColumn(DbQuery& q) {
    QStringList values;
    for (q.first(); !q.eof(); q.next())
        values.append(q.asString(0));
    return values;
}

} // namespace

QStringList OperatorDirectory::departments() const {
    DbQuery q(m_dm.ADOConnection1);
    // Entry order, whatever index the engine would otherwise read.
    OpenSql(QStringLiteral("select mc from bumen order by xh"), q);
    return firstColumn(q);
}

QStringList OperatorDirectory::operatorsOf(const QString& department) const {
    DbQuery q(m_dm.ADOConnection1);
    // Ordered by bm, the operator code.
    OpenSql(QStringLiteral("select xm from view_czy where mc=:mc order by bm"), q,
            {{QStringLiteral(":mc"), department}});
    return firstColumn(q);
}

std::optional<OperatorDirectory::Operator> OperatorDirectory::signIn(const QString& name,
                                                                     const QString& password) const {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select bm,xm,kl from czy where xm=:xm"), q, {{QStringLiteral(":xm"), name}});
    if (q.isEmpty())
        return std::nullopt;
    // When several rows carry this name, only the first is checked.
    q.first();
    if (!OperatorPassword::matches(q.asString(QStringLiteral("kl")), password))
        return std::nullopt;
    return Operator{q.asString(QStringLiteral("bm")), q.asString(QStringLiteral("xm"))};
}

bool OperatorDirectory::setPassword(const QString& operatorCode, const QString& password) const {
    DbQuery q(m_dm.ADOConnection1);
    // The text code is turned into a number to match bm; text that is not a number becomes 0.
    ExecSql(QStringLiteral("update czy set kl = :kl where bm = :bm"), q,
            {{QStringLiteral(":kl"), OperatorPassword::storedForm(password)},
             {QStringLiteral(":bm"), operatorCode.toLongLong()}});
    return q.rowsAffected() == 1;
}
