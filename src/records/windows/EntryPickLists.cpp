/*
 * Provides the pick lists and look-ups of the piece-work entry windows. WithPickButton puts a
 * button beside a code box that runs a pick callback. PickRow opens a query on the account
 * connection and lets the clerk take one row. PickEmployee builds on that with an editable
 * employee list whose delete command asks how to delete. PlanLineBox remembers the plan and
 * product last picked so that lookUp resolves that code without a query. LookUpProcess turns a
 * product's process into its name and price text.
 */
#include "EntryPickLists.h"

#include "DataGrid.h"
#include "EmployeeDeletion.h"
#include "Messages.h"
#include "PickDialog.h"
#include "QueryModel.h"
#include "ShowErrors.h"
#include "TChanPin.h"
#include "TDataModule1.h"
#include "TGx.h"
#include "TWorkPlan.h"
#include "TZg.h"
#include "TableModel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Deletes the employee with his records or marks him as left, as the clerk
// chooses when asked.
void deleteEmployee(WindowContext& context, TableModel& employees) {
    Messages& messages = context.services.messages;
    if (employees.currentRow() < 0)
        return;
    // Any answer other than the two handled choices leaves the list untouched.
    const EmployeeDeleteChoice choice = AskHowToDeleteEmployee(messages);
    if (choice == EmployeeDeleteChoice::DeleteWithRecords) {
        TZg employee(context.dm);
        // Del works on the row's serial number xh, not the displayed bh code.
        employee.fxh = qint32(employees.value(QStringLiteral("xh")).toInt());
        if (!runShowingErrors(messages, QStringLiteral("删除职工"), [&] { employee.Del(); })) {
            messages.show(QStringLiteral("删除失败!"));
            return;
        }
    } else if (choice == EmployeeDeleteChoice::MarkAsLeft) {
        if (!runShowingErrors(messages, [&] {
                employees.edit();
                employees.setValue(QStringLiteral("zt"), QStringLiteral("离职"));
                employees.post();
            })) {
            // A refused post leaves the row in edit mode; cancel drops the typed status so the row
            // shows what is stored.
            employees.cancel();
            return;
        }
    } else {
        return;
    }
    // The list is read again after either change, so it shows the employee as now stored.
    runShowingErrors(messages, [&] { employees.refresh(); });
}

} // namespace

QWidget* WithPickButton(QLineEdit* box, const std::function<void()>& pick) {
    // The holder is created under the box's parent. The layout then moves the box into it and
    // gives the box all spare width (stretch 1).
    auto* holder = new QWidget(box->parentWidget());
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(box, 1);
    auto* button = new QToolButton(holder);
    button->setObjectName(QStringLiteral("Pick") + box->objectName());
    button->setText(QStringLiteral("…"));
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    QObject::connect(button, &QToolButton::clicked, holder, pick);
    return holder;
}

std::optional<QVariantMap> PickRow(WindowContext& context, QWidget* parent, const QString& title,
                                   const QString& sql, const SqlParams& params,
                                   const QList<GridColumn>& columns) {
    Messages& messages = context.services.messages;
    QueryModel list(context.dm.ADOConnection1);
    if (!runShowingErrors(messages, [&] {
            list.open(sql, params);
            // Every row is read before the dialog shows.
            list.fetchAll();
        }))
        return std::nullopt;
    return PickRowOf(messages, &list, columns, title, parent);
}

std::optional<QString> PickEmployee(WindowContext& context, QWidget* parent) {
    return PickEditableRow(context, parent, QStringLiteral("选择职工"), QStringLiteral("zgqk"),
                           QStringLiteral("zt is null or zt<>'离职'"),
                           {{QStringLiteral("bh"), QStringLiteral("编号"), 10},
                            {QStringLiteral("xm"), QStringLiteral("姓名"), 8},
                            {QStringLiteral("cjdm"), QStringLiteral("车间代码"), 6},
                            {QStringLiteral("xb"), QStringLiteral("性别"), 4},
                            {QStringLiteral("sr"), QStringLiteral("出生日期"), 10},
                            {QStringLiteral("gzsj"), QStringLiteral("聘用时间"), 10}},
                           QStringLiteral("bh"),
                           [&context](TableModel& rows) { deleteEmployee(context, rows); });
}

std::optional<QString> PlanLineBox::pick(WindowContext& context, QWidget* parent, const QString& codeTitle) {
    const auto row = PickRow(context, parent, QStringLiteral("选择生产计划"),
                             QStringLiteral("select id,pmdm,amount from workplan where finished=0"), {},
                             {{QStringLiteral("id"), codeTitle, 12},
                              {QStringLiteral("pmdm"), QStringLiteral("生产产品代码"), 12},
                              {QStringLiteral("amount"), QStringLiteral("生产数量"), 10}});
    if (!row)
        return std::nullopt;
    // Remembered so that a later lookUp of the same code uses the line the clerk picked, even when
    // the plan has several unfinished lines.
    m_pickedPlan = row->value(QStringLiteral("id")).toString();
    m_pickedProduct = row->value(QStringLiteral("pmdm")).toString();
    return m_pickedPlan;
}

PlanLineBox::Line PlanLineBox::lookUp(TDataModule1& dm, const QString& code) const {
    QString product;
    // A typed code takes the product of the plan's unfinished line with the lowest xh. When there
    // is no such line the product stays empty and the lookup finds no line.
    if (code == m_pickedPlan) {
        product = m_pickedProduct;
    } else {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select pmdm from workplan where finished=0 and id=:id order by xh"), q,
                {{QStringLiteral(":id"), code}});
        if (!q.isEmpty()) {
            q.first();
            product = q.asString(0);
        }
    }
    TWorkPlan line(dm);
    line.fID = code;
    line.fPmdm = product;
    line.GetJhxx();
    Line found;
    // The amount is copied even for a missing line; the product fields then stay empty.
    found.amount = line.famount;
    if (line.fPmdm.isEmpty())
        return found;
    TChanPin chanPin(dm);
    chanPin.fDm = line.fPmdm;
    chanPin.GetCPxx();
    found.productCode = chanPin.fDm;
    found.productName = chanPin.fMc;
    found.unit = chanPin.fjldw;
    return found;
}

ProcessPrice LookUpProcess(TDataModule1& dm, const QString& productCode, const QString& processCode) {
    TGx process(dm);
    process.fpmdm = productCode;
    process.fgxdm = processCode;
    process.GetGxxx();
    // An unknown process has an empty name, and its price is given as 0 whatever fdj holds. The
    // 'g' format with 15 significant digits prints 2.5 as "2.5" and 3 as "3".
    return {process.fgxmc, QString::number(process.fgxmc.isEmpty() ? 0 : process.fdj, 'g', 15)};
}
