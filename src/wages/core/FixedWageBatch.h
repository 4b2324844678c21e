#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <optional>

class DbConnection;

// The batch adjustment of one fixed wage item over selected employees.
// The run is all or nothing: every employee lacking the item gets it (amount
// 0), every amount of the item changes by the operator (a computed item's
// amounts stay), and finally no amount of the whole table stays below 0 —
// in one transaction; the first failure undoes everything.
class FixedWageBatch {
public:
    enum class Operator { Set, Add, Subtract, Multiply, Divide };
    struct Employee {
        QString bh;
        QString xm;
    };
    struct Item {
        QString name;
        bool computed = false;
    };

    explicit FixedWageBatch(DbConnection& connection) : m_connection(connection) {}

    // The item with code `dm`, empty when there is none.
    std::optional<Item> item(const QString& dm) const;

    // The new amount of `amount` under `op` with `operand`, exact to four
    // decimals (rounded half away from zero). Division by 0 throws DbError.
    static Money apply(Operator op, Money amount, Money operand);

    // Adjusts item `dm` of `employees`. Throws DbError: "除数不能够为零!" for
    // a division by 0 and "不存在这个工资项目!" for an unknown item before
    // anything is written; otherwise with the employee and the reason of the
    // first failure, everything undone.
    void run(const QList<Employee>& employees, const QString& dm, Operator op, Money operand);

private:
    DbConnection& m_connection;
};
