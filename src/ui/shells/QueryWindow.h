#pragma once

#include "FilterDialog.h"
#include "ListWindow.h"
#include "QueryConditions.h"
#include "QueryTotals.h"

#include <functional>
#include <optional>

class DataGrid;
class DbConnection;
class QAbstractButton;
class QueryPane;
class QueryModel;
class RecordNavigator;
struct WindowContext;

// A read-only list over a statement the window writes (a view or a select),
// narrowed by conditions that reach SQL as bound values, for the query
// windows. The rows are read lazily a page at a time; the footer's row count
// and sums come from one statement over every row that meets the same
// conditions, so they cover the whole result before it is read.
//
// The conditions come from a panel the window supplies, whose query button
// reads them and queries again, or are fixed by the window; the kit's filter
// dialog may also be shown at opening, over the rows read. While that filter
// holds, the footer covers the rows it lets through (every row is read for
// it).
class QueryWindow : public ListWindow {
    Q_OBJECT
public:
    // Reads the conditions from a panel; nothing when the input was refused
    // (the reader has said why), which leaves the list as it was.
    using ConditionsReader = std::function<std::optional<QueryConditions>()>;

    QueryWindow(UiServices& services, DbConnection& connection, const QString& title, const QString& select,
                const QList<GridColumn>& columns, QWidget* parent = nullptr);
    // Over the current account database.
    QueryWindow(WindowContext& context, const QString& title, const QString& select,
                const QList<GridColumn>& columns, QWidget* parent = nullptr);

    QueryPane* pane() const { return m_pane; }
    DataGrid* grid() const;
    RecordNavigator* navigator() const;
    QueryModel* model() const;

    // Values bound to placeholders of the select itself.
    void setSelectParams(const SqlParams& params);
    // The order of the rows: an order-by list written by the window.
    void setOrderBy(const QString& orderBy);
    void setConditions(const QueryConditions& conditions);
    const QueryConditions& conditions() const;
    // Columns holding money besides those declared as money.
    void setCurrencyFields(const QStringList& fields);

    // The footer: a text under one column (by default "合计"), the row count
    // under another, the sums under others. Any of them shows the footer.
    void setFooterLabel(const QString& field, const QString& text = QStringLiteral("合计"));
    void setFooterCount(const QString& field);
    void setFooterSums(const QStringList& fields);
    void setFooterSource(const QString& select);
    // What the footer shows now.
    const QueryTotals& totals() const;

    // Puts `panel` above the list; `queryButton` reads the conditions through
    // `read` and queries again.
    void setConditionsPanel(QWidget* panel, QAbstractButton* queryButton, ConditionsReader read);
    // The filter dialog shown once the rows are first read.
    void setOpeningFilter(const QList<FilterField>& fields, const QString& title = {});
    // The filter dialog shown before the rows are first read, for lists too
    // long to read whole: what is typed narrows the statement in SQL with
    // bound values (FilterConditionsToSql, with `textFields` its text-only
    // columns); a condition beyond that filters the rows read instead.
    void setOpeningSqlFilter(const QList<FilterField>& fields, const QString& title = {},
                             const QStringList& textFields = {});

    // Reads the rows and the footer, then shows the opening filter. Errors
    // are shown and leave the list empty. False when it could not be read.
    bool open();
    // Reads the rows and the footer again with the conditions as they are
    // set; errors are shown and leave the list and footer empty, the window
    // usable for another try.
    bool requery();
    // Computes the footer again: from the database, or over the filtered
    // rows while the filter dialog's filter holds.
    bool refreshFooter();
    // The statement of the rows with its bound values (conditions included,
    // no order).
    QString statement() const;
    SqlParams statementParams() const;

    // Navigator buttons: the list to "<title>.xlsx", the list in a print preview.
    QToolButton* addExportButton(const QString& caption, const QString& hint);
    QToolButton* addPrintButton(const QString& caption, const QString& hint);

private:
    QueryPane* m_pane;
    QList<FilterField> m_openingFilter;
    QString m_openingFilterTitle;
    bool m_hasOpeningFilter = false;
    bool m_openingFilterInSql = false;
    QStringList m_openingFilterTextFields;
};
