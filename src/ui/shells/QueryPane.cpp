#include "QueryPane.h"

#include "DataGrid.h"
#include "LazyRows.h"
#include "ModelRoles.h"
#include "MoneyColumns.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "RowFilterProxy.h"
#include "ShowErrors.h"
#include "WaitCursor.h"

#include <QAction>

namespace {

// The model is made before the pane, which shows it from the start: closed,
// with the defined columns as its fields.
QueryModel* closedModel(DbConnection& connection, const QList<GridColumn>& columns) {
    auto* model = new QueryModel(connection);
    QStringList fields;
    for (const GridColumn& column : columns)
        fields << column.field;
    model->setClosedFields(fields);
    return model;
}

} // namespace

QueryPane::QueryPane(Messages& messages, DbConnection& connection, const QString& select,
                     const QList<GridColumn>& columns, QWidget* parent)
    : ListPane(messages, closedModel(connection, columns), columns, parent), m_connection(connection),
      m_model(queryModel()), m_select(select) {
    m_model->setParent(this);
    grid()->setReadOnly(true);
    // The navigator's filter narrows the rows shown, and the footer with them.
    if (QAction* filter = navigator()->action(RecordNavigator::Filter))
        connect(filter, &QAction::triggered, this, [this] {
            if (m_footerFollowsFilter)
                refreshFooter();
        });
}

void QueryPane::setCurrencyFields(const QStringList& fields) {
    m_currency = fields;
    m_model->setCurrencyFields(fields);
}

void QueryPane::setFooterLabel(const QString& field, const QString& text) {
    grid()->setFooterVisible(true);
    grid()->setFooterText(field, text);
}

void QueryPane::setFooterCount(const QString& field) {
    m_countField = field;
    grid()->setFooterVisible(true);
}

void QueryPane::setFooterSums(const QStringList& fields, SumsShow show) {
    m_sumFields = fields;
    m_sumsShow = show;
    grid()->setFooterVisible(true);
}

bool QueryPane::hasFooter() const {
    return !m_countField.isEmpty() || !m_sumFields.isEmpty();
}

void QueryPane::followMaster(ListPane* master, const QList<MasterKey>& keys) {
    m_master = master;
    m_masterKeys = keys;
    auto* masterQuery = qobject_cast<QueryPane*>(master);
    // While a master query reads, its current row passes through several
    // states; the pane follows once the read is over.
    connect(master->grid(), &DataGrid::currentRowChanged, this, [this, masterQuery] {
        if (!masterQuery || !masterQuery->isReading())
            followMasterRow();
    });
    if (masterQuery)
        connect(masterQuery, &QueryPane::listRead, this, &QueryPane::followMasterRow);
    if (master->grid()->currentRow() >= 0)
        followMasterRow();
}

void QueryPane::followMasterRow() {
    requery();
}

QString QueryPane::statement() const {
    // A select of the window's own is run as written (it may hold its own
    // order); conditions and an order of the pane's go around it.
    if (m_conditions.isEmpty() && m_orderBy.isEmpty())
        return m_select;
    return QStringLiteral("select * from (") + m_select + QLatin1Char(')') + m_conditions.whereClause();
}

QString QueryPane::footerStatement() const {
    if (m_footerSource.isEmpty())
        return statement();
    return QStringLiteral("select * from (") + m_footerSource + QLatin1Char(')') + m_conditions.whereClause();
}

SqlParams QueryPane::statementParams() const {
    return m_selectParams + m_masterParams + m_conditions.params();
}

void QueryPane::read() {
    WaitCursor wait;
    m_reading = true;
    try {
        const QString ordered =
            m_orderBy.isEmpty() ? statement() : statement() + QStringLiteral(" order by ") + m_orderBy;
        m_model->open(ordered, statementParams());
        if (m_readWhole)
            m_model->fetchAll();
        readFooter();
    } catch (...) {
        m_reading = false;
        throw;
    }
    grid()->setCurrentRow(0);
    m_reading = false;
    emit listRead();
}

bool QueryPane::requery() {
    if (m_master) {
        // A detail reads the rows of the master's current row, and has none
        // without one.
        DataGrid* master = m_master->grid();
        if (master->currentRow() < 0) {
            close();
            return true;
        }
        m_masterParams.clear();
        for (const MasterKey& key : m_masterKeys)
            m_masterParams.append({key.placeholder, master->currentValue(key.masterField)});
    }
    // A list that could not be read in full shows nothing rather than a part
    // that could pass for the answer.
    if (runShowingErrors(messages(), [this] { read(); }))
        return true;
    close();
    return false;
}

void QueryPane::close() {
    m_model->close();
    m_totals = QueryTotals();
    clearFooter();
    emit listRead();
}

void QueryPane::readFooter() {
    if (!hasFooter())
        return;
    if (m_footerFollowsFilter && grid()->proxy()->isFiltered()) {
        m_totals = filteredTotals();
    } else {
        m_totals = QueryTotals::read(m_connection, footerStatement(), statementParams(), sumDefinitions());
    }
    showFooter();
}

bool QueryPane::refreshFooter() {
    if (runShowingErrors(messages(), [this] { readFooter(); }))
        return true;
    m_totals = QueryTotals();
    clearFooter();
    return false;
}

QList<QueryTotals::Sum> QueryPane::sumDefinitions() const {
    QList<QueryTotals::Sum> sums;
    for (const QString& field : m_sumFields) {
        QueryTotals::Sum sum;
        sum.field = field;
        sum.money = m_sumsShow == SumsShow::AsMoney || MoneyColumns::isMoneyName(field) ||
                    m_currency.contains(field, Qt::CaseInsensitive);
        sums << sum;
    }
    return sums;
}

QueryTotals QueryPane::filteredTotals() const {
    // The filter judges the rows read so far; the footer must cover them all.
    WaitCursor wait;
    fetchAllRows(*m_model);
    const RowFilterProxy* proxy = grid()->proxy();
    QueryTotals totals;
    totals.rows = proxy->rowCount();
    totals.sums = sumDefinitions();
    for (QueryTotals::Sum& sum : totals.sums) {
        const int column = m_model->fieldIndex(sum.field);
        if (column < 0)
            continue;
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const int source = proxy->mapToSource(proxy->index(row, 0)).row();
            const QVariant value = m_model->index(source, column).data(ModelRoles::RawValue);
            sum.total += Money::fromDouble(value.toDouble());
        }
    }
    return totals;
}

void QueryPane::showFooter() {
    if (!m_countField.isEmpty())
        grid()->setFooterText(m_countField, QString::number(m_totals.rows));
    for (const QueryTotals::Sum& sum : m_totals.sums)
        grid()->setFooterText(sum.field, sum.text());
}

void QueryPane::clearFooter() {
    if (!m_countField.isEmpty())
        grid()->setFooterText(m_countField, QString());
    for (const QString& field : m_sumFields)
        grid()->setFooterText(field, QString());
}
