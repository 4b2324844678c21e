/*
 * Dialog that shows one plan line's piece work as a sheet. A combo lists every plan line with its
 * product. Choosing one fills the name and planned quantity and sets jhbm and pmdm; query then
 * loads a WorkAmountTable for that pair and writes it to the sheet. When the dialog is opened
 * through useLine, showEvent selects the matching line and queries once. print and export work on
 * whatever the sheet holds.
 */
#include "TFormOrderFormWorkAmount.h"

#include "DbError.h"
#include "DbQuery.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "Shell.h"
#include "ShowErrors.h"
#include "SimpleSheet.h"
#include "TChanPin.h"
#include "TDataModule1.h"
#include "TWorkPlan.h"
#include "WaitCursor.h"
#include "WorkAmountTable.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Item-data roles on the combo rows, holding the plan number and the product code of each line.
constexpr int kPlanRole = Qt::UserRole;
constexpr int kProductRole = Qt::UserRole + 1;
} // namespace

TFormOrderFormWorkAmount::TFormOrderFormWorkAmount(WindowContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_choice(new QComboBox(this)), m_name(new QLineEdit(this)),
      m_amount(new QLineEdit(this)), m_query(new QPushButton(QStringLiteral("2.查询&Q"), this)),
      m_print(new QPushButton(QStringLiteral("打印&P"), this)),
      m_export(new QPushButton(QStringLiteral("导出到电子表&E"), this)), m_sheet(new SimpleSheet(this)),
      m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("TFormOrderFormWorkAmount"));
    // The dialog deletes itself when closed, so it does not linger under its parent after each
    // opening.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("计件工作量一览表(只统计未做发放的计件工资)"));
    m_choice->setObjectName(QStringLiteral("PlanLine"));
    m_name->setObjectName(QStringLiteral("EditCpmc"));
    m_amount->setObjectName(QStringLiteral("EditAmount"));
    m_name->setReadOnly(true);
    m_amount->setReadOnly(true);
    m_query->setObjectName(QStringLiteral("Query"));
    m_print->setObjectName(QStringLiteral("Print"));
    m_export->setObjectName(QStringLiteral("Export"));
    m_sheet->setObjectName(QStringLiteral("Sheet"));
    m_status->setObjectName(QStringLiteral("StatusText"));

    runShowingErrors(context.services.messages, [this] {
        DbQuery q(m_context.dm.ADOConnection1);
        // The inner join leaves out lines whose product has no pinming row.
        OpenSql(QStringLiteral("select id,pmdm,mc,amount from workplan a,pinming b where a.pmdm=b.dm "), q);
        for (q.first(); !q.eof(); q.next()) {
            m_choice->addItem(
                QStringLiteral("%1    %2 %3    %4")
                    .arg(q.asString(0), q.asString(1), q.asString(2), QString::number(q.asDouble(3))));
            m_choice->setItemData(m_choice->count() - 1, q.asString(0), kPlanRole);
            m_choice->setItemData(m_choice->count() - 1, q.asString(1), kProductRole);
        }
    });
    // No line is selected until the user picks one or showEvent chooses the requested line.
    m_choice->setCurrentIndex(-1);
    m_choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_choice->setMinimumContentsLength(24);
    m_choice->setToolTip(QStringLiteral("生产计划代码、品名代码、品名、计划生产数量"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("1.选择生产计划号码:"), this), 0, 0);
    top->addWidget(m_choice, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("产品名称"), this), 0, 2);
    top->addWidget(m_name, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("计划生产数量"), this), 0, 4);
    top->addWidget(m_amount, 0, 5);
    top->addWidget(m_query, 0, 6);
    top->addWidget(m_print, 0, 7);
    top->addWidget(m_export, 0, 8);
    top->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_sheet, 1);
    layout->addWidget(m_status);

    // activated fires for user choices only, which is why showEvent calls chooseLine itself.
    connect(m_choice, &QComboBox::activated, this, &TFormOrderFormWorkAmount::chooseLine);
    connect(m_query, &QPushButton::clicked, this, &TFormOrderFormWorkAmount::query);
    connect(m_print, &QPushButton::clicked, this, &TFormOrderFormWorkAmount::print);
    connect(m_export, &QPushButton::clicked, this, &TFormOrderFormWorkAmount::exportToExcel);
    // The window is maximised at once; the resize gives the size used when it is restored.
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1000, 600);
}

QString TFormOrderFormWorkAmount::statusText() const {
    return m_status->text();
}

void TFormOrderFormWorkAmount::useLine(const QString& planId, const QString& product) {
    beUsed = true;
    jhbm = planId;
    pmdm = product;
}

void TFormOrderFormWorkAmount::chooseLine(int row) {
    if (row < 0 || row >= m_choice->count())
        return;
    // Setting the index matters when this is called from showEvent, where the combo has not been
    // touched.
    m_choice->setCurrentIndex(row);
    TWorkPlan line(m_context.dm);
    line.fID = m_choice->itemData(row, kPlanRole).toString();
    line.fPmdm = m_choice->itemData(row, kProductRole).toString();
    line.GetJhxx();
    jhbm = line.fID;
    // pmdm comes from the item, not from line.fPmdm, because GetJhxx clears fPmdm when the
    // workplan rows for the pair are not exactly one.
    pmdm = m_choice->itemData(row, kProductRole).toString();
    m_amount->setText(QString::number(line.famount));
    TChanPin product(m_context.dm);
    product.fDm = pmdm;
    product.GetCPxx();
    // The name is kept for the sheet header, which query writes later.
    m_productName = product.fMc;
    m_name->setText(product.fMc);
}

void TFormOrderFormWorkAmount::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!beUsed)
        return;
    // The flag is reset before querying so later shows, such as after minimising, do not query
    // again.
    beUsed = false;
    // If no combo row matches, the query still runs for jhbm and pmdm as given, with an empty
    // product name.
    for (int row = 0; row < m_choice->count(); ++row)
        if (m_choice->itemData(row, kPlanRole).toString() == jhbm &&
            m_choice->itemData(row, kProductRole).toString() == pmdm) {
            chooseLine(row);
            break;
        }
    query();
}

void TFormOrderFormWorkAmount::query() {
    // Only both being empty stops the query. With one of them set, load runs with the other empty.
    if (jhbm.isEmpty() && pmdm.isEmpty())
        return;
    WaitCursor wait;
    m_sheet->clearRange(1, 1, 10000, 256);
    WorkAmountTable table;
    try {
        table.load(m_context.dm.ADOConnection1, jhbm, pmdm);
    } catch (const DbError& e) {
        // The cursor is restored before the message so it is not a wait cursor while the message
        // is read. The sheet has already been cleared by then.
        wait.restore();
        m_context.services.messages.show(failureText(QStringLiteral("统计工作量"), e));
        return;
    }
    // Layout: row 1 holds the plan and product, rows 2 and 3 hold process names and prices from
    // column 3, and employees start in row 4. Example: the second process of the third employee
    // lands in row 6, column 4.
    m_sheet->setText(1, 1, QStringLiteral("生产计划:"));
    m_sheet->setText(1, 2, jhbm);
    m_sheet->setText(1, 3, QStringLiteral("品名:"));
    m_sheet->setText(1, 4, m_productName);
    m_sheet->setText(1, 5, pmdm);
    m_sheet->setText(2, 2, QStringLiteral("工序"));
    m_sheet->setText(3, 2, QStringLiteral("单价(元)"));
    for (int i = 0; i < table.processes().size(); ++i) {
        m_sheet->setText(2, 3 + i, table.processes()[i].gxmc);
        m_sheet->setNumber(3, 3 + i, table.processes()[i].dj.toDouble());
    }
    int row = 4;
    for (const WorkAmountTable::Row& r : table.rows()) {
        m_sheet->setText(row, 1, r.bh);
        m_sheet->setText(row, 2, r.xm);
        // Zero quantities are left blank, so an employee with work only in other plans shows a row
        // with names alone.
        for (int i = 0; i < r.quantities.size(); ++i)
            if (r.quantities[i] > 0)
                m_sheet->setNumber(row, 3 + i, r.quantities[i]);
        ++row;
    }
    m_status->setText(QStringLiteral("处理完毕"));
}

void TFormOrderFormWorkAmount::print() {
    m_sheet->printPreview(windowTitle(), &m_context.services.fileDialogs, &m_context.services.messages);
}

void TFormOrderFormWorkAmount::exportToExcel() {
    const QString path = m_context.services.fileDialogs.saveFile(
        this, QStringLiteral("存放到何处?"),
        QDir::current().filePath(jhbm + QStringLiteral("计件一览表.xlsx")),
        QStringLiteral("电子表格 (*.xlsx)"));
    // Nothing happens when no path comes back.
    if (path.isEmpty())
        return;
    QString error;
    if (!m_sheet->saveXlsx(path, &error)) {
        m_context.services.messages.show(QStringLiteral("无法保存文件“%1”：%2").arg(path, error));
        return;
    }
    // A failed open is reported, but the saved file stays.
    if (!m_context.services.shell.openFile(path))
        m_context.services.messages.show(QStringLiteral("文件已保存到“%1”，但没有程序能打开它。").arg(path));
}
