/*
 * Adjusts one fixed wage item in gdgz for a list of employees, all inside one transaction. run
 * checks the divisor, looks the item up through item(), reads every gdgz row of the item once into
 * a map by employee number, gives each listed employee lacking a row a new row of 0, and rewrites
 * each of his rows through apply unless the item is computed. apply works on Money's integer units
 * with 128-bit intermediates. An employee's DbError is rethrown naming him; commit is reached only
 * after the whole table's negative amounts are set to 0.
 */
#include "FixedWageBatch.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "PreparedStatement.h"

#include <QHash>

namespace {

// a / b rounded half away from zero.
qint64 divideRounded(__int128 a, __int128 b) {
    // The sign is taken from the operands before they are made positive, so the rounding below
    // works on magnitudes and the result is mirrored; −2.5 therefore becomes −3, not −2.
    const bool negative = (a < 0) != (b < 0);
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    // For a, b ≥ 0, (2a + b) / (2b) is a / b + ½ rounded down: a = 5, b = 2 gives 12 / 4 = 3, and
    // a = 7, b = 4 gives 18 / 8 = 2.
    const __int128 q = (2 * a + b) / (2 * b);
    return qint64(negative ? -q : q);
}

const QString kDivisionByZero = QStringLiteral("除数不能够为零!");

} // namespace

std::optional<FixedWageBatch::Item> FixedWageBatch::item(const QString& dm) const {
    DbQuery q(m_connection);
    OpenSql(QStringLiteral("select mc, autocal from gzdmb where dm = :dm"), q, {{QStringLiteral(":dm"), dm}});
    if (q.isEmpty())
        return std::nullopt;
    return Item{q.asString(0), q.asBool(QStringLiteral("autocal"))};
}

Money FixedWageBatch::apply(Operator op, Money amount, Money operand) {
    switch (op) {
    case Operator::Set:
        return operand;
    case Operator::Add:
        return amount + operand;
    case Operator::Subtract:
        return amount - operand;
    case Operator::Multiply:
        // Both unit counts carry the scale, so their product carries it twice; dividing once by
        // kScale brings the result back to units.
        return Money::fromUnits(divideRounded(__int128(amount.units()) * operand.units(), Money::kScale));
    case Operator::Divide:
        // apply is public and static, so it checks the divisor itself even though run also checks
        // it first.
        if (operand.units() == 0)
            throw DbError(kDivisionByZero);
        // The numerator is scaled up once so the quotient of two unit counts stays in units.
        return Money::fromUnits(divideRounded(__int128(amount.units()) * Money::kScale, operand.units()));
    }
    return amount;
}

void FixedWageBatch::run(const QList<Employee>& employees, const QString& dm, Operator op, Money operand) {
    // Checked before the item lookup and before the transaction, so this refusal writes nothing.
    if (op == Operator::Divide && operand.units() == 0)
        throw DbError(kDivisionByZero);
    const std::optional<Item> found = item(dm);
    if (!found)
        throw DbError(QStringLiteral("不存在这个工资项目!"));

    Transaction transaction(m_connection, DbConnection::Lock::Immediate);
    // The item's rows of every employee, read once: key and amount by number.
    QHash<QString, QList<QPair<qint64, Money>>> rows;
    {
        DbQuery q(m_connection);
        OpenSql(QStringLiteral("select zgbh, xh, je from gdgz where gzxmdm = :dm"), q,
                {{QStringLiteral(":dm"), dm}});
        // An employee may have several rows of the item; each is kept and each is updated below.
        for (q.first(); !q.eof(); q.next())
            rows[q.asString(0)].append({q.asInt(1), q.asCurrency(2)});
    }
    PreparedStatement insert(m_connection,
                             QStringLiteral("insert into gdgz(zgbh, gzxmdm, je) values(:zgbh, :dm, 0)"));
    PreparedStatement update(m_connection, QStringLiteral("update gdgz set je = :je where xh = :xh"));
    for (const Employee& employee : employees) {
        try {
            QList<QPair<qint64, Money>> own = rows.value(employee.bh);
            if (own.isEmpty()) {
                // The new row joins the list with its new key and amount 0, so it is adjusted too:
                // Add 100 leaves it at 100.
                insert.exec({{QStringLiteral(":zgbh"), employee.bh}, {QStringLiteral(":dm"), dm}});
                own.append({insert.lastInsertId(), Money()});
            }
            // A computed item still gets its missing rows, but its amounts stay as stored.
            if (found->computed)
                continue;
            for (const auto& [xh, amount] : std::as_const(own))
                update.exec({{QStringLiteral(":je"), QVariant::fromValue(apply(op, amount, operand))},
                             {QStringLiteral(":xh"), xh}});
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("职工 %1 %2：%3").arg(employee.bh, employee.xm, e.text()));
        }
    }
    // Amounts are never negative: a deduction is the item's flag.
    DbQuery clamp(m_connection);
    // This covers every item's rows in gdgz, not only those of `dm`.
    ExecSql(QStringLiteral("update gdgz set je = 0 where je < 0"), clamp);
    transaction.commit();
}
