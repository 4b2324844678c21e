/*
 * Lists v_pmgx, one row per product process, in a read-only grid whose navigator only moves
 * between rows, plus an export button. The query runs once in the constructor, and errors opening
 * it are shown as messages.
 */
#include "TFormGxgjllb.h"

#include "DataGrid.h"
#include "GridExport.h"
#include "ListPane.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ShowErrors.h"
#include "TDataModule1.h"

#include <QToolButton>
#include <QVBoxLayout>

TFormGxgjllb::TFormGxgjllb(WindowContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_list(new QueryModel(context.dm.ADOConnection1, this)) {
    setObjectName(QStringLiteral("TFormGxgjllb"));
    setWindowTitle(QStringLiteral("产品工序工价一览表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // The pane starts with no columns; they are set on its grid right after.
    auto* pane = new ListPane(context.services.messages, m_list, {}, this);
    m_grid = pane->grid();
    m_grid->setObjectName(QStringLiteral("PriceGrid"));
    // The view's own column names serve both as field names and as captions.
    m_grid->setColumns({{QStringLiteral("品名代码"), QStringLiteral("品名代码"), 16, true},
                        {QStringLiteral("品名"), QStringLiteral("品名"), 16, true},
                        {QStringLiteral("计量单位"), QStringLiteral("计量单位"), 8, true},
                        {QStringLiteral("工序代码"), QStringLiteral("工序代码"), 16, true},
                        {QStringLiteral("工序名称"), QStringLiteral("工序名称"), 24, true},
                        {QStringLiteral("标准工价"), QStringLiteral("标准工价"), 10, true}});
    m_grid->setReadOnly(true);
    m_grid->setAlternatingColours(true);
    RecordNavigator* navigator = pane->navigator();
    navigator->setObjectName(QStringLiteral("PriceNavigator"));
    navigator->setButtons(RecordNavigator::browseButtons());
    QToolButton* exportButton = navigator->addButton(QStringLiteral("导出"), QStringLiteral("导出到电子表格"),
                                                     QStringLiteral("ExportButton"));
    connect(exportButton, &QToolButton::clicked, this, &TFormGxgjllb::exportToExcel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pane, 1);
    resize(860, 520);

    runShowingErrors(context.services.messages, [this] {
        // The price column is marked as currency before the statement runs.
        m_list->setCurrencyFields({QStringLiteral("标准工价")});
        m_list->open(QStringLiteral("select * from v_pmgx"));
    });
}

void TFormGxgjllb::exportToExcel() {
    // The export works from a snapshot of the grid rather than from the query, and it reports
    // through the shell and messages services.
    ExportGridExcel(m_grid->snapshot(), QStringLiteral("工序工价一览表"), QStringLiteral("工序工价一览表"),
                    m_context.services.shell, m_context.services.messages);
}
