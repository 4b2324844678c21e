/*
 * A read-only list window over a SELECT that is wrapped as a subquery, followed by the current
 * conditions' where clause and an optional order by. requery runs the statement through the
 * QueryModel and then refreshFooter. refreshFooter fills the count and sum footer cells either
 * from a totals query over the same statement or, while the grid's proxy filters, by adding up the
 * filtered rows in memory. open runs the optional opening filter, pushing it into the SQL when
 * setOpeningSqlFilter asked for that and the conditions translate, or applying it to the loaded
 * rows otherwise. A conditions panel replaces m_conditions and requeries when its button is
 * clicked.
 */
#include "QueryWindow.h"

#include "DataGrid.h"
#include "DbConnection.h"
#include "FilterSql.h"
#include "LazyRows.h"
#include "ListPane.h"
#include "ModelRoles.h"
#include "MoneyColumns.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "RowFilterProxy.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WaitCursor.h"
#include "WindowContext.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>

QueryWindow::QueryWindow(UiServices& services, DbConnection& connection, const QString& title,
                         const QString& select, const QList<GridColumn>& columns, QWidget* parent)
    : ListWindow(services, title, parent), m_connection(connection), m_select(select),
      m_model(new QueryModel(connection, this)) {
    m_pane = addPane(m_model, columns);
    m_pane->grid()->setReadOnly(true);
    // The navigator's filter narrows the rows shown, and the footer with them.
    if (QAction* filter = m_pane->navigator()->action(RecordNavigator::Filter))
        connect(filter, &QAction::triggered, this, [this] { refreshFooter(); });
}

QueryWindow::QueryWindow(WindowContext& context, const QString& title, const QString& select,
                         const QList<GridColumn>& columns, QWidget* parent)
    : QueryWindow(context.services, context.dm.ADOConnection1, title, select, columns, parent) {}

DataGrid* QueryWindow::grid() const {
    return m_pane->grid();
}

RecordNavigator* QueryWindow::navigator() const {
    return m_pane->navigator();
}

void QueryWindow::setCurrencyFields(const QStringList& fields) {
    m_currency = fields;
    m_model->setCurrencyFields(fields);
}

void QueryWindow::setFooterLabel(const QString& field, const QString& text) {
    m_labelField = field;
    m_labelText = text;
    // The label text is written at once because it does not depend on the rows. Count and sum
    // cells are filled by showFooter.
    grid()->setFooterVisible(true);
    grid()->setFooterText(field, text);
}

void QueryWindow::setFooterCount(const QString& field) {
    m_countField = field;
    grid()->setFooterVisible(true);
}

void QueryWindow::setFooterSums(const QStringList& fields) {
    m_sumFields = fields;
    grid()->setFooterVisible(true);
}

bool QueryWindow::hasFooter() const {
    // A footer with only a label needs no totals, so refreshFooter returns at once when this is
    // false.
    return !m_countField.isEmpty() || !m_sumFields.isEmpty();
}

void QueryWindow::setConditionsPanel(QWidget* panel, QAbstractButton* queryButton, ConditionsReader read) {
    panel->setParent(this);
    // This relies on the window's layout being a QBoxLayout. Index 0 puts the panel above the
    // list.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, panel);
    connect(queryButton, &QAbstractButton::clicked, this, [this, read = std::move(read)] {
        const std::optional<QueryConditions> conditions = read();
        // A reader that returns no conditions leaves the current conditions and the list as they
        // are.
        if (!conditions)
            return;
        m_conditions = *conditions;
        requery();
    });
}

void QueryWindow::setOpeningFilter(const QList<FilterField>& fields, const QString& title) {
    m_openingFilter = fields;
    m_openingFilterTitle = title;
    m_hasOpeningFilter = true;
}

QString QueryWindow::statement() const {
    // Wrapping the select lets the conditions name any of its output columns, aliases included,
    // without parsing the select.
    return QStringLiteral("select * from (") + m_select + QLatin1Char(')') + m_conditions.whereClause();
}

SqlParams QueryWindow::statementParams() const {
    // The select's own parameters come first, followed by those of the conditions.
    return m_selectParams + m_conditions.params();
}

void QueryWindow::setOpeningSqlFilter(const QList<FilterField>& fields, const QString& title,
                                      const QStringList& textFields) {
    setOpeningFilter(fields, title);
    m_openingFilterInSql = true;
    m_openingFilterTextFields = textFields;
}

bool QueryWindow::open() {
    if (m_openingFilterInSql) {
        RowFilterProxy& proxy = *grid()->proxy();
        // Cancelling the opening filter still opens the list, unfiltered.
        if (!FilterDialog::run(this, proxy, m_openingFilter, m_openingFilterTitle))
            return requery();
        const QList<FieldCondition> typed = FilterDialog::appliedConditions(proxy);
        if (const auto sql =
                FilterConditionsToSql(m_connection.dialect(), typed, m_openingFilterTextFields)) {
            FilterDialog::clear(proxy);
            // Every parameter goes with the first fragment because sql->params() holds them all,
            // and the later fragments add none.
            for (qsizetype i = 0; i < sql->fragments().size(); ++i)
                m_conditions.add(sql->fragments().at(i), i == 0 ? sql->params() : SqlParams());
            return requery();
        }
        // These conditions could not be turned into SQL. The proxy is cleared so that requery
        // loads and totals the full list; the conditions then go back on the proxy to judge the
        // loaded rows, and the footer is recomputed for them.
        FilterDialog::clear(proxy);
        if (!requery())
            return false;
        FilterDialog::apply(proxy, typed);
        return refreshFooter();
    }
    if (!requery())
        return false;
    // The plain opening filter works on rows already loaded, so it runs after requery. Cancelling
    // it keeps the full list and its footer.
    if (m_hasOpeningFilter &&
        FilterDialog::run(this, *grid()->proxy(), m_openingFilter, m_openingFilterTitle))
        return refreshFooter();
    return true;
}

bool QueryWindow::requery() {
    WaitCursor wait;
    const QString ordered =
        m_orderBy.isEmpty() ? statement() : statement() + QStringLiteral(" order by ") + m_orderBy;
    const bool read =
        runShowingErrors(services().messages, [&] { m_model->open(ordered, statementParams()); });
    // A list that could not be read in full shows nothing rather than a part
    // that could pass for the answer.
    if (!read || !refreshFooter()) {
        m_model->close();
        m_totals = QueryTotals();
        clearFooter();
        return false;
    }
    grid()->setCurrentRow(0);
    return true;
}

bool QueryWindow::refreshFooter() {
    if (!hasFooter())
        return true;
    // The database cannot see the proxy's predicate, so filtered totals are computed from the rows
    // in memory.
    if (grid()->proxy()->isFiltered()) {
        WaitCursor wait;
        m_totals = filteredTotals();
        showFooter();
        return true;
    }
    QueryTotals totals;
    if (!runShowingErrors(services().messages, [&] {
            totals = QueryTotals::read(m_connection, statement(), statementParams(), sumDefinitions());
        })) {
        m_totals = QueryTotals();
        clearFooter();
        return false;
    }
    m_totals = totals;
    showFooter();
    return true;
}

QList<QueryTotals::Sum> QueryWindow::sumDefinitions() const {
    QList<QueryTotals::Sum> sums;
    for (const QString& field : m_sumFields) {
        QueryTotals::Sum sum;
        sum.field = field;
        // A sum is money when its name is one of the money names or the field is in this window's
        // currency list.
        sum.money = MoneyColumns::isMoneyName(field) || m_currency.contains(field, Qt::CaseInsensitive);
        sums << sum;
    }
    return sums;
}

QueryTotals QueryWindow::filteredTotals() const {
    // The filter judges the rows read so far; the footer must cover them all.
    fetchAllRows(*m_model);
    const RowFilterProxy* proxy = grid()->proxy();
    QueryTotals totals;
    // After every row has been fetched, the proxy's row count is the count of all matching rows.
    totals.rows = proxy->rowCount();
    totals.sums = sumDefinitions();
    for (QueryTotals::Sum& sum : totals.sums) {
        const int column = m_model->fieldIndex(sum.field);
        // A sum field that is not in the result keeps its initial total.
        if (column < 0)
            continue;
        for (int row = 0; row < proxy->rowCount(); ++row) {
            // The proxy hides rows, so each visible row is mapped back to its model row before its
            // raw, unformatted value is read.
            const int source = proxy->mapToSource(proxy->index(row, 0)).row();
            const QVariant value = m_model->index(source, column).data(ModelRoles::RawValue);
            // A NULL cell converts to 0 and adds nothing.
            sum.total += Money::fromDouble(value.toDouble());
        }
    }
    return totals;
}

void QueryWindow::showFooter() {
    if (!m_countField.isEmpty())
        grid()->setFooterText(m_countField, QString::number(m_totals.rows));
    for (const QueryTotals::Sum& sum : m_totals.sums)
        grid()->setFooterText(sum.field, sum.text());
}

void QueryWindow::clearFooter() {
    // Only count and sum cells are emptied; a footer label stays.
    if (!m_countField.isEmpty())
        grid()->setFooterText(m_countField, QString());
    for (const QString& field : m_sumFields)
        grid()->setFooterText(field, QString());
}

QToolButton* QueryWindow::addExportButton(const QString& caption, const QString& hint) {
    // Export and print buttons act on this window's single pane.
    return ListWindow::addExportButton(m_pane, caption, hint);
}

QToolButton* QueryWindow::addPrintButton(const QString& caption, const QString& hint) {
    return ListWindow::addPrintButton(m_pane, caption, hint);
}
