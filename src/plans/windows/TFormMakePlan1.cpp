/*
 * Plan-entry window: a header (department, date, number, memo) above an in-memory MemTable of
 * product lines, edited through a ListPane grid with a product look-up. Nothing touches the
 * database until save. save validates the header and every row, resolves the department name to a
 * code and lets NewPlan check the whole plan. Only then does it write the plan, after which the
 * number and lines are emptied.
 */
#include "TFormMakePlan1.h"

#include "DataGrid.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Helpers.h"
#include "ListPane.h"
#include "MemTable.h"
#include "Messages.h"
#include "NewPlan.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"
#include "ShowErrors.h"
#include "TDataModule1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The initialiser order matters: m_linePane wraps m_lines and m_grid is taken from m_linePane, so
// both must stay declared after what they use in the header.
TFormMakePlan1::TFormMakePlan1(WindowContext& context, QWidget* parent)
    : EntryForm(context.services, QStringLiteral("制订生产计划"), parent), m_context(context),
      m_department(new QComboBox(this)), m_date(new QDateEdit(QDate::currentDate(), this)),
      m_number(new QLineEdit(this)), m_memo(new QPlainTextEdit(this)),
      m_save(new QPushButton(QStringLiteral("保存&S"), this)),
      m_lines(CreateMemTable(
          {{QStringLiteral("产品编码"), QStringLiteral("产品编码"), NumberKind::None, 20, true},
           {QStringLiteral("计划数量"), QStringLiteral("计划数量"), NumberKind::Decimal, 0, true},
           {QStringLiteral("备注"), QStringLiteral("备注"), NumberKind::None, 100, false}},
          this)),
      m_products(new ReferenceListModel(context, ReferenceList::Products, this)),
      m_linePane(new ListPane(context.services.messages, m_lines, {})), m_grid(m_linePane->grid()) {
    setObjectName(QStringLiteral("TFormMakePlan1"));
    m_department->setObjectName(QStringLiteral("ComboDep"));
    m_date->setObjectName(QStringLiteral("DateRq"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_number->setObjectName(QStringLiteral("EditId"));
    m_memo->setObjectName(QStringLiteral("MemoBz"));
    m_save->setObjectName(QStringLiteral("Save"));

    // When this block fails, the number or the department list can stay empty; save refuses an
    // empty number and a department that names no workshop.
    runShowingErrors(context.services.messages, [this] {
        // Today's date, or the first free number after it when a plan made
        // today has it.
        m_number->setText(NewPlan::freeNumber(m_context.dm.ADOConnection1, TodayYmd()));
        for (const ReferenceRow& workshop :
             ReferenceLists(m_context.dm.ADOConnection1).rows(ReferenceList::Workshops))
            m_department->addItem(workshop.name);
    });

    auto* header = new QFormLayout;
    header->addRow(QStringLiteral("部门"), m_department);
    header->addRow(QStringLiteral("日期"), m_date);
    header->addRow(QStringLiteral("单号"), m_number);
    header->addRow(QStringLiteral("备注"), m_memo);
    // The memo is kept to four text lines so it does not push the line grid down.
    m_memo->setMaximumHeight(m_memo->fontMetrics().height() * 4);
    auto* top = new QHBoxLayout;
    top->addLayout(header, 1);
    top->addWidget(m_save, 0, Qt::AlignBottom);
    contentLayout()->addLayout(top);

    GridColumn product{QStringLiteral("产品编码"), QStringLiteral("产品编码"), 20};
    // The product cell picks from the product reference list and stores its dm code.
    product.lookup.model = m_products;
    product.lookup.codeField = QStringLiteral("dm");
    product.lookup.listFields = {{QStringLiteral("dm"), QStringLiteral("代码"), 12},
                                 {QStringLiteral("mc"), QStringLiteral("名称"), 16},
                                 {QStringLiteral("jldw"), QStringLiteral("计量单位"), 8},
                                 {QStringLiteral("bz"), QStringLiteral("备注"), 16}};
    m_grid->setObjectName(QStringLiteral("LineGrid"));
    m_grid->setColumns({product,
                        {QStringLiteral("计划数量"), QStringLiteral("计划数量"), 19},
                        {QStringLiteral("备注"), QStringLiteral("备注"), 30}});
    RecordNavigator* navigator = m_linePane->navigator();
    navigator->setObjectName(QStringLiteral("LineNavigator"));
    navigator->setButtons(
        {RecordNavigator::First, RecordNavigator::Prior, RecordNavigator::Next, RecordNavigator::Last});
    connect(navigator->addButton(QStringLiteral("增加"), QStringLiteral("增加一行计划明细"),
                                 QStringLiteral("AddLine")),
            &QToolButton::clicked, this, &TFormMakePlan1::addLine);
    connect(navigator->addButton(QStringLiteral("删除"), QStringLiteral("删除当前的计划明细"),
                                 QStringLiteral("DeleteLine")),
            &QToolButton::clicked, this, [this] {
                // The row is taken in m_lines' numbering, which removeRow expects. With no current
                // row nothing is removed.
                const int row = m_grid->currentSourceRow();
                if (row >= 0)
                    m_lines->removeRow(row);
            });
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    pageLayout->addWidget(m_linePane, 1);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(page, QStringLiteral("计划明细"));
    contentLayout()->addWidget(tabs, 1);

    connect(m_save, &QPushButton::clicked, this, &TFormMakePlan1::save);
    resize(720, 480);
}

void TFormMakePlan1::addLine() {
    // Committing first makes a half-typed cell land in its own row before the new row becomes
    // current.
    m_grid->commitEditor();
    const int row = m_lines->appendRow({QVariant(), QVariant(), QVariant()});
    m_grid->setCurrentRow(row);
    m_grid->moveToFirstEditableColumn();
    m_grid->view()->setFocus();
}

void TFormMakePlan1::save() {
    Messages& messages = services().messages;
    bool refused = false;
    // A missing number is remembered rather than returned on at once, so an empty line list is
    // reported too before either stops the save.
    if (m_number->text().trimmed().isEmpty()) {
        messages.show(QStringLiteral("请录入计划单号!"));
        m_number->setFocus();
        refused = true;
    }
    m_grid->commitEditor();
    if (m_lines->rowCount() == 0) {
        messages.show(QStringLiteral("请录入生产计划明细!"));
        return;
    }
    if (refused)
        return;
    NewPlan plan;
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        // Rows are checked in order, and the first problem stops the save with the cursor on that
        // row. The message numbers rows from 1, so the third row reads 第3行.
        const QString problem = m_lines->checkRow(row);
        if (!problem.isEmpty()) {
            messages.show(QStringLiteral("第%1行计划明细：%2").arg(row + 1).arg(problem));
            m_grid->setCurrentRow(row);
            m_grid->view()->setFocus();
            return;
        }
        // The product code is trimmed before it is stored; the memo is kept as typed.
        plan.lines.append({m_lines->value(row, QStringLiteral("产品编码")).toString().trimmed(),
                           m_lines->value(row, QStringLiteral("计划数量")).toDouble(),
                           m_lines->value(row, QStringLiteral("备注")).toString()});
    }
    plan.id = m_number->text().trimmed();
    plan.date = DateToYmd(m_date->date());
    plan.memo = m_memo->toPlainText();
    try {
        DbConnection& db = m_context.dm.ADOConnection1;
        // The department combo holds workshop names. An empty code means the shown name matched no
        // workshop.
        plan.departmentId = NewPlan::departmentCode(db, m_department->currentText());
        if (plan.departmentId.isEmpty()) {
            messages.show(QStringLiteral("部门“%1”不是任何车间的名称，请选择一个车间作为部门!")
                              .arg(m_department->currentText()));
            m_department->setFocus();
            return;
        }
        const QString problem = plan.check(db);
        if (!problem.isEmpty()) {
            messages.show(problem);
            return;
        }
    } catch (const DbError& e) {
        messages.show(e.text());
        return;
    }
    // Errors from the lookups and checks above are shown as they come, while a failure of the
    // write itself gets the prefix about number uniqueness.
    try {
        plan.save(m_context.dm.ADOConnection1);
    } catch (const DbError& e) {
        messages.show(QStringLiteral("保存失败，请检查单号的唯一性!错误信息是：") + e.text());
        return;
    }
    messages.show(QStringLiteral("保存成功!"));
    // The number is emptied, not refilled with NewPlan::freeNumber, so the next plan needs a
    // number typed before it can be saved.
    m_number->clear();
    m_lines->removeRows(0, m_lines->rowCount());
}
