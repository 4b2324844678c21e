#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>

class DbConnection;

// A statement prepared once and run for many rows, the values bound by
// position ("?" placeholders). The bulk loads of the installation go through
// it: preparing a statement per row would cost more than the insert itself.
class PreparedInsert {
public:
    PreparedInsert(DbConnection& connection, const QString& sql);

    // Binds the values in order and runs the statement. Throws DbError.
    void run(std::initializer_list<QVariant> values);
    // The same in two steps, for loops that keep some values bound.
    void bind(int position, const QVariant& value) { m_query.bindValue(position, value); }
    void exec();
    // The counter value of the row inserted last.
    qint64 lastInsertId() const { return m_query.lastInsertId().toLongLong(); }

private:
    QSqlQuery m_query;
    QString m_sql;
};
