#pragma once

#include "DbQuery.h"
#include "ModelRoles.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class DbConnection;

// An editable model over a table or an updatable view, opened like a dataset
// with a static cursor: opening reads the keys of the first rows that belong
// to it, further keys are read as the view scrolls on (fetchMore) or before
// anything that needs the whole list (a change, a sort, a search by key), and
// the rows' values are read a page at a time as they are first shown or
// asked for. It keeps a current row and the dataset
// states browse, edit and insert: edit() and insert() start a change, post()
// writes it with bound values, cancel() drops it. Moving to another row posts
// a pending change first. Errors from the database propagate as DbError.
//
// Rows are identified by a key field: a table's declared primary key, or a
// counter column named for a view (e.g. "xh" of v_zgqk, "流水号" of v_jsgzl),
// which is then read-only. A table without a declared single-column key
// cannot be opened.
// Rows come in the order given by setOrderBy(), else in the order of their
// keys.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit TableModel(DbConnection& connection, QObject* parent = nullptr);

    // The rows of `table`, optionally restricted by `where` (with bound
    // values) and ordered by `orderBy`. Changes are written back to `table`.
    void setTable(const QString& table, const QString& keyField = QString());
    void setWhere(const QString& where, const SqlParams& params = {});
    void setOrderBy(const QString& orderBy) { m_orderBy = orderBy; }
    // A detail table: only rows whose `field` equals `value`; new rows take it.
    const QVariant& masterValue() const { return m_masterValue; }
    void setMasterValue(const QString& field, const QVariant& value);
    // A value every new row starts with.
    void setDefaultValue(const QString& field, const QVariant& value);
    // A read-only column computed from the row, shown after the table's own
    // columns (e.g. the name that goes with a stored code).
    using Calculation = std::function<QVariant(const TableModel& model, int row)>;
    void addCalculatedField(const QString& field, Calculation calculation);
    // Fields (e.g. photos) read only for the current row when asked for, so
    // that the list never holds them for every row; they are written only
    // when changed. The grid shows them empty.
    void setDeferredFields(const QStringList& fields) { m_deferred = fields; }
    // Fields holding money besides the columns declared as money for the
    // table (e.g. computed columns of a view): written rounded to four decimals.
    void setCurrencyFields(const QStringList& fields);
    // Edits and deletes reach only rows that meet `condition` when they are
    // written (a record still unpaid, say), even when the row changed in the
    // database after it was read; for any other row the change is refused
    // with `refusal` and nothing is written.
    void setWriteCondition(const QString& condition, const QString& refusal);
    // A check of the row being edited before it is stored (its values read
    // through value()): a text refuses the post with that message, as a
    // database refusal would; an empty text lets it through.
    void setPostCheck(std::function<QString()> check) { m_postCheck = std::move(check); }

    const QString& table() const { return m_table; }
    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // Re-reads the rows, keeping the current row when it still exists; a
    // pending change is posted first (throws when that fails, reading nothing).
    void refresh();

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // Whether the row being edited holds a change to store (a new row counts
    // once a field has a value).
    bool isModified() const { return isEditing() && !m_changed.isEmpty(); }
    int currentRow() const { return m_current; }
    // Moves the current row; a pending change is posted first, then the
    // before-move hook runs (a detail posting its own change). When either
    // throws, the current row stays.
    void setCurrentRow(int row);
    void setBeforeMove(std::function<void()> hook) { m_beforeMove = std::move(hook); }
    // The rows listed so far: exact once every key is read (fetchAllKeys()).
    int recordCount() const { return int(m_rows.size()); }
    // Reads the keys of every row not yet listed.
    void fetchAllKeys();
    // The row holding `key`, listing further rows until it is found; -1 when
    // no row has it.
    int rowOfKey(const QVariant& key);

    void edit();
    // A new row before the current one (at the end when there is none).
    void insert();
    // A new row after the last one.
    void append();
    void post();
    void cancel();
    // Deletes the current row in the database and from the model.
    void deleteCurrent();

    int fieldIndex(const QString& field) const;
    const QStringList& fieldNames() const { return m_fields; }
    // Values of the current row (the edit buffer while editing).
    QVariant value(const QString& field) const;
    // Changes a field of the current row; starts an edit in browse state.
    void setValue(const QString& field, const QVariant& value);
    // The key of the current row, and of any row.
    QVariant currentKey() const;
    QVariant rowValue(int row, const QString& field) const;
    QVariant rowKey(int row) const;

    // In-memory sort of the loaded rows, keeping the current row; used by
    // title-click sorting. `field` empty restores the load order.
    void sortBy(const QString& field, bool descending);

    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

signals:
    void stateChanged(TableModel::State state);
    void currentRowChanged(int row);
    // Before a row enters edit or insert state, and after the change ends.
    void beforeEdit();
    void beforeInsert();
    void afterPost();
    // The database refused to store the row being edited (the error follows
    // as DbError); the row stays in edit.
    void postRefused(const QString& error);
    void afterCancel();
    void afterDelete();
    void afterOpen();
    void afterClose();

private:
    struct Row {
        QVariantList values; // empty until the row's page is read
        QVariant key;
        bool loaded = false;
    };
    // Rows read by one statement when a row not yet read is asked for.
    static constexpr int kPageRows = 100;
    // Keys listed at opening and by each fetchMore().
    static constexpr int kKeyRows = 500;
    void load();
    // The row with its values read (the page around it is read when not yet).
    const Row& loadedRow(int row) const;
    // Reads the values of the rows of the page holding `row` that are not yet
    // read; throws DbError.
    void readPage(int row) const;
    // Reads the values of every row not yet read (a sort, say).
    void readAllRows() const;
    // Writes the row being edited and returns to browse state.
    void store();
    void insertRow(bool atEnd);
    void setState(State state);
    QVariant bindable(const QString& field, const QVariant& value) const;
    // Typed text in a numeric column that reads as no number of its kind.
    bool isUnreadableNumber(int column, const QVariant& value) const;
    // The title a grid gave the field, or the field's name without one.
    QString fieldTitle(const QString& field) const;
    // An error text with the fields it names ("字段 'x'") called by their titles.
    QString withTitles(const QString& text) const;
    // Runs a write; a refusal names the fields by their titles.
    void write(const QString& sql, DbQuery& q, const SqlParams& params);
    // The keys of the rows in their order.
    QString keysSql() const;
    // At most `count` keys (all the rest with a negative count) from the
    // `skip`th on, as rows not yet read; sets m_keysComplete when the list
    // ends. Throws DbError.
    std::vector<Row> readKeys(int skip, int count);
    // Lists further rows at the end.
    void appendKeys(int count);
    // The key column as it is written in statements.
    QString keyColumn() const;
    // The key condition of a change, with the write condition when set.
    QString changeWhere() const;
    // Throws the refusal when the row with `key` exists but fails the write
    // condition.
    void checkWriteCondition(const QVariant& key);
    void reselectRow(int row, const QVariant& key);
    // Takes a row out of the model (not the table) and settles the current row.
    void dropRow(int at);
    int storedColumns() const { return m_fields.size() - int(m_calculated.size()); }
    // The select list of the stored columns: "*", or the columns by name with
    // the deferred ones as nulls.
    QString selectList() const;
    bool isDeferred(int column) const { return m_deferredColumns.contains(column); }
    // A deferred field of the current row, read once per row.
    QVariant deferredValue(int column) const;

    DbConnection& m_connection;
    QString m_table;
    QString m_keyField;
    QString m_where;
    SqlParams m_whereParams;
    QString m_orderBy;
    QString m_writeCondition;
    std::function<QString()> m_postCheck;
    QString m_writeRefusal;
    QString m_masterField;
    QVariant m_masterValue;
    std::function<void()> m_beforeMove;
    bool m_removing = false;
    // Columns declared numeric in the table, by lower-case name.
    QHash<QString, NumberKind> m_numberKinds;
    // Longest texts the table takes, by lower-case name.
    QHash<QString, int> m_maxLengths;
    QHash<QString, QVariant> m_defaults;
    QStringList m_deferred;
    QString m_selectList = QStringLiteral("*");
    QList<int> m_deferredColumns;
    mutable QVariant m_deferredKey; // the row the values below belong to; null: none read
    mutable QHash<int, QVariant> m_deferredValues;
    QSet<QString> m_currency;
    QList<QPair<QString, Calculation>> m_calculated;
    QStringList m_fields;
    QHash<int, QString> m_titles;
    // The rows in their order; those not yet shown hold only their key.
    mutable std::vector<Row> m_rows;
    QVariantList m_buffer;
    QSet<int> m_changed;
    int m_current = -1;
    int m_insertedAt = -1;
    State m_state = State::Inactive;
    bool m_readOnly = false;
    // The key is the table's declared one (found when the rows are read), not
    // a view's counter named by the caller.
    bool m_keyDeclared = true;
    // Every key of the list is read. A change, insert or delete reads them
    // all first, so that the rows listed later never shift under a change.
    bool m_keysComplete = true;
};
