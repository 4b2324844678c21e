/*
 * Shows a read-only query result through one QueryPane built in the constructor, to which the
 * grid, model, conditions, ordering, footer and statement calls all forward. The window adds what
 * sits around the pane: a conditions panel whose button hands new conditions to the pane and
 * queries again, and an opening filter that open() shows once. The opening-filter settings take
 * effect only when made before open(), which does the first read; requery() and refreshFooter()
 * later redo the whole read or only the footer.
 */
#include "QueryWindow.h"

#include "DataGrid.h"
#include "DbConnection.h"
#include "FilterSql.h"
#include "QueryModel.h"
#include "QueryPane.h"
#include "RecordNavigator.h"
#include "RowFilterProxy.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WaitCursor.h"
#include "WindowContext.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>

// m_pane is set in the initializer list, right after the ListWindow base exists, so every
// forwarding call already has its pane.
QueryWindow::QueryWindow(UiServices& services, DbConnection& connection, const QString& title,
                         const QString& select, const QList<GridColumn>& columns, QWidget* parent)
    : ListWindow(services, title, parent), m_pane(addQueryPane(connection, select, columns)) {}

QueryWindow::QueryWindow(WindowContext& context, const QString& title, const QString& select,
                         const QList<GridColumn>& columns, QWidget* parent)
    : QueryWindow(context.services, context.dm.ADOConnection1, title, select, columns, parent) {}

DataGrid* QueryWindow::grid() const {
    return m_pane->grid();
}

RecordNavigator* QueryWindow::navigator() const {
    return m_pane->navigator();
}

QueryModel* QueryWindow::model() const {
    return m_pane->model();
}

void QueryWindow::setSelectParams(const SqlParams& params) {
    m_pane->setSelectParams(params);
}

void QueryWindow::setOrderBy(const QString& orderBy) {
    m_pane->setOrderBy(orderBy);
}

void QueryWindow::setConditions(const QueryConditions& conditions) {
    m_pane->setConditions(conditions);
}

const QueryConditions& QueryWindow::conditions() const {
    return m_pane->conditions();
}

void QueryWindow::setCurrencyFields(const QStringList& fields) {
    m_pane->setCurrencyFields(fields);
}

void QueryWindow::setFooterLabel(const QString& field, const QString& text) {
    m_pane->setFooterLabel(field, text);
}

void QueryWindow::setFooterCount(const QString& field) {
    m_pane->setFooterCount(field);
}

void QueryWindow::setFooterSums(const QStringList& fields) {
    m_pane->setFooterSums(fields);
}

void QueryWindow::setFooterSource(const QString& select) {
    m_pane->setFooterSource(select);
}

const QueryTotals& QueryWindow::totals() const {
    return m_pane->totals();
}

void QueryWindow::setConditionsPanel(QWidget* panel, QAbstractButton* queryButton, ConditionsReader read) {
    panel->setParent(this);
    // Index 0 puts the panel above the pane; the static_cast requires the window's layout to be a
    // QBoxLayout.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, panel);
    connect(queryButton, &QAbstractButton::clicked, this, [this, read = std::move(read)] {
        const std::optional<QueryConditions> conditions = read();
        // A refused input leaves the conditions and rows as they were; only a value actually read
        // replaces the conditions before the requery.
        if (!conditions)
            return;
        m_pane->setConditions(*conditions);
        requery();
    });
}

void QueryWindow::setOpeningFilter(const QList<FilterField>& fields, const QString& title) {
    m_openingFilter = fields;
    m_openingFilterTitle = title;
    m_hasOpeningFilter = true;
}

QString QueryWindow::statement() const {
    return m_pane->statement();
}

SqlParams QueryWindow::statementParams() const {
    return m_pane->statementParams();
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
        // Cancelling the dialog reads every row with no opening filter at all.
        if (!FilterDialog::run(this, proxy, m_openingFilter, m_openingFilterTitle))
            return requery();
        const QList<FieldCondition> typed = FilterDialog::appliedConditions(proxy);
        // FilterConditionsToSql gives nothing when it cannot convert the typed conditions, and the
        // filter is then applied to the rows read instead.
        if (const auto sql =
                FilterConditionsToSql(m_pane->connection().dialect(), typed, m_openingFilterTextFields)) {
            // The dialog's filter is cleared so the rows are not narrowed twice, once in SQL and
            // again in the proxy.
            FilterDialog::clear(proxy);
            // Every bound value goes with the first fragment and the rest get none, so each value
            // is added once: with two fragments, the first carries all the parameters and the
            // second an empty set.
            for (qsizetype i = 0; i < sql->fragments().size(); ++i)
                m_pane->conditions().add(sql->fragments().at(i), i == 0 ? sql->params() : SqlParams());
            return requery();
        }
        // Fallback: read the rows unfiltered, apply the typed conditions to the proxy, then
        // compute the footer over the rows they let through.
        FilterDialog::clear(proxy);
        if (!requery())
            return false;
        FilterDialog::apply(proxy, typed);
        return refreshFooter();
    }
    if (!requery())
        return false;
    // Here the dialog runs over rows already read; a cancelled dialog still counts as opened, so
    // the result is true.
    if (m_hasOpeningFilter &&
        FilterDialog::run(this, *grid()->proxy(), m_openingFilter, m_openingFilterTitle))
        return refreshFooter();
    return true;
}

bool QueryWindow::requery() {
    return m_pane->requery();
}

bool QueryWindow::refreshFooter() {
    return m_pane->refreshFooter();
}

QToolButton* QueryWindow::addExportButton(const QString& caption, const QString& hint) {
    return ListWindow::addExportButton(m_pane, caption, hint);
}

QToolButton* QueryWindow::addPrintButton(const QString& caption, const QString& hint) {
    return ListWindow::addPrintButton(m_pane, caption, hint);
}
