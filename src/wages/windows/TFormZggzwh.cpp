/*
 * Shows the employees whose 状态 is 在职 one record at a time in read-only fields, and beside them the
 * fixed wage items of the current employee, linked by employee number. readItems loads the name
 * and rule of every wage item into m_items. showEmployee fills the fields and reads the employee's
 * seniority wage into m_seniority. The calculated column jsje combines each row's rule, its stored
 * amount and that seniority wage, and showTotal puts the employee's total in the footer. readItems
 * runs before the employee pane opens, so the names and computed amounts of the first employee's
 * items can find their rules.
 */
#include "TFormZggzwh.h"

#include "DataGrid.h"
#include "DateText.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FieldPane.h"
#include "FixedWages.h"
#include "ListPane.h"
#include "MasterDetailLink.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TZg.h"
#include "TableModel.h"
#include "WindowContext.h"

#include <QDateTime>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// kMonths is not a view column: showEmployee never reads it from the model and fills it with the
// months from the hiring date to now.
const QString kMonths = QStringLiteral("工龄月数");

// The record view's fields: view columns, and the months of service.
const QStringList kShown = {QStringLiteral("职工编号"),
                            QStringLiteral("姓名"),
                            QStringLiteral("性别"),
                            QStringLiteral("出生日期"),
                            QStringLiteral("身份证号"),
                            QStringLiteral("家庭住址"),
                            QStringLiteral("电话"),
                            QStringLiteral("手机"),
                            QStringLiteral("邮编"),
                            QStringLiteral("聘用时间"),
                            kMonths,
                            QStringLiteral("状态"),
                            QStringLiteral("备注"),
                            QStringLiteral("车间名称"),
                            QStringLiteral("社会保险号码"),
                            QStringLiteral("岗位工种"),
                            QStringLiteral("信用卡号"),
                            QStringLiteral("开户银行"),
                            QStringLiteral("民族"),
                            QStringLiteral("籍贯")};

} // namespace

TFormZggzwh::TFormZggzwh(WindowContext& context, QWidget* parent)
    : ListWindow(context.services, QStringLiteral("在职职工固定工资维护"), parent), m_context(context),
      m_employees(new TableModel(context.dm.ADOConnection1, this)),
      m_wages(new TableModel(context.dm.ADOConnection1, this)),
      m_itemList(new QueryModel(context.dm.ADOConnection1, this)) {
    setObjectName(QStringLiteral("TFormZggzwh"));

    m_employees->setTable(QStringLiteral("v_zgqk"), QStringLiteral("xh"));
    // The status is bound as a parameter, so only employees whose 状态 equals 在职 are listed.
    m_employees->setWhere(QStringLiteral("状态 = :zt"), {{QStringLiteral(":zt"), QStringLiteral("在职")}});
    m_employees->setOrderBy(QStringLiteral("职工编号"));
    m_employees->setDeferredFields({QStringLiteral("照片")});
    m_employees->setReadOnly(true);
    m_employeePane = addPane(m_employees, {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10, true},
                                           {QStringLiteral("姓名"), QStringLiteral("姓名"), 8, true}});
    m_employeePane->navigator()->setButtons(
        {RecordNavigator::First, RecordNavigator::PriorPage, RecordNavigator::Prior, RecordNavigator::Next,
         RecordNavigator::NextPage, RecordNavigator::Last, RecordNavigator::Refresh, RecordNavigator::Locate,
         RecordNavigator::Search});
    // One record at a time: the list itself stays out of sight.
    m_employeePane->grid()->hide();
    // Each field of kShown gets a read-only edit named after it, kept in m_fields under that name
    // so showEmployee and shownValue can find it.
    QList<PaneField> fields;
    for (const QString& field : kShown) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setObjectName(field);
        m_fields.insert(field, edit);
        fields.append({field, field, edit});
    }
    m_employeePane->layout()->addWidget(makeFieldPane(fields, QStringLiteral("EmployeeFields"), 2, this));
    m_employeePane->setHeading(QStringLiteral("职工基本信息"));

    // The lookup list of the item code column leaves out items J00, J01 and J02 and shows both
    // flags as 是/否; fetchAll reads it whole.
    m_itemList->open(QStringLiteral("select dm, mc, case when kk = 1 then '是' else '否' end as kk, "
                                    "case when autocal = 1 then '是' else '否' end as autocal from gzdmb "
                                    "where dm not in ('J00', 'J01', 'J02') order by dm"));
    m_itemList->fetchAll();
    GridColumn item(QStringLiteral("gzxmdm"), QStringLiteral("工资项目代码"), 10);
    item.lookup.model = m_itemList;
    item.lookup.codeField = QStringLiteral("dm");
    item.lookup.listFields = {{QStringLiteral("dm"), QStringLiteral("工资项目代码"), 8},
                              {QStringLiteral("mc"), QStringLiteral("工资项目名称"), 14},
                              {QStringLiteral("kk"), QStringLiteral("是否扣款项目"), 8},
                              {QStringLiteral("autocal"), QStringLiteral("是否由系统自动计算"), 10}};
    m_wages->setTable(QStringLiteral("gdgz"));
    m_wages->setOrderBy(QStringLiteral("gzxmdm"));
    // gzxmmc is the name of the row's item looked up in m_items; a code missing there gives the
    // empty name of a default ItemRule.
    m_wages->addCalculatedField(
        QStringLiteral("gzxmmc"), [this](const TableModel& model, int row) -> QVariant {
            return m_items.value(model.rowValue(row, QStringLiteral("gzxmdm")).toString()).name;
        });
    m_wages->addCalculatedField(QStringLiteral("jsje"), [this](const TableModel& model, int row) {
        return computedAmount(model, row);
    });
    m_wagePane =
        addPane(m_wages,
                {item,
                 {QStringLiteral("gzxmmc"), QStringLiteral("工资项目名称"), 14, true},
                 {QStringLiteral("je"), QStringLiteral("金额(元)"), 10},
                 {QStringLiteral("jsje"), QStringLiteral("自动计算工资项目，以如下金额(元)为准"), 24, true}});
    m_wagePane->setHeading(QStringLiteral("工资信息"));
    m_wagePane->grid()->setFooterVisible(true);
    m_wagePane->grid()->setFooterText(QStringLiteral("je"), QStringLiteral("合计："));

    auto* link = new MasterDetailLink(m_employees, QStringLiteral("职工编号"), m_wages,
                                      QStringLiteral("zgbh"), services().messages, this);
    // After each move to another employee, the record view, the seniority wage used by jsje and
    // the footer total are all refreshed.
    connect(link, &MasterDetailLink::followed, this, [this] {
        showEmployee();
        showTotal();
    });
    // The total is read from the database, so it is refreshed only once a change is saved or
    // deleted.
    connect(m_wages, &TableModel::afterPost, this, [this] { showTotal(); });
    connect(m_wages, &TableModel::afterDelete, this, [this] { showTotal(); });

    arrangePanes(PaneArrangement::sideBySide({{m_employeePane, 2}, {m_wagePane, 3}}));
    setStatusText(QStringLiteral("提示:左面是职工基本信息,可以采用顶部的工具栏进行浏览和查找."));
    addStatusPanel(QStringLiteral("右面是对应的固定工资信息,可以添加修改."));
    readItems();
    m_employeePane->open();
    resize(1100, 600);
}

// Reads every item of gzdmb, including the three codes left out of the lookup list, so a stored
// row with any code still gets a name and a rule; the map is cleared first, so a failed read keeps
// only the rows read before the error.
void TFormZggzwh::readItems() {
    m_items.clear();
    runShowingErrors(services().messages, [this] {
        DbQuery q(m_context.dm.ADOConnection1);
        OpenSql(QStringLiteral("select dm, mc, kk, autocal, jsffdm from gzdmb"), q);
        for (q.first(); !q.eof(); q.next())
            m_items.insert(q.asString(0), {q.asString(1), q.asBool(QStringLiteral("kk")),
                                           q.asBool(QStringLiteral("autocal")), q.asString(4)});
    });
}

// A field outside kShown has no edit and gives an empty string.
QString TFormZggzwh::shownValue(const QString& field) const {
    const QLineEdit* edit = m_fields.value(field);
    return edit ? edit->text() : QString();
}

void TFormZggzwh::showEmployee() {
    const bool any = m_employees->currentRow() >= 0;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        // With no current employee every field is emptied.
        const QVariant v = any && it.key() != kMonths ? m_employees->value(it.key()) : QVariant();
        // Dates are shown as days.
        const QDateTime moment = DateText::toDateTime(v.toString());
        it.value()->setText(moment.isValid() && moment.time() == QTime(0, 0)
                                ? moment.date().toString(Qt::ISODate)
                                : v.toString());
    }
    // Reset before the early return, so the seniority wage of the previous employee is never used
    // for another.
    m_seniority.reset();
    if (!any)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime hired = DateText::toDateTime(m_employees->value(QStringLiteral("聘用时间")).toString());
    // The months stay empty when the hiring date does not parse.
    m_fields.value(kMonths)->setText(hired.isValid() ? QString::number(WorkAgeMonths(hired, now))
                                                     : QString());
    // Only DbError is caught; the seniority wage then stays empty for this employee.
    try {
        m_seniority = FixedWages::GetWorkAgeSalary(
            m_context.dm.ADOConnection1, m_employees->value(QStringLiteral("职工编号")).toString(), now);
    } catch (const DbError&) {
        m_seniority.reset(); // shown as the stored amounts; the monthly sheet names the fault
    }
}

// A row with no item code yet (a new row) shows nothing. Otherwise the rule of the code, the
// stored je and m_seniority go to FixedWages::ComputedAmount, and the result is returned as a
// double for the grid. A code missing from m_items uses the default rule: not a deduction, not
// computed, no method.
QVariant TFormZggzwh::computedAmount(const TableModel& model, int row) const {
    const QString code = model.rowValue(row, QStringLiteral("gzxmdm")).toString();
    if (code.isEmpty())
        return QVariant();
    const ItemRule rule = m_items.value(code);
    // je is read through its text, so a value that is not a number counts as 0.
    const Money amount = Money::fromDouble(model.rowValue(row, QStringLiteral("je")).toString().toDouble());
    return FixedWages::ComputedAmount({code, amount, rule.deduction, rule.computed, rule.method}, m_seniority)
        .toDouble();
}

// The total comes from FixedWages::CalSalary for the employee at the current moment, not from
// summing the grid's column; with no current employee, or when the read fails, the footer cell is
// left empty.
void TFormZggzwh::showTotal() {
    DataGrid* grid = m_wagePane->grid();
    if (m_employees->currentRow() < 0) {
        grid->setFooterText(QStringLiteral("jsje"), QString());
        return;
    }
    Money total;
    const bool read = runShowingErrors(services().messages, [&] {
        total = FixedWages::CalSalary(m_context.dm.ADOConnection1,
                                      m_employees->value(QStringLiteral("职工编号")).toString(),
                                      QDateTime::currentDateTime());
    });
    grid->setFooterText(QStringLiteral("jsje"), read ? total.toString(2) : QString());
}
