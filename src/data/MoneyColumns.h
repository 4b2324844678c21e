#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The columns of the system and account databases (tables and views) that
// hold money. Models show them with two to four decimals and write them
// rounded to four; a window does not name them.
namespace MoneyColumns {

bool isMoney(const QString& table, const QString& column);
// A column name that means money wherever it occurs in the schema, for
// query results whose source table is not known.
bool isMoneyName(const QString& column);
// Every declared (table or view, column) pair.
QList<QPair<QString, QString>> declared();

} // namespace MoneyColumns
