#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "DbQuery.h"

#include <memory>

class DbConnection;

// The fragments of SQL the database engines disagree about. Everything else
// the program says to a database is standard SQL with bound values; whatever
// only one engine understands is asked of the connection's dialect, so a
// second engine is one more implementation of this class, not a search
// through the windows.
//
// Besides the fragments below, every engine provides these functions under
// these names, because statements throughout the program call them:
// year(t), month(t), day(t) of a stored date-time text (null for null or
// unreadable text), now() as the current local time in the stored form, and
// pinyin_key(t), a sort key whose plain order is the Chinese (pinyin, digits
// as numbers) order of the text. The SQLite connection registers them itself.
class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // "column is one of the ids", the ids passed as one bound value named
    // `parameter`, whose value idListValue() makes: a statement prepared once
    // serves lists of any length.
    virtual QString inIdList(const QString& column, const QString& parameter) const = 0;
    virtual QVariant idListValue(const QList<qint64>& ids) const = 0;

    // A statement that gives no rows but the columns of the table or view
    // `source` (given as written in SQL, e.g. quoted): what a list shows
    // before its first read.
    virtual QString emptyResult(const QString& source) const;

    // The expression's sort key for text in Chinese order (numbers and dates
    // keep their own order), computed once per row.
    virtual QString textSortKey(const QString& expression) const;
    // An ORDER BY term comparing text in Chinese order row by row; for short
    // lists that are read whole.
    virtual QString textOrder(const QString& expression) const = 0;
    // A condition that holds when the expression's value is a number (not
    // text that looks like one).
    virtual QString isNumber(const QString& expression) const = 0;

    // Year, month and day of a stored date-time, and the current moment.
    virtual QString yearOf(const QString& expression) const;
    virtual QString monthOf(const QString& expression) const;
    virtual QString dayOf(const QString& expression) const;
    virtual QString now() const;
    // "The date-time is on the current day."
    QString isToday(const QString& expression) const;

    // The format date-times are stored and compared in, as QDateTime takes it.
    virtual QString dateTimeFormat() const;

    // Work tables: rows one connection keeps for itself while it is open
    // (a window's employee selection, say). Nothing reaches the file and
    // other connections never see them. `name` in statements is
    // workTable(name); createWorkTable gives the statements that make the
    // table (if missing) with `columns` (column declarations as in CREATE
    // TABLE) and an index on each list of `indexes`.
    virtual QString workTable(const QString& name) const = 0;
    virtual QStringList createWorkTable(const QString& name, const QString& columns,
                                        const QList<QStringList>& indexes) const = 0;

    // Copies the rows `select` (with `params`) gives on `source` into
    // `columns` of `table` on `target`, the select's columns in that order.
    // The select names tables of the source's database that the target's
    // database does not hold. An engine that reaches one database from
    // another's connection does it in one statement; otherwise the rows are
    // carried across in one transaction of `target`. Throws DbError.
    virtual void copyAcross(DbConnection& source, const QString& select, const SqlParams& params,
                            DbConnection& target, const QString& table, const QStringList& columns) const;

    // An INSERT of `columns` (bound as ":" + column) into `table` that
    // updates the other columns of the row with the same `keyColumns`
    // instead of failing when that row exists.
    virtual QString upsert(const QString& table, const QStringList& columns,
                           const QStringList& keyColumns) const;

    // The statement that gives the single-column primary key of a table
    // (one row with the column's name; no row when the table has none or a
    // key of several columns); the table's name is bound as ":table".
    virtual QString primaryKeyQuery() const = 0;

    // Tuning for one long write transaction over many rows (a payment run):
    // made before the transaction, undone when the returned object goes. A
    // failure to tune is not an error; the work only runs slower.
    class BulkWrite {
    public:
        virtual ~BulkWrite() = default;
    };
    virtual std::unique_ptr<BulkWrite> tuneForBulkWrite(DbConnection& connection) const = 0;

    // Brings the planner's statistics up to date where they have fallen
    // behind the data (books without any get them all; a table is analysed
    // again when it has grown much), so that the planner picks the narrow
    // index (a product's records, not every unpaid one).
    // Run after an upgrade, after large books are built, after a payment and
    // before a connection closes. Waits for a busy file at most `waitMs`.
    // Throws DbError.
    virtual void keepStatistics(DbConnection& connection, int waitMs) const = 0;

    // copyAcross row by row, for any pair of engines.
    static void copyRowByRow(DbConnection& source, const QString& select, const SqlParams& params,
                             DbConnection& target, const QString& table, const QStringList& columns);
};

// SQLite 3.40 as the program uses it: functions registered on each
// connection, JSON arrays for id lists, temporary tables for work tables.
class SqliteDialect final : public SqlDialect {
public:
    QString inIdList(const QString& column, const QString& parameter) const override;
    QVariant idListValue(const QList<qint64>& ids) const override;
    QString textOrder(const QString& expression) const override;
    QString isNumber(const QString& expression) const override;
    QString workTable(const QString& name) const override;
    QStringList createWorkTable(const QString& name, const QString& columns,
                                const QList<QStringList>& indexes) const override;
    QString primaryKeyQuery() const override;
    std::unique_ptr<BulkWrite> tuneForBulkWrite(DbConnection& connection) const override;
    void keepStatistics(DbConnection& connection, int waitMs) const override;
    // Attaches the source's file to the target's connection when both are
    // SQLite files.
    void copyAcross(DbConnection& source, const QString& select, const SqlParams& params,
                    DbConnection& target, const QString& table, const QStringList& columns) const override;
};
