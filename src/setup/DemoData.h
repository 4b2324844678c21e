#pragma once

#include <QDate>
#include <QString>

class DbConnection;

namespace Setup {

struct Options;

// Fills an account set laid down by buildAccountSet with the demo books of a
// garment factory: workshops, products and their processes, employees with
// fixed wages, plans, the work records of the month before options.today (or
// of as many months as options.pieceRecords needs; without a size also this
// month's work up to today), attendance exceptions,
// the company profile with its logo, a second operator and backup settings
// pointing at `backupFolder`. The same options give the same books.
// Everything is written in one transaction. Throws DbError.
void fillDemoData(DbConnection& connection, const Options& options, const QString& backupFolder);
// The first day of the demo month: the month before options.today.
QDate demoMonth(const Options& options);

} // namespace Setup
