/*
 * Runs one SQL statement on a DbConnection with named parameters and keeps its whole result in
 * memory, so rows can be walked, counted and read by position or by field name. Callers set the
 * SQL and parameters (OpenSql and ExecSql close, set and run in one call), then open() or exec()
 * go through run(). run() prepares, converts and binds each parameter, executes, records the
 * counts and, for open(), copies the field names and every row. The readers go through value(),
 * which checks the cursor and column before the as* methods convert the stored variant. Engine
 * failures reach the caller as DbError built by the error translator.
 */
#include "DbQuery.h"

#include "DateText.h"
#include "DbConnection.h"
#include "DbError.h"
#include "SqlErrorTranslator.h"

#include <QSqlQuery>
#include <QSqlRecord>

DbQuery::DbQuery(DbConnection& connection) : m_connection(connection) {}

// A name already bound gets its value replaced, so a placeholder is never bound twice. Names
// compare exactly and case-sensitively, so ":Id" and ":id" make two entries.
void DbQuery::bind(const QString& name, const QVariant& value) {
    for (auto& p : m_params) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

// A null passes through unchanged, so it binds as SQL NULL whatever its type. For example, true
// binds as 1.
QVariant DbQuery::toBindable(const QVariant& value) {
    if (value.isNull())
        return value;
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return DateText::fromDateTime(value.toDateTime());
    case QMetaType::QDate:
        return DateText::fromDate(value.toDate());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        break;
    }
    // Money is a user type and has no fixed QMetaType id, so it cannot be a switch case and is
    // matched by meta type here instead.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDouble();
    return value;
}

QVariant DbQuery::toBindable(const QString& name, const QVariant& value) {
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Tab, line feed and carriage return pass, but any other code below 0x20 and DEL
            // (0x7F) throw. "a\tb" binds, while "a" followed by U+0001 throws, and the parameter
            // ":memo" is reported as field "memo".
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F) {
                const QString field = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
                throw DbError(DbErrorText::controlCharacter(field));
            }
        }
    }
    return toBindable(value);
}

void DbQuery::close() {
    m_open = false;
    m_rows.clear();
    m_fields.clear();
    m_pos = 0;
}

void DbQuery::open() {
    run(true);
}

void DbQuery::exec() {
    run(false);
}

void DbQuery::run(bool wantRows) {
    // Closing first means a failed run leaves the query closed, with no rows or field names left
    // from an earlier run.
    close();
    m_connection.ensureOpen();
    QSqlDatabase db = m_connection.database();
    QSqlQuery q(db);
    // Forward-only suits the single next() walk below, because every row is copied out and the
    // statement is not scrolled afterwards.
    q.setForwardOnly(true);
    bool ok = q.prepare(m_sql);
    if (ok) {
        for (const auto& [name, value] : m_params)
            q.bindValue(name, toBindable(name, value));
        ok = q.exec();
    }
    if (!ok) {
        const QSqlError error = q.lastError();
        // The statement is released before throwing, because the throw skips the finish() at the
        // end.
        q.finish();
        throwDbError(error, translateSqlError(m_connection, m_sql, m_params, error));
    }
    // These are recorded for open() as well as exec(), and are set before any rows are read.
    m_rowsAffected = q.numRowsAffected();
    m_lastInsertId = q.lastInsertId().toLongLong();
    if (wantRows) {
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            m_fields << record.fieldName(i);
        const int n = record.count();
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << q.value(i);
            m_rows.push_back(std::move(row));
        }
        // next() returns false both at the end of the rows and on an error, so lastError tells the
        // two apart. On an error the partly read rows are discarded and m_open stays false.
        if (q.lastError().isValid()) {
            const QSqlError error = q.lastError();
            m_rows.clear();
            m_fields.clear();
            throwDbError(error, translateSqlError(m_connection, m_sql, m_params, error));
        }
        // Only open() marks the query open. After exec() the query is not open, so value() throws.
        m_open = true;
    }
    q.finish();
}

// The search is linear and case-insensitive, and the first match wins. When a join yields two
// columns named "id", only the first can be reached by name.
int DbQuery::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DbQuery::fieldOrThrow(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("项目 '") + name + QStringLiteral("' 在此集合中找不到。"));
    return i;
}

QVariant DbQuery::value(int column) const {
    // m_pos < 0 is checked because setPosition accepts any int. eof() is also true for an empty
    // result, where m_pos is 0 and there are no rows.
    if (!m_open || eof() || m_pos < 0)
        throw DbError(QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除"));
    if (column < 0 || column >= m_fields.size())
        throw DbError(QStringLiteral("项目 ") + QString::number(column) +
                      QStringLiteral(" 在此集合中找不到。"));
    return m_rows[size_t(m_pos)][column];
}

QVariant DbQuery::value(const QString& name) const {
    return value(fieldOrThrow(name));
}

QString DbQuery::asString(int column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return v.toString();
}

qint64 DbQuery::asInt(int column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::Double)
        return qint64(v.toDouble());
    return v.toLongLong();
}

double DbQuery::asDouble(int column) const {
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

Money DbQuery::asCurrency(int column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return Money();
    // An integer column holds whole currency units, so it is scaled by Money::kScale into Money's
    // internal units; 3 becomes 3 × kScale units.
    if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int)
        return Money::fromUnits(v.toLongLong() * Money::kScale);
    // Decimal text is parsed by Money itself and never passes through a double.
    if (v.metaType().id() == QMetaType::QString)
        return Money::fromString(v.toString());
    return Money::fromDouble(v.toDouble());
}

QDateTime DbQuery::asDateTime(int column) const {
    const QVariant v = value(column);
    // Dates are read back as text in the form DateText writes when binding, and parsed by
    // DateText.
    return v.isNull() ? QDateTime() : DateText::toDateTime(v.toString());
}

void OpenSql(const QString& sql, DbQuery& query, const SqlParams& params) {
    // setParams replaces every earlier parameter, including any added with bind().
    query.close();
    query.setSql(sql);
    query.setParams(params);
    query.open();
}

void ExecSql(const QString& sql, DbQuery& query, const SqlParams& params) {
    query.close();
    query.setSql(sql);
    query.setParams(params);
    query.exec();
}
