/*
 * Edits one database table through a key-paged list: load() reads the column names and a first
 * page of keys, further keys arrive by limit/offset as views call fetchMore(), and row values are
 * read a page at a time only when a row is looked at. One row at a time is edited in m_buffer,
 * with m_changed naming its altered columns; post() turns those into an update or insert bound by
 * key, and cancel() drops them. The state goes Inactive, Browse, then Edit or Insert and back to
 * Browse. Deferred columns are read as null in pages and fetched for the current row only, and
 * calculated fields follow the stored columns.
 */
#include "TableModel.h"

#include "CellText.h"
#include "DateText.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "ModelRoles.h"
#include "Money.h"
#include "MoneyColumns.h"
#include "NumberText.h"
#include "TextCollation.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Every row statement selects the key first under this alias, so column 0 is the key and stored
// column c is column c + 1.
const QString kKeyAlias = QStringLiteral("__key");
const QString kMasterParam = QStringLiteral(":__master");

// Orders keys when sorting without a field: nulls first, two numbers by value, anything else as
// text by the collation, so 2 and "10" compare as text.
bool lessThan(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    const int ta = a.metaType().id(), tb = b.metaType().id();
    const bool na = ta == QMetaType::LongLong || ta == QMetaType::Int || ta == QMetaType::Double;
    const bool nb = tb == QMetaType::LongLong || tb == QMetaType::Int || tb == QMetaType::Double;
    if (na && nb)
        return a.toDouble() < b.toDouble();
    return TextCollation::compare(a.toString(), b.toString()) < 0;
}

// A value's place in a sorted column: empty values first, then numbers by
// value, then text in the collation's order.
struct SortKey {
    // Computed once per row in sortBy(), so the collation key of a text is not rebuilt for every
    // comparison.
    explicit SortKey(const QVariant& value) {
        if (value.isNull()) {
            rank = 0;
            return;
        }
        const int type = value.metaType().id();
        if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double) {
            rank = 1;
            number = value.toDouble();
        } else {
            rank = 2;
            text = TextCollation::sortKey(value.toString());
        }
    }
    bool operator<(const SortKey& other) const {
        if (rank != other.rank)
            return rank < other.rank;
        return rank == 1 ? number < other.number : text < other.text;
    }

    int rank = 0;
    double number = 0;
    QByteArray text;
};

} // namespace

TableModel::TableModel(DbConnection& connection, QObject* parent)
    : QAbstractTableModel(parent), m_connection(connection) {}

// An empty key field means the table's declared primary key is looked up at load(); m_keyDeclared
// also makes that key column editable and decides how an insert finds its new key.
void TableModel::setTable(const QString& table, const QString& keyField) {
    m_table = table;
    m_keyField = keyField;
    m_keyDeclared = keyField.isEmpty();
}

void TableModel::setWhere(const QString& where, const SqlParams& params) {
    m_where = where;
    m_whereParams = params;
}

void TableModel::setMasterValue(const QString& field, const QVariant& value) {
    m_masterField = field;
    m_masterValue = value;
}

void TableModel::setDefaultValue(const QString& field, const QVariant& value) {
    m_defaults.insert(field, value);
}

void TableModel::addCalculatedField(const QString& field, Calculation calculation) {
    m_calculated.append({field, std::move(calculation)});
}

void TableModel::setCurrencyFields(const QStringList& fields) {
    m_currency.clear();
    for (const QString& f : fields)
        m_currency.insert(f.toLower());
}

void TableModel::setWriteCondition(const QString& condition, const QString& refusal) {
    m_writeCondition = condition;
    m_writeRefusal = refusal;
}

// The write condition is parenthesised so an "or" in it cannot widen the update or delete beyond
// the one key.
QString TableModel::changeWhere() const {
    const QString byKey = keyColumn() + QStringLiteral(" = :key");
    return m_writeCondition.isEmpty()
               ? byKey
               : byKey + QStringLiteral(" and (") + m_writeCondition + QLatin1Char(')');
}

// Throws the refusal text when the keyed row exists but fails the condition; a missing row passes
// here and is dealt with by the caller.
void TableModel::checkWriteCondition(const QVariant& key) {
    if (m_writeCondition.isEmpty())
        return;
    DbQuery q(m_connection);
    // Counted before the write: through a view the write itself reports no
    // rows, so a refused row could not be told from a changed one afterwards.
    OpenSql(QStringLiteral("select count(*) from ") + QuoteIdentifier(m_table) + QStringLiteral(" where ") +
                keyColumn() + QStringLiteral(" = :key and not (") + m_writeCondition + QLatin1Char(')'),
            q, {{QStringLiteral(":key"), key}});
    if (q.asInt(0) > 0)
        throw DbError(m_writeRefusal);
}

QString TableModel::keyColumn() const {
    return QuoteIdentifier(m_keyField);
}

QString TableModel::selectList() const {
    return m_selectList;
}

// Called from const methods, so the per-key cache members it fills must be mutable; one select
// reads every deferred column of the current row, and the cache is reused until the current key
// changes.
QVariant TableModel::deferredValue(int column) const {
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return QVariant();
    const QVariant key = m_rows[size_t(m_current)].key;
    // A row with no key yet (a new row) has nothing to read; its value is whatever the row holds.
    if (key.isNull())
        return m_rows[size_t(m_current)].values[column];
    if (m_deferredKey.isNull() || m_deferredKey != key) {
        QStringList columns;
        for (int c : m_deferredColumns)
            columns << QuoteIdentifier(m_fields[c]);
        DbQuery q(m_connection);
        OpenSql(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                    QuoteIdentifier(m_table) + QStringLiteral(" where ") + keyColumn() +
                    QStringLiteral(" = :key"),
                q, {{QStringLiteral(":key"), key}});
        m_deferredValues.clear();
        for (int i = 0; i < m_deferredColumns.size(); ++i)
            m_deferredValues.insert(m_deferredColumns[i], q.isEmpty() ? QVariant() : q.value(i));
        m_deferredKey = key;
    }
    return m_deferredValues.value(column);
}

// The key query is the base of all paging: the master filter and the caller's where are ANDed, and
// the order (m_orderBy, else the key) must stay stable for limit/offset pages to line up.
QString TableModel::keysSql() const {
    QString sql = QStringLiteral("select ") + keyColumn() + QStringLiteral(" as ") + kKeyAlias +
                  QStringLiteral(" from ") + QuoteIdentifier(m_table);
    QStringList conditions;
    if (!m_masterField.isEmpty())
        conditions << QuoteIdentifier(m_masterField) + QStringLiteral(" = ") + kMasterParam;
    if (!m_where.isEmpty())
        conditions << QStringLiteral("(") + m_where + QStringLiteral(")");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by ") + (m_orderBy.isEmpty() ? keyColumn() : m_orderBy);
    return sql;
}

std::vector<TableModel::Row> TableModel::readKeys(int skip, int count) {
    SqlParams params = m_whereParams;
    if (!m_masterField.isEmpty())
        params.append({kMasterParam, m_masterValue});
    // A negative count reads all remaining keys, as fetchAllKeys() asks.
    const int limit = count < 0 ? std::numeric_limits<int>::max() : count;
    params.append({QStringLiteral(":__rows"), limit});
    params.append({QStringLiteral(":__skip"), skip});
    DbQuery q(m_connection);
    OpenSql(keysSql() + QStringLiteral(" limit :__rows offset :__skip"), q, params);
    std::vector<Row> rows(size_t(q.recordCount()));
    for (size_t i = 0; !q.eof(); q.next(), ++i)
        rows[i].key = q.value(0);
    // Fewer keys than asked means the end was reached: asking 500 and getting 320 marks the keys
    // complete.
    m_keysComplete = int(rows.size()) < limit;
    return rows;
}

// The offset is the number of rows already held, so that count must match the database's rows in
// key order; that is why editing, inserting and deleting first read every key.
void TableModel::appendKeys(int count) {
    if (m_keysComplete || !isOpen())
        return;
    std::vector<Row> more = readKeys(int(m_rows.size()), count);
    if (more.empty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    endInsertRows();
}

void TableModel::fetchAllKeys() {
    appendKeys(-1);
}

// Looks through the keys held, then reads blocks of eight key pages until the key turns up or the
// keys are complete.
int TableModel::rowOfKey(const QVariant& key) {
    for (int from = 0;;) {
        for (int i = from; i < int(m_rows.size()); ++i)
            if (m_rows[size_t(i)].key == key)
                return i;
        if (m_keysComplete)
            return -1;
        from = int(m_rows.size());
        appendKeys(kKeyRows * 8);
    }
}

// Views drive key paging through these two; only the top level has rows.
bool TableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && isOpen() && !m_keysComplete;
}

void TableModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid())
        appendKeys(kKeyRows);
}

const TableModel::Row& TableModel::loadedRow(int row) const {
    if (!m_rows[size_t(row)].loaded)
        readPage(row);
    return m_rows[size_t(row)];
}

// Pages are aligned: with pages of 100 rows, row 250 reads rows 200 to 299 in one select by key
// list, skipping rows already read.
void TableModel::readPage(int row) const {
    const int first = row / kPageRows * kPageRows;
    const int last = std::min(first + kPageRows, int(m_rows.size())) - 1;
    QStringList placeholders;
    SqlParams params;
    QHash<QString, int> byKey;
    for (int i = first; i <= last; ++i) {
        const Row& r = m_rows[size_t(i)];
        if (r.loaded)
            continue;
        const QString p = QStringLiteral(":k%1").arg(i - first);
        placeholders << p;
        params.append({p, r.key});
        // Keys are matched by their text, so a key the engine returns with another type but the
        // same text still finds its row.
        byKey.insert(r.key.toString(), i);
    }
    if (placeholders.isEmpty())
        return;
    DbQuery q(m_connection);
    OpenSql(QStringLiteral("select ") + keyColumn() + QStringLiteral(" as ") + kKeyAlias +
                QStringLiteral(", ") + selectList() + QStringLiteral(" from ") + QuoteIdentifier(m_table) +
                QStringLiteral(" where ") + keyColumn() + QStringLiteral(" in (") +
                placeholders.join(QStringLiteral(", ")) + QLatin1Char(')'),
            q, params);
    const int stored = storedColumns();
    // Column 0 is the key alias, hence c + 1; calculated columns get null places so every row has
    // one value per field.
    auto fill = [&](Row& r, const DbQuery* from) {
        r.values.clear();
        r.values.reserve(m_fields.size());
        for (int c = 0; c < stored; ++c)
            r.values << (from && c + 1 < from->fieldCount() ? from->value(c + 1) : QVariant());
        for (int c = stored; c < m_fields.size(); ++c)
            r.values << QVariant();
        r.loaded = true;
    };
    for (; !q.eof(); q.next()) {
        const auto it = byKey.constFind(q.value(0).toString());
        if (it == byKey.cend())
            continue;
        fill(m_rows[size_t(*it)], &q);
        byKey.erase(it);
    }
    // A row deleted since the keys were read shows empty until the list is
    // read again.
    for (const int i : std::as_const(byKey))
        fill(m_rows[size_t(i)], nullptr);
}

void TableModel::readAllRows() const {
    for (int i = 0; i < int(m_rows.size()); i += kPageRows)
        readPage(i);
}

// Every statement runs before beginResetModel(), so a failure leaves the model showing what it
// had.
void TableModel::load() {
    if (m_keyDeclared) {
        m_keyField = m_connection.primaryKey(m_table);
        if (m_keyField.isEmpty())
            throw DbError(QStringLiteral("数据表 '%1' 没有主键，不能在列表中修改。").arg(m_table));
    }
    const QList<DbConnection::DeclaredColumn> declared = m_connection.declaredColumns(m_table);
    m_selectList = QStringLiteral("*");
    if (!m_deferred.isEmpty()) {
        QStringList list;
        for (const DbConnection::DeclaredColumn& column : declared) {
            const bool deferred = m_deferred.contains(column.name, Qt::CaseInsensitive);
            // Deferred columns are selected as null under their own names, keeping column
            // positions while their contents stay unread.
            list << (deferred ? QStringLiteral("null as ") : QString()) + QuoteIdentifier(column.name);
        }
        m_selectList = list.join(QStringLiteral(", "));
    }
    m_deferredKey = QVariant();
    // The columns from a statement that reads no row, the rows as keys only.
    DbQuery columns(m_connection);
    OpenSql(QStringLiteral("select ") + keyColumn() + QStringLiteral(" as ") + kKeyAlias +
                QStringLiteral(", ") + selectList() + QStringLiteral(" from ") + QuoteIdentifier(m_table) +
                QStringLiteral(" where 1 = 0"),
            columns);
    // The where 1 = 0 select yields only the column names; the first is the key alias and is
    // dropped.
    QStringList fields = columns.fieldNames();
    fields.removeFirst();
    for (const auto& [name, calculation] : m_calculated)
        fields << name;
    std::vector<Row> rows = readKeys(0, kKeyRows);
    QHash<QString, NumberKind> kinds;
    QHash<QString, int> maxLengths;
    for (const DbConnection::DeclaredColumn& column : declared) {
        // Declared names are stored lower-cased; every lookup in m_numberKinds and m_maxLengths
        // lower-cases the field.
        const QString name = column.name.toLower();
        const QString& type = column.type;
        if (column.maxLength > 0)
            maxLengths.insert(name, column.maxLength);
        // Money wins over the declared type; the type checks are substring tests, so "BIGINT"
        // counts as an integer type.
        if (m_currency.contains(name) || MoneyColumns::isMoney(m_table, name))
            kinds.insert(name, NumberKind::Currency);
        else if (type.contains(QStringLiteral("INT")))
            kinds.insert(name, NumberKind::Integer);
        else if (type.contains(QStringLiteral("REAL")) || type.contains(QStringLiteral("FLOA")) ||
                 type.contains(QStringLiteral("DOUB")) || type.contains(QStringLiteral("NUMERIC")) ||
                 type.contains(QStringLiteral("DECIMAL")))
            kinds.insert(name, NumberKind::Decimal);
    }
    beginResetModel();
    m_numberKinds = kinds;
    m_maxLengths = maxLengths;
    m_fields = fields;
    m_deferredColumns.clear();
    for (const QString& field : m_deferred)
        if (const int c = fields.indexOf(field); c >= 0)
            m_deferredColumns << c;
    m_rows = std::move(rows);
    m_buffer.clear();
    m_changed.clear();
    // A reload forgets any unposted row and edit.
    m_insertedAt = -1;
    endResetModel();
}

// Opening an open model does nothing; the first row becomes current, or none when the table is
// empty.
void TableModel::open() {
    if (isOpen())
        return;
    load();
    m_current = m_rows.empty() ? -1 : 0;
    setState(State::Browse);
    emit afterOpen();
    emit currentRowChanged(m_current);
}

void TableModel::close() {
    if (!isOpen())
        return;
    beginResetModel();
    m_rows.clear();
    m_buffer.clear();
    m_changed.clear();
    m_current = -1;
    m_insertedAt = -1;
    endResetModel();
    setState(State::Inactive);
    emit afterClose();
    emit currentRowChanged(-1);
}

// A pending edit is posted first, and a refused post throws before anything is reloaded. The
// current row is found again by key, reading keys as needed; failing that the old position is
// clamped, so row 7 of a list now five long becomes row 4.
void TableModel::refresh() {
    if (!isOpen())
        return;
    if (isEditing())
        post();
    const QVariant key = currentKey();
    const int oldRow = m_current;
    load();
    setState(State::Browse);
    m_current = key.isNull() ? -1 : rowOfKey(key);
    if (m_current < 0 && !m_rows.empty())
        m_current = std::clamp(oldRow, 0, int(m_rows.size()) - 1);
    emit currentRowChanged(m_current);
}

void TableModel::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// Moving posts the edited row first; a refused post throws and leaves the current row unchanged.
void TableModel::setCurrentRow(int row) {
    // While a row is being taken out, views move their cursor; the model
    // sets its own current row when the removal is done.
    if (m_removing || row == m_current || row < 0 || row >= int(m_rows.size()))
        return;
    if (isEditing()) {
        const int inserted = m_insertedAt;
        post();
        // Posting an insert may have moved rows; keep the requested row.
        if (inserted >= 0 && row > inserted && row >= int(m_rows.size()))
            row = int(m_rows.size()) - 1;
    }
    // The caller's hook runs after any post and before the row changes.
    if (m_beforeMove)
        m_beforeMove();
    m_current = row;
    emit currentRowChanged(row);
}

void TableModel::edit() {
    if (!isOpen() || m_readOnly)
        throw DbError(QStringLiteral("数据集不能修改"));
    if (isEditing())
        return;
    // With no current row, editing starts a new row instead.
    if (m_current < 0)
        return insert();
    fetchAllKeys();
    emit beforeEdit();
    // The buffer starts as a full copy of the row, with deferred columns actually read, so an
    // update writes only m_changed yet every field can be edited.
    QVariantList buffer = loadedRow(m_current).values;
    for (int c : m_deferredColumns)
        buffer[c] = deferredValue(c);
    m_buffer = buffer;
    m_changed.clear();
    setState(State::Edit);
}

void TableModel::insert() {
    insertRow(false);
}

void TableModel::append() {
    insertRow(true);
}

void TableModel::insertRow(bool atEnd) {
    if (!isOpen() || m_readOnly)
        throw DbError(QStringLiteral("数据集不能修改"));
    if (isEditing())
        post();
    // Once a local row is added, m_rows no longer counts the table's rows, so all keys are read
    // first to keep later offsets meaningful.
    fetchAllKeys();
    emit beforeInsert();
    // The new row goes at the current position, or at the end for append() or when no row is
    // current.
    const int at = atEnd || m_current < 0 ? int(m_rows.size()) : m_current;
    Row r;
    r.loaded = true;
    for (int i = 0; i < m_fields.size(); ++i)
        r.values << QVariant();
    m_changed.clear();
    // Defaults and the master value count as changed, so the insert writes them even if the user
    // types nothing.
    for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it) {
        const int c = fieldIndex(it.key());
        if (c >= 0) {
            r.values[c] = it.value();
            m_changed.insert(c);
        }
    }
    if (!m_masterField.isEmpty()) {
        const int c = fieldIndex(m_masterField);
        if (c >= 0) {
            r.values[c] = m_masterValue;
            m_changed.insert(c);
        }
    }
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, r);
    endInsertRows();
    m_buffer = r.values;
    m_insertedAt = at;
    m_current = at;
    setState(State::Insert);
    emit currentRowChanged(at);
}

// Turns a buffered value into what is bound for the database: currency becomes Money from its text
// or number, typed text in integer and decimal columns becomes a number or throws the field's
// not-a-number message, and null and everything else pass unchanged.
QVariant TableModel::bindable(const QString& field, const QVariant& value) const {
    if (value.isNull())
        return value;
    const NumberKind kind = m_numberKinds.value(field.toLower(), NumberKind::None);
    const bool typed = value.metaType().id() == QMetaType::QString;
    if (kind == NumberKind::Currency) {
        if (typed) {
            if (!isNumberText(value.toString()))
                throw DbError(DbErrorText::notANumber(fieldTitle(field)));
            return QVariant::fromValue(Money::fromString(value.toString().trimmed()));
        }
        return QVariant::fromValue(Money::fromDouble(value.toDouble()));
    }
    // Text typed into a numeric column is stored as a number or refused;
    // the engine would otherwise keep the text and read it back as 0.
    if (typed && kind == NumberKind::Integer) {
        const auto n = wholeNumberFromText(value.toString());
        if (!n)
            throw DbError(DbErrorText::notANumber(fieldTitle(field)));
        return *n;
    }
    if (typed && kind == NumberKind::Decimal) {
        const auto d = numberFromText(value.toString());
        if (!d)
            throw DbError(DbErrorText::notANumber(fieldTitle(field)));
        return *d;
    }
    return value;
}

// Only text in a stored numeric column can be unreadable; an integer column also refuses text with
// a fraction.
bool TableModel::isUnreadableNumber(int column, const QVariant& value) const {
    if (value.metaType().id() != QMetaType::QString || column < 0 || column >= storedColumns())
        return false;
    switch (m_numberKinds.value(m_fields[column].toLower(), NumberKind::None)) {
    case NumberKind::None:
        return false;
    case NumberKind::Integer:
        return !wholeNumberFromText(value.toString());
    case NumberKind::Decimal:
    case NumberKind::Currency:
        return !isNumberText(value.toString());
    }
    return false;
}

QString TableModel::fieldTitle(const QString& field) const {
    const int c = fieldIndex(field);
    const QString title = m_titles.value(c);
    return title.isEmpty() ? field : title;
}

// Rewrites an engine message so each quoted field name in it shows the column's title; matches are
// replaced from the last to the first, so earlier capture positions stay valid.
QString TableModel::withTitles(const QString& text) const {
    static const QRegularExpression named(QStringLiteral("字段 '([^']+)'"));
    QString out = text;
    // From the end, so that the earlier positions stay valid.
    QList<QRegularExpressionMatch> matches;
    for (auto it = named.globalMatch(text); it.hasNext();)
        matches.prepend(it.next());
    for (const QRegularExpressionMatch& m : matches) {
        // The engine may name the column with its table ("pinming.dm").
        const QString field = m.captured(1).section(QLatin1Char('.'), -1);
        if (fieldIndex(field) >= 0)
            out.replace(m.capturedStart(1), m.capturedLength(1), fieldTitle(field));
    }
    return out;
}

void TableModel::write(const QString& sql, DbQuery& q, const SqlParams& params) {
    try {
        ExecSql(sql, q, params);
    } catch (const DbError& e) {
        throw DbError(withTitles(e.text()));
    }
}

// Reads the row back by key so values the engine supplied replace the buffered ones, and the key
// itself is taken from the result; a row not found is left as buffered. The deferred cache is
// cleared so the current row's deferred values are read again.
void TableModel::reselectRow(int row, const QVariant& key) {
    DbQuery q(m_connection);
    m_deferredKey = QVariant();
    OpenSql(QStringLiteral("select ") + keyColumn() + QStringLiteral(" as ") + kKeyAlias +
                QStringLiteral(", ") + selectList() + QStringLiteral(" from ") + QuoteIdentifier(m_table) +
                QStringLiteral(" where ") + keyColumn() + QStringLiteral(" = :key"),
            q, {{QStringLiteral(":key"), key}});
    if (q.isEmpty())
        return;
    Row& r = m_rows[size_t(row)];
    r.key = q.value(0);
    // Only stored columns are overwritten; calculated values are not held in the row.
    for (int i = 1; i < q.fieldCount() && i - 1 < storedColumns(); ++i)
        r.values[i - 1] = q.value(i);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// A refused post is announced and rethrown with the state still Edit or Insert, so the user's
// input stays for correction.
void TableModel::post() {
    if (!isEditing())
        return;
    try {
        store();
    } catch (const DbError& e) {
        emit postRefused(e.text());
        throw;
    }
}

void TableModel::store() {
    const int row = m_current;
    // The caller's check runs only when something will be written: any insert, or an edit with
    // changes.
    if (m_postCheck && (m_state == State::Insert || !m_changed.isEmpty())) {
        const QString refusal = m_postCheck();
        if (!refusal.isEmpty())
            throw DbError(refusal);
    }
    DbQuery q(m_connection);
    if (m_state == State::Edit) {
        // An edit without changes writes nothing and just returns to Browse.
        if (!m_changed.isEmpty()) {
            QStringList sets;
            SqlParams params;
            for (int c : m_changed) {
                const QString p = QStringLiteral(":p%1").arg(c);
                sets << QuoteIdentifier(m_fields[c]) + QStringLiteral(" = ") + p;
                params.append({p, bindable(m_fields[c], m_buffer[c])});
            }
            params.append({QStringLiteral(":key"), m_rows[size_t(row)].key});
            // Checked before the update, since the update's own where clause would skip a refused
            // row silently.
            checkWriteCondition(m_rows[size_t(row)].key);
            write(QStringLiteral("update ") + QuoteIdentifier(m_table) + QStringLiteral(" set ") +
                      sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") + changeWhere(),
                  q, params);
            // Nothing changed: the row is gone (deleted in another window or
            // by another user). Updates through a view always report 0, so
            // the row is looked for before that is said.
            if (q.rowsAffected() == 0) {
                DbQuery exists(m_connection);
                OpenSql(QStringLiteral("select count(*) from ") + QuoteIdentifier(m_table) +
                            QStringLiteral(" where ") + keyColumn() + QStringLiteral(" = :key"),
                        exists, {{QStringLiteral(":key"), m_rows[size_t(row)].key}});
                if (exists.asInt(0) == 0)
                    throw DbError(QStringLiteral("记录已被删除，无法保存修改。"));
            }
            m_rows[size_t(row)].values = m_buffer;
            m_rows[size_t(row)].loaded = true;
            // A changed code is the row's key from now on.
            const int k = fieldIndex(m_keyField);
            // When the key column itself was changed the row is read back by its new key.
            reselectRow(row, k >= 0 && m_changed.contains(k) ? bindable(m_fields[k], m_buffer[k])
                                                             : m_rows[size_t(row)].key);
        }
    } else {
        QStringList columns, values;
        SqlParams params;
        for (int c : m_changed) {
            const QString p = QStringLiteral(":p%1").arg(c);
            columns << QuoteIdentifier(m_fields[c]);
            values << p;
            params.append({p, bindable(m_fields[c], m_buffer[c])});
        }
        // A new row with no changed columns is inserted with the table's defaults.
        const QString sql = columns.isEmpty()
                                ? QStringLiteral("insert into ") + QuoteIdentifier(m_table) +
                                      QStringLiteral(" default values")
                                : QStringLiteral("insert into ") + QuoteIdentifier(m_table) +
                                      QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                                      QStringLiteral(") values (") + values.join(QStringLiteral(", ")) +
                                      QStringLiteral(")");
        write(sql, q, params);
        m_rows[size_t(row)].values = m_buffer;
        m_rows[size_t(row)].loaded = true;
        // A declared key the user filled is looked up by that value; an empty declared key is
        // taken from the engine's last insert id; a key the caller named is taken as the largest
        // key in the table.
        if (const int k = fieldIndex(m_keyField); m_keyDeclared && k >= 0 && !m_buffer[k].isNull()) {
            reselectRow(row, bindable(m_fields[k], m_buffer[k]));
        } else if (m_keyDeclared) {
            // A key the engine numbered.
            reselectRow(row, q.lastInsertId());
        } else {
            // Through a view the new counter is not reported: the newest row
            // is the one with the largest key.
            DbQuery k(m_connection);
            OpenSql(QStringLiteral("select max(") + QuoteIdentifier(m_keyField) + QStringLiteral(") from ") +
                        QuoteIdentifier(m_table),
                    k);
            reselectRow(row, k.value(0));
        }
    }
    m_buffer.clear();
    m_changed.clear();
    m_insertedAt = -1;
    setState(State::Browse);
    // The cleanup runs only after a successful write; a throw above leaves the buffer and state in
    // place.
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    emit afterPost();
}

// Cancelling an edit restores the row as read; cancelling an insert removes the unposted row.
void TableModel::cancel() {
    if (!isEditing())
        return;
    if (m_state == State::Insert && m_insertedAt >= 0) {
        // The row is dropped before the view hears of it: a view moving its
        // cursor off the vanishing row must not post it.
        const int at = m_insertedAt;
        m_buffer.clear();
        m_changed.clear();
        m_insertedAt = -1;
        // The state is set without a signal before the removal, so anything asking during it sees
        // no edit to post; the signal follows once the row is gone.
        m_state = State::Browse;
        dropRow(at);
        emit stateChanged(m_state);
        emit currentRowChanged(m_current);
        emit afterCancel();
        return;
    }
    if (m_current >= 0) {
        // Views redraw the row, since they showed buffered values while editing.
        emit dataChanged(index(m_current, 0), index(m_current, std::max(0, columnCount() - 1)));
    }
    m_buffer.clear();
    m_changed.clear();
    m_insertedAt = -1;
    setState(State::Browse);
    emit afterCancel();
}

// m_removing makes setCurrentRow() ignore the cursor moves views make during the removal;
// afterwards the row at the same position, or the last row, is current.
void TableModel::dropRow(int at) {
    m_removing = true;
    beginRemoveRows({}, at, at);
    m_rows.erase(m_rows.begin() + at);
    endRemoveRows();
    m_removing = false;
    m_current = m_rows.empty() ? -1 : std::min(at, int(m_rows.size()) - 1);
}

void TableModel::deleteCurrent() {
    if (!isOpen() || m_readOnly)
        throw DbError(QStringLiteral("数据集不能修改"));
    // Deleting an unposted row only cancels it; deleting an edited row drops the edit and then
    // deletes the stored row.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_current < 0)
        return;
    if (m_state == State::Edit)
        cancel();
    // All keys are read first because dropping the row shortens m_rows and would shift later
    // offset reads by one.
    fetchAllKeys();
    DbQuery q(m_connection);
    checkWriteCondition(m_rows[size_t(m_current)].key);
    ExecSql(QStringLiteral("delete from ") + QuoteIdentifier(m_table) + QStringLiteral(" where ") +
                changeWhere(),
            q, {{QStringLiteral(":key"), m_rows[size_t(m_current)].key}});
    dropRow(m_current);
    emit afterDelete();
    emit currentRowChanged(m_current);
}

int TableModel::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Current-row value in order of precedence: calculated through its function, the edit buffer, a
// deferred read, then the row's page, which may be read now and may throw.
QVariant TableModel::value(const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0 || m_current < 0)
        return QVariant();
    if (c >= storedColumns())
        return m_calculated[c - storedColumns()].second(*this, m_current);
    if (isEditing() && c < m_buffer.size())
        return m_buffer[c];
    if (isDeferred(c))
        return deferredValue(c);
    return loadedRow(m_current).values[c];
}

// Only stored fields can be set; calculated and unknown names throw. Setting starts an edit of the
// current row.
void TableModel::setValue(const QString& field, const QVariant& value) {
    const int c = fieldIndex(field);
    if (c < 0 || c >= storedColumns())
        throw DbError(QStringLiteral("项目 '") + field + QStringLiteral("' 在此集合中找不到。"));
    if (!isEditing())
        edit();
    m_buffer[c] = value;
    m_changed.insert(c);
    emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
}

QVariant TableModel::currentKey() const {
    return m_current >= 0 && m_current < int(m_rows.size()) ? m_rows[size_t(m_current)].key : QVariant();
}

QVariant TableModel::rowKey(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].key : QVariant();
}

// Like value() for any row; deferred columns are read only for the current row, so other rows give
// what their page holds there.
QVariant TableModel::rowValue(int row, const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0 || row < 0 || row >= int(m_rows.size()))
        return QVariant();
    if (c >= storedColumns())
        return m_calculated[c - storedColumns()].second(*this, row);
    if (row == m_current && isEditing())
        return m_buffer[c];
    if (row == m_current && isDeferred(c))
        return deferredValue(c);
    return loadedRow(row).values[c];
}

// Sorts in memory: any edit is posted, every key is read, and every row's values are read only
// when a known field is given. An unknown field orders the rows by key, ascending whatever
// `descending` says. The current row is found again by key afterwards.
void TableModel::sortBy(const QString& field, bool descending) {
    if (isEditing())
        post();
    const QVariant key = currentKey();
    const int c = fieldIndex(field);
    fetchAllKeys();
    if (c >= 0)
        readAllRows();
    emit layoutAboutToBeChanged();
    if (c < 0) {
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [](const Row& a, const Row& b) { return lessThan(a.key, b.key); });
    } else {
        // Sort the rows by their values in the field (calculated ones too),
        // each value's sort key computed once.
        std::vector<std::pair<SortKey, size_t>> order;
        order.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            order.emplace_back(SortKey(rowValue(int(i), field)), i);
        // Stable, so equal values keep their previous order; descending swaps the operands rather
        // than reversing the result, which keeps equal rows in that order too.
        std::stable_sort(order.begin(), order.end(), [descending](const auto& a, const auto& b) {
            return descending ? b.first < a.first : a.first < b.first;
        });
        std::vector<Row> sorted;
        sorted.reserve(m_rows.size());
        for (const auto& [value, i] : order)
            sorted.push_back(std::move(m_rows[i]));
        m_rows = std::move(sorted);
    }
    // If no row has the remembered key, the current index stays as it was.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[size_t(i)].key == key)
            m_current = i;
    emit layoutChanged();
    emit currentRowChanged(m_current);
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_fields.size();
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return QVariant();
    // Unread rows are read on first look; a failed read shows empty and is tried again next time,
    // since the row stays unloaded.
    if (!m_rows[size_t(index.row())].loaded) {
        // A page that cannot be read shows empty; the next look tries again.
        try {
            readPage(index.row());
        } catch (const DbError&) {
            return QVariant();
        }
    }
    const bool calculated = index.column() >= storedColumns();
    const bool buffered = index.row() == m_current && isEditing() && index.column() < m_buffer.size();
    // A calculated value is computed from the model for that row; the edited row shows its buffer.
    const QVariant v = calculated ? m_calculated[index.column() - storedColumns()].second(*this, index.row())
                       : buffered ? m_buffer[index.column()]
                                  : m_rows[size_t(index.row())].values[index.column()];
    const bool unreadable = !calculated && isUnreadableNumber(index.column(), v);
    switch (role) {
    case Qt::DisplayRole:
        // What was typed, until it is corrected: read as a number it would
        // show a value that is not there.
        if (unreadable)
            return v;
        return cellText(v, !calculated && m_numberKinds.value(m_fields[index.column()].toLower()) ==
                                              NumberKind::Currency);
    case Qt::EditRole:
    case ModelRoles::RawValue:
        return v;
    case Qt::TextAlignmentRole:
        return cellAlignment(v);
    case ModelRoles::NumberKindRole:
        return calculated ? int(NumberKind::None)
                          : int(m_numberKinds.value(m_fields[index.column()].toLower(), NumberKind::None));
    case ModelRoles::InvalidValueRole:
        return unreadable;
    case Qt::ToolTipRole:
        return unreadable ? QVariant(DbErrorText::notANumber(fieldTitle(m_fields[index.column()])))
                          : QVariant();
    case ModelRoles::MaxLengthRole:
        return calculated ? 0 : m_maxLengths.value(m_fields[index.column()].toLower(), 0);
    default:
        return QVariant();
    }
}

// Only EditRole on stored columns is accepted; writing to another row moves there first, posting
// any edit, and starts an edit. Only empty text becomes null here, not whitespace.
bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || m_readOnly || index.column() >= storedColumns())
        return false;
    if (index.row() != m_current)
        setCurrentRow(index.row());
    if (!isEditing())
        edit();
    QVariant v = value;
    if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
        v = QVariant();
    m_buffer[index.column()] = v;
    m_changed.insert(index.column());
    // The whole row, since calculated columns may follow the change.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The key column is editable only when it is the table's declared primary key; a key named by
    // the caller stays read-only.
    if (!m_readOnly && index.column() < storedColumns() &&
        (m_keyDeclared || m_fields[index.column()].compare(m_keyField, Qt::CaseInsensitive) != 0))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == ModelRoles::FieldName)
        return m_fields[section];
    // The title set through setHeaderData(), else the field name.
    if (role == Qt::DisplayRole)
        return m_titles.value(section, m_fields[section]);
    return QVariant();
}

bool TableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return false;
    // Titles are kept for any section number and also feed fieldTitle() and withTitles().
    m_titles.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}
