#include "ValidRecordsWindow.h"

#include "AppState.h"
#include "DataGrid.h"
#include "ListPane.h"
#include "Messages.h"
#include "RecordEdits.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"

#include <QTimer>
#include <utility>

ValidRecordsWindow::ValidRecordsWindow(WindowContext& context, const QString& title, const QString& view,
                                       const QString& table, const QString& extraWhere,
                                       const QList<GridColumn>& columns, QWidget* parent)
    : ListWindow(context.services, title, parent), m_context(context), m_recordTable(table),
      m_workshops(new ReferenceListModel(context, ReferenceList::Workshops, this)),
      m_table(new TableModel(context.dm.ADOConnection1, this)) {
    m_table->setTable(view, QStringLiteral("流水号"));
    QString where = QStringLiteral("有效标志 = 1 and 操作人 = :czr");
    if (!extraWhere.isEmpty())
        where += QStringLiteral(" and ") + extraWhere;
    m_table->setWhere(where, {{QStringLiteral(":czr"), context.state.operatorName}});
    m_table->setOrderBy(QStringLiteral("流水号"));
    m_table->setWriteCondition(QStringLiteral("有效标志 = 1"), kRecordPaidMessage);
    QList<GridColumn> shown = columns;
    for (GridColumn& column : shown)
        if (column.field == QStringLiteral("车间代码") && !column.readOnly)
            column.lookup = workshopLookup();
    m_pane = addPane(m_table, shown);
    m_pane->navigator()->setButtons(
        {RecordNavigator::First, RecordNavigator::PriorPage, RecordNavigator::Prior, RecordNavigator::Next,
         RecordNavigator::NextPage, RecordNavigator::Last, RecordNavigator::Edit, RecordNavigator::Post,
         RecordNavigator::Cancel, RecordNavigator::Refresh, RecordNavigator::SetBookmark,
         RecordNavigator::GotoBookmark, RecordNavigator::Filter, RecordNavigator::RecordView,
         RecordNavigator::Locate, RecordNavigator::Search});
}

GridLookup ValidRecordsWindow::workshopLookup() const {
    GridLookup lookup;
    lookup.model = m_workshops;
    lookup.codeField = QStringLiteral("dm");
    lookup.showField = QStringLiteral("mc");
    lookup.listFields = {{QStringLiteral("mc"), QStringLiteral("名称"), 16},
                         {QStringLiteral("dm"), QStringLiteral("代码"), 6}};
    return lookup;
}

bool ValidRecordsWindow::open(const QList<FilterField>& openingFilter) {
    if (!m_pane->open())
        return false;
    m_openingFilter = openingFilter;
    return true;
}

void ValidRecordsWindow::showEvent(QShowEvent* event) {
    ListWindow::showEvent(event);
    if (m_openingFilter.isEmpty())
        return;
    // Once the window stands in its place, so that the dialog is over it.
    const QList<FilterField> fields = std::exchange(m_openingFilter, {});
    QTimer::singleShot(0, this,
                       [this, fields] { FilterDialog::run(this, *m_pane->grid()->proxy(), fields); });
}

void ValidRecordsWindow::deleteCurrent() {
    Messages& messages = services().messages;
    if (!messages.ask(QStringLiteral("确定要删除吗?"), QStringLiteral("询问")))
        return;
    if (m_table->currentRow() < 0)
        return;
    const qint64 xh = m_table->currentKey().toLongLong();
    runShowingErrors(messages, [&] {
        if (m_table->isEditing())
            m_table->cancel();
        const QString refusal = deleteValidRecord(m_context.dm.ADOConnection1, m_recordTable, xh);
        if (!refusal.isEmpty())
            messages.show(refusal);
        m_table->refresh();
    });
}
