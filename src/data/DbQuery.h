#pragma once

#include "Money.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class DbConnection;

// Named values bound to ":name" placeholders of a statement.
using SqlParams = QList<QPair<QString, QVariant>>;

// A statement on a connection and, after open(), its rows, the counterpart of
// an ADO query with a static cursor: the rows can be walked, counted and read
// by name or position. Values bound as QDateTime or QDate are written in the
// stored date-time form; Money as a double of four decimals; bool as 0/1.
// Meant for results of modest size; large lists use the lazy list models.
class DbQuery {
public:
    explicit DbQuery(DbConnection& connection);

    DbConnection& connection() const { return m_connection; }
    void setSql(const QString& sql) { m_sql = sql; }
    const QString& sql() const { return m_sql; }
    void setParams(const SqlParams& params) { m_params = params; }
    void bind(const QString& name, const QVariant& value);
    void clearParams() { m_params.clear(); }

    // Runs the statement and keeps its rows. Throws DbError.
    void open();
    // Runs a statement without a result set. Throws DbError.
    void exec();
    void close();
    bool isOpen() const { return m_open; }
    // Rows changed by the last exec() on a table (0 through a view's triggers).
    int rowsAffected() const { return m_rowsAffected; }
    // The counter value given to the row inserted by the last exec().
    qint64 lastInsertId() const { return m_lastInsertId; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    void first() { m_pos = 0; }
    void next() { ++m_pos; }
    bool eof() const { return m_pos >= int(m_rows.size()); }
    int position() const { return m_pos; }
    void setPosition(int row) { m_pos = row; }

    int fieldCount() const { return m_fields.size(); }
    const QStringList& fieldNames() const { return m_fields; }
    // Index of a field by name (case-insensitive), -1 when absent.
    int fieldIndex(const QString& name) const;

    // Values of the current row. Reading a missing field throws DbError.
    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    QString asString(const QString& name) const { return asString(fieldOrThrow(name)); }
    qint64 asInt(const QString& name) const { return asInt(fieldOrThrow(name)); }
    double asDouble(const QString& name) const { return asDouble(fieldOrThrow(name)); }
    bool asBool(const QString& name) const { return asInt(name) != 0; }
    Money asCurrency(const QString& name) const { return asCurrency(fieldOrThrow(name)); }
    QDateTime asDateTime(const QString& name) const { return asDateTime(fieldOrThrow(name)); }
    QString asString(int column) const;
    qint64 asInt(int column) const;
    double asDouble(int column) const;
    Money asCurrency(int column) const;
    QDateTime asDateTime(int column) const;

    // Converts a value for binding as described above.
    static QVariant toBindable(const QVariant& value);
    // The same for the parameter `name`, refusing a text with a control
    // character other than tab, line feed and carriage return (a NUL would
    // end the text for the engine's length checks): throws DbError naming
    // the field (the parameter's name without its colon).
    static QVariant toBindable(const QString& name, const QVariant& value);

private:
    int fieldOrThrow(const QString& name) const;
    void run(bool wantRows);

    DbConnection& m_connection;
    QString m_sql;
    SqlParams m_params;
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
    bool m_open = false;
    int m_rowsAffected = 0;
    qint64 m_lastInsertId = 0;
};

// The statement wrappers: they let DbError reach the caller. Every value
// reaches the engine as a bound parameter. The checked ones, which show the
// failure, belong to the windows (CheckedSql.h in the UI kit).
void OpenSql(const QString& sql, DbQuery& query, const SqlParams& params = {});
void ExecSql(const QString& sql, DbQuery& query, const SqlParams& params = {});

// What the checked wrappers return when the statement ran.
inline const QString kSuccess = QStringLiteral("Success");

// A table or column name as an SQL identifier: in double quotes, inner quotes
// doubled, so a name can never become part of the statement's text.
inline QString QuoteIdentifier(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
