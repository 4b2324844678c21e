#pragma once

#include "ListPane.h"
#include "QueryConditions.h"
#include "QueryTotals.h"

#include <QPointer>

class DbConnection;

// A read-only list pane over a statement the window writes (a view or a
// select), narrowed by conditions that reach SQL as bound values. The rows are
// read lazily a page at a time (or whole, for short lists); the footer's row
// count and sums come from one statement over every row that meets the same
// conditions, so they cover the whole result before it is read. Before the
// first read, and whenever the pane is closed, the grid shows its defined
// columns over no rows.
//
// A pane may follow a master pane: whenever the master's current row changes
// or the master is read again, the pane reads its rows again with the
// master's key values of that row bound to its placeholders; without a master
// row it is closed.
class QueryPane : public ListPane {
    Q_OBJECT
public:
    // How the footer shows the sums: money by the column's name (or the
    // currency fields), or as money whatever the name.
    enum class SumsShow { ByColumn, AsMoney };
    // A value of the master's current row bound to a placeholder of the
    // pane's statement.
    struct MasterKey {
        QString masterField;
        QString placeholder;
    };

    QueryPane(Messages& messages, DbConnection& connection, const QString& select,
              const QList<GridColumn>& columns, QWidget* parent = nullptr);

    QueryModel* model() const { return m_model; }
    DbConnection& connection() const { return m_connection; }

    // The statement of the rows; the pane reads it at the next requery.
    void setSelect(const QString& select) { m_select = select; }
    // Values bound to placeholders of the select itself.
    void setSelectParams(const SqlParams& params) { m_selectParams = params; }
    // The order of the rows: an order-by list written by the window.
    void setOrderBy(const QString& orderBy) { m_orderBy = orderBy; }
    void setConditions(const QueryConditions& conditions) { m_conditions = conditions; }
    const QueryConditions& conditions() const { return m_conditions; }
    QueryConditions& conditions() { return m_conditions; }
    // Columns holding money besides those declared as money.
    void setCurrencyFields(const QStringList& fields);
    const QStringList& currencyFields() const { return m_currency; }
    // Reads every row at each read (short lists the window walks whole).
    void setReadWhole(bool on) { m_readWhole = on; }

    // The footer: a text under one column (by default "合计"), the row count
    // under another, the sums under others. Any of them shows the footer.
    void setFooterLabel(const QString& field, const QString& text = QStringLiteral("合计"));
    void setFooterCount(const QString& field);
    void setFooterSums(const QStringList& fields, SumsShow show = SumsShow::ByColumn);
    // While the navigator's filter holds, the footer covers the rows it lets
    // through (every row is read for it); on by default.
    void setFooterFollowsFilter(bool on) { m_footerFollowsFilter = on; }
    // A select the footer counts and sums over in place of the list's: the
    // same columns with the same values and placeholders, written so that
    // the engine need not read what a figure does not use (names looked up
    // only where a condition names them). Empty: the list's select.
    void setFooterSource(const QString& select) { m_footerSource = select; }
    // What the footer shows now.
    const QueryTotals& totals() const { return m_totals; }

    // Follows `master` (see above); its rows are read at once when the master
    // has a current row.
    void followMaster(ListPane* master, const QList<MasterKey>& keys);

    // Reads the rows and the footer and makes the first row current, with
    // the master's key values as last bound; throws DbError, leaving the list
    // as the failed read left it (close it).
    void read();
    // Reads the rows and the footer again as they are set (a detail: those
    // of the master's current row; none, closed, without one); errors are
    // shown and leave the list closed and the footer empty. False when it
    // could not be read.
    bool requery();
    // Computes the footer again: from the database, or over the filtered rows
    // while the filter dialog's filter holds. Errors are shown and empty the
    // footer.
    bool refreshFooter();
    // No rows (the titles stay), the footer's figures empty.
    void close();
    bool isReading() const { return m_reading; }

    // The statement of the rows with its bound values (conditions included,
    // no order).
    QString statement() const;
    SqlParams statementParams() const;
    // The statement the footer counts and sums over: the footer source (or
    // the list's select) under the same conditions.
    QString footerStatement() const;

signals:
    // The rows were read again, or the list was closed.
    void listRead();

private:
    void readFooter();
    void followMasterRow();
    QList<QueryTotals::Sum> sumDefinitions() const;
    QueryTotals filteredTotals() const;
    void showFooter();
    void clearFooter();
    bool hasFooter() const;

    DbConnection& m_connection;
    QueryModel* m_model;
    QString m_select;
    QString m_footerSource;
    SqlParams m_selectParams;
    SqlParams m_masterParams;
    QString m_orderBy;
    QueryConditions m_conditions;
    QStringList m_currency;
    QString m_countField;
    QStringList m_sumFields;
    SumsShow m_sumsShow = SumsShow::ByColumn;
    bool m_footerFollowsFilter = true;
    bool m_readWhole = false;
    bool m_reading = false;
    QueryTotals m_totals;
    QPointer<ListPane> m_master;
    QList<MasterKey> m_masterKeys;
};
