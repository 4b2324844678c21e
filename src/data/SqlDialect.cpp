#include "SqlDialect.h"

#include "DateText.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "PreparedStatement.h"
#include "TextCollation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

// Naming the source keeps its columns in the result, while the always-false condition gives no
// rows; e.g. source emp gives select * from emp where 1 = 0.
QString SqlDialect::emptyResult(const QString& source) const {
    return QStringLiteral("select * from ") + source + QStringLiteral(" where 1 = 0");
}

QString SqlDialect::textSortKey(const QString& expression) const {
    return TextCollation::kSqlKeyFunction + QLatin1Char('(') + expression + QLatin1Char(')');
}

QString SqlDialect::yearOf(const QString& expression) const {
    return QStringLiteral("year(%1)").arg(expression);
}

QString SqlDialect::monthOf(const QString& expression) const {
    return QStringLiteral("month(%1)").arg(expression);
}

QString SqlDialect::dayOf(const QString& expression) const {
    return QStringLiteral("day(%1)").arg(expression);
}

QString SqlDialect::now() const {
    return QStringLiteral("now()");
}

// Each part is compared with the same part of now(), so the test goes through any override of
// yearOf, monthOf and dayOf; for expression d the default gives year(d) = year(now()) and month(d)
// = month(now()) and day(d) = day(now()). A null or unreadable d makes the parts null, so the
// condition is not true.
QString SqlDialect::isToday(const QString& expression) const {
    const QString today = now();
    return QStringLiteral("%1 = %2 and %3 = %4 and %5 = %6")
        .arg(yearOf(expression), yearOf(today), monthOf(expression), monthOf(today), dayOf(expression),
             dayOf(today));
}

QString SqlDialect::dateTimeFormat() const {
    return DateText::kFormat;
}

// E.g. table t, columns {id, name} and keys {id} give insert into t (id, name) values (:id, :name)
// on conflict (id) do update set name = excluded.name, with every identifier quoted.
QString SqlDialect::upsert(const QString& table, const QStringList& columns,
                           const QStringList& keyColumns) const {
    QStringList names, values, updates;
    for (const QString& column : columns) {
        names << QuoteIdentifier(column);
        values << QLatin1Char(':') + column;
        // A key column is never in the update list; the match ignores case, so key ID also
        // excludes column id.
        if (!keyColumns.contains(column, Qt::CaseInsensitive))
            updates << QuoteIdentifier(column) + QStringLiteral(" = excluded.") + QuoteIdentifier(column);
    }
    QStringList keys;
    for (const QString& key : keyColumns)
        keys << QuoteIdentifier(key);
    // When every column is a key, e.g. columns {id} and keys {id}, the conflict clause becomes do
    // nothing and the existing row is kept as it is.
    return QStringLiteral("insert into %1 (%2) values (%3) on conflict (%4) do %5")
        .arg(QuoteIdentifier(table), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
             keys.join(QStringLiteral(", ")),
             updates.isEmpty() ? QStringLiteral("nothing")
                               : QStringLiteral("update set ") + updates.join(QStringLiteral(", ")));
}

void SqlDialect::copyAcross(DbConnection& source, const QString& select, const SqlParams& params,
                            DbConnection& target, const QString& table, const QStringList& columns) const {
    copyRowByRow(source, select, params, target, table, columns);
}

void SqlDialect::copyRowByRow(DbConnection& source, const QString& select, const SqlParams& params,
                              DbConnection& target, const QString& table, const QStringList& columns) {
    DbQuery rows(source);
    OpenSql(select, rows, params);
    QStringList names, values;
    for (int i = 0; i < columns.size(); ++i) {
        names << QuoteIdentifier(columns[i]);
        // Parameters are named by position (:c0, :c1, ...) rather than by column, so a column name
        // need not be a valid parameter name; the select's i-th column fills the i-th target
        // column.
        values << QStringLiteral(":c%1").arg(i);
    }
    Transaction transaction(target);
    PreparedStatement insert(
        target, QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    // The parameter list is built once with empty values and only the values change per row, so
    // the one prepared insert serves every row.
    SqlParams row;
    for (int i = 0; i < columns.size(); ++i)
        row.append({values[i], QVariant()});
    for (rows.first(); !rows.eof(); rows.next()) {
        for (int i = 0; i < columns.size(); ++i)
            row[i].second = rows.value(i);
        insert.exec(row);
    }
    // Nothing of the copy is committed until every row has been inserted; an exception from any
    // row leaves this line unreached.
    transaction.commit();
}

// SQLite ---------------------------------------------------------------------

void SqliteDialect::copyAcross(DbConnection& source, const QString& select, const SqlParams& params,
                               DbConnection& target, const QString& table, const QStringList& columns) const {
    // The attach path needs the source to be a SQLite database with a file path, since ATTACH
    // opens the file by name; otherwise the rows travel through the program.
    if (!dynamic_cast<const SqliteDialect*>(&source.dialect()) || source.path().isEmpty()) {
        copyRowByRow(source, select, params, target, table, columns);
        return;
    }
    // The source's file is reachable from the target's connection for this
    // one statement, whose unqualified table names find it after the
    // target's own tables.
    const QString schema = QStringLiteral("jjgz_source");
    DbQuery q(target);
    ExecSql(QStringLiteral("attach database :file as ") + schema, q,
            {{QStringLiteral(":file"), source.path()}});
    QStringList names;
    for (const QString& column : columns)
        names << QuoteIdentifier(column);
    try {
        // The select runs on the target's connection, so its params are bound there and its table
        // names resolve across both databases.
        ExecSql(QStringLiteral("insert into %1 (%2) ").arg(table, names.join(QStringLiteral(", "))) + select,
                q, params);
    } catch (const DbError&) {
        // The detach is tried on failure too so the file is not left attached; a failed detach is
        // swallowed so that the original DbError is what gets rethrown.
        try {
            ExecSql(QStringLiteral("detach database ") + schema, q);
        } catch (const DbError&) {
        }
        throw;
    }
    ExecSql(QStringLiteral("detach database ") + schema, q);
}

// Expands the bound JSON array into rows, e.g. column id and parameter :ids give id in (select
// value from json_each(:ids)); an empty array matches no row.
QString SqliteDialect::inIdList(const QString& column, const QString& parameter) const {
    return QStringLiteral("%1 in (select value from json_each(%2))").arg(column, parameter);
}

// Compact JSON of the ids, e.g. {3, 7} gives the text [3,7] and an empty list gives [].
QVariant SqliteDialect::idListValue(const QList<qint64>& ids) const {
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(id);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString SqliteDialect::textOrder(const QString& expression) const {
    return expression + QStringLiteral(" collate ") + TextCollation::kSqlCollation;
}

// typeof reports the storage class, so a stored text '12' is not a number while 12 and 1.5 are.
QString SqliteDialect::isNumber(const QString& expression) const {
    return QStringLiteral("typeof(%1) in ('integer','real')").arg(expression);
}

// The temp schema keeps the table private to this connection and drops it when the connection
// closes.
QString SqliteDialect::workTable(const QString& name) const {
    return QStringLiteral("temp.") + QuoteIdentifier(name);
}

QStringList SqliteDialect::createWorkTable(const QString& name, const QString& columns,
                                           const QList<QStringList>& indexes) const {
    QStringList statements{
        QStringLiteral("create temp table if not exists %1 (%2)").arg(QuoteIdentifier(name), columns)};
    for (const QStringList& index : indexes) {
        QStringList quoted;
        for (const QString& column : index)
            quoted << QuoteIdentifier(column);
        // The index name joins the table name and its columns, e.g. table sel with index {emp,
        // day} gives sel_emp_day, so a repeated call yields the same name and if not exists skips
        // it.
        const QString indexName = name + QLatin1Char('_') + index.join(QLatin1Char('_'));
        statements << QStringLiteral("create index if not exists temp.%1 on %2 (%3)")
                          .arg(QuoteIdentifier(indexName), QuoteIdentifier(name),
                               quoted.join(QStringLiteral(", ")));
    }
    return statements;
}

// pk holds a column's position within the primary key and 0 for other columns; both references
// bind the same :table.
QString SqliteDialect::primaryKeyQuery() const {
    // A key of several columns is not a row key the lists can use.
    return QStringLiteral("select name from pragma_table_info(:table) where pk = 1 and "
                          "(select count(*) from pragma_table_info(:table) where pk > 0) = 1");
}

namespace {

// A page cache large enough that a transaction rewriting many records does
// not spill changed pages to the file halfway, each spill costing a sync of
// the journal; the connection's own cache size comes back afterwards.
class SqliteLargeCache final : public SqlDialect::BulkWrite {
public:
    // If the current size cannot be read, nothing is changed and m_changed stays false, so the
    // destructor restores nothing.
    explicit SqliteLargeCache(DbConnection& connection) : m_connection(connection) {
        QSqlQuery q(connection.database());
        if (!q.exec(QStringLiteral("PRAGMA cache_size")) || !q.next())
            return;
        m_previous = q.value(0).toLongLong();
        q.finish();
        connection.useLargeCache();
        m_changed = true;
    }
    ~SqliteLargeCache() override {
        // Should this fail, the larger cache stays until the connection closes.
        if (m_changed && m_connection.isOpen())
            QSqlQuery(m_connection.database()).exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous));
    }
    SqliteLargeCache(const SqliteLargeCache&) = delete;
    SqliteLargeCache& operator=(const SqliteLargeCache&) = delete;

private:
    DbConnection& m_connection;
    qint64 m_previous = 0;
    bool m_changed = false;
};

} // namespace

// The object is returned even when tuning did not happen; its destructor then does nothing.
std::unique_ptr<SqlDialect::BulkWrite> SqliteDialect::tuneForBulkWrite(DbConnection& connection) const {
    return std::make_unique<SqliteLargeCache>(connection);
}

// The caller's busy timeout is read first and written back on both the success and the error path,
// so only this call waits up to waitMs.
void SqliteDialect::keepStatistics(DbConnection& connection, int waitMs) const {
    DbQuery q(connection);
    OpenSql(QStringLiteral("PRAGMA busy_timeout"), q);
    const qint64 wait = q.asInt(0);
    ExecSql(QStringLiteral("PRAGMA busy_timeout = %1").arg(waitMs), q);
    // Every row: a sample misjudges the columns of few values (a product, the
    // paid flag) and the planner then walks every unpaid record. A whole
    // ANALYZE of 2,000,000 records takes about 2 s, and it runs again only
    // when a table has grown tenfold.
    ExecSql(QStringLiteral("PRAGMA analysis_limit = 0"), q);
    try {
        // Books without statistics get them all; later, only the tables
        // whose statistics have fallen behind are analysed again.
        OpenSql(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_stat1'"), q);
        // sqlite_stat1 exists only once ANALYZE has run on the file, so a count of 0 marks a file
        // without statistics.
        if (q.asInt(0) == 0)
            ExecSql(QStringLiteral("ANALYZE"), q);
        else
            OpenSql(QStringLiteral("PRAGMA optimize"), q);
    } catch (const DbError&) {
        ExecSql(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait), q);
        throw;
    }
    ExecSql(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait), q);
}
