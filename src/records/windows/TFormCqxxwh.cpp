/*
 * Maintains the attendance exceptions in table cqb. A switch shows either the rows with pc null,
 * editable, or those with pc set, read-only. The constructor gives the grid an employee drop-down
 * and an in-memory list of kinds, then takes ownership of both lists. A calculated name column
 * reads m_names, which readNames fills from the employee query before the first open. Each stored
 * row passes the AttendanceRecord check. switchView posts any pending edit first and reopens the
 * table with the other filter only if that post succeeds.
 */
#include "TFormCqxxwh.h"

#include "AttendanceRecord.h"
#include "DataGrid.h"
#include "ListPane.h"
#include "MemTable.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"
#include "UiServices.h"
#include "WindowContext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kCurrent = QStringLiteral("当前考勤情况");
const QString kHistory = QStringLiteral("历史考勤情况");

// The employee column shows a drop-down over the employee model, with bh as the code and the
// listed columns as the list; the kind column does the same over the kinds list.
QList<GridColumn> columns(QAbstractItemModel* employees, QAbstractItemModel* kinds) {
    GridColumn number(QStringLiteral("zgbh"), QStringLiteral("职工编号"), 10);
    number.lookup.model = employees;
    number.lookup.codeField = QStringLiteral("bh");
    number.lookup.listFields = {{QStringLiteral("bh"), QStringLiteral("职工编号"), 10},
                                {QStringLiteral("xm"), QStringLiteral("姓名"), 8},
                                {QStringLiteral("xb"), QStringLiteral("性别"), 4},
                                {QStringLiteral("cjdm"), QStringLiteral("车间代码"), 6},
                                {QStringLiteral("zt"), QStringLiteral("状态"), 6},
                                {QStringLiteral("sfzh"), QStringLiteral("身份证号"), 18},
                                {QStringLiteral("gzsj"), QStringLiteral("聘用时间"), 12},
                                {QStringLiteral("yddh"), QStringLiteral("手机"), 12}};
    GridColumn date(QStringLiteral("rq"), QStringLiteral("日期"), 18);
    date.date = true;
    GridColumn kind(QStringLiteral("lx"), QStringLiteral("缺勤类型"), 10);
    kind.lookup.model = kinds;
    kind.lookup.codeField = QStringLiteral("lx");
    kind.lookup.listFields = {{QStringLiteral("lx"), QStringLiteral("缺勤类型"), 10}};
    return {number,
            {QStringLiteral("xm"), QStringLiteral("姓名"), 8, true},
            date,
            kind,
            {QStringLiteral("ts"), QStringLiteral("天(次)数"), 8},
            {QStringLiteral("pc"), QStringLiteral("工资年月"), 8, true}};
}

// A one-column in-memory table, "lx", with one row for each kind that AttendanceRecord::kinds()
// gives.
QAbstractItemModel* kindList(QObject* parent) {
    auto* list = new MemTable({{QStringLiteral("lx"), QStringLiteral("缺勤类型")}}, parent);
    for (const QString& kind : AttendanceRecord::kinds())
        list->appendRow({kind});
    return list;
}

} // namespace

// Both lists are created without a parent because the window does not exist yet while the base is
// built; the body reparents them, finding them by position in columns(): 0 is the employee number
// and 3 is the kind.
TFormCqxxwh::TFormCqxxwh(WindowContext& context, QWidget* parent)
    : TableWindow(context, QStringLiteral("出勤信息维护"), QStringLiteral("cqb"),
                  columns(new QueryModel(context.dm.ADOConnection1), kindList(nullptr)), parent),
      m_context(context), m_switch(new QComboBox(this)),
      m_employees(qobject_cast<QueryModel*>(grid()->columns().at(0).lookup.model)) {
    setObjectName(QStringLiteral("TFormCqxxwh"));
    // The lists of the drop-downs belong to the window.
    m_employees->setParent(this);
    grid()->columns().at(3).lookup.model->setParent(this);

    TableModel* records = table();
    // The name comes from m_names by the row's zgbh; a number missing from the hash gives an empty
    // string.
    records->addCalculatedField(QStringLiteral("xm"), [this](const TableModel& model, int row) -> QVariant {
        return m_names.value(model.rowValue(row, QStringLiteral("zgbh")).toString());
    });
    records->setOrderBy(QStringLiteral("rq, xh"));
    // New rows start at midnight today.
    records->setDefaultValue(QStringLiteral("rq"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    records->setWriteCondition(AttendanceRecord::kCurrentCondition, AttendanceRecord::kHistoryRefusal);
    // At post time the check reads the edited row's employee, date, kind and count and passes them
    // with the connection to AttendanceRecord::refusal.
    records->setPostCheck([this] {
        TableModel* t = table();
        return AttendanceRecord::refusal(m_context.dm.ADOConnection1, t->value(QStringLiteral("zgbh")),
                                         t->value(QStringLiteral("rq")), t->value(QStringLiteral("lx")),
                                         t->value(QStringLiteral("ts")));
    });

    m_switch->setObjectName(QStringLiteral("ViewSwitch"));
    m_switch->addItems({kCurrent, kHistory});
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("显示:"), this));
    top->addWidget(m_switch);
    top->addStretch(1);
    addAbovePanes(top);
    // Any change of the switch goes through switchView.
    connect(m_switch, &QComboBox::currentIndexChanged, this, [this] { switchView(); });

    setStatusText(QStringLiteral("说明：只需要录入请假、旷工、迟到、早退情况，正常出勤无需录入,"
                                 "系统利用这些数据计算考勤工资的扣发金额。其中，日期决定在哪个月份扣款。"));
    // Names are read before the first open, so the calculated column is filled from the first rows
    // on.
    readNames();
    // The starting filter matches the switch's first item, kCurrent.
    records->setWhere(QStringLiteral("pc is null"));
    open();
    resize(760, 480);
}

bool TFormCqxxwh::showsHistory() const {
    return m_switch->currentText() == kHistory;
}

// Rebuilds the number-to-name hash from scratch from the raw values of columns 0 (bh) and 1 (xm).
void TFormCqxxwh::readNames() {
    runShowingErrors(services().messages, [this] {
        // The number first: the drop-down finds a typed number in its first column.
        m_employees->open(QStringLiteral("select bh, xm, xb, cjdm, zt, sfzh, gzsj, yddh, gddh, jtzz, bz "
                                         "from zgqk order by bh"));
        m_employees->fetchAll();
        m_names.clear();
        for (int row = 0; row < m_employees->rowCount(); ++row)
            m_names.insert(m_employees->index(row, 0).data(ModelRoles::RawValue).toString(),
                           m_employees->index(row, 1).data(ModelRoles::RawValue).toString());
    });
}

void TFormCqxxwh::switchView() {
    TableModel* records = table();
    // A change being typed is stored (or refused) before the rows go.
    if (records->isEditing() && !runShowingErrors(services().messages, [records] { records->post(); })) {
        // The combo already shows the new choice, so the opposite of showsHistory() is the old
        // one; for example, a refused post while going to history sets kCurrent back. The blocker
        // keeps this from calling switchView again.
        const QSignalBlocker block(m_switch);
        m_switch->setCurrentText(showsHistory() ? kCurrent : kHistory);
        return;
    }
    const bool history = showsHistory();
    // The table is closed before its filter changes; both the model and the grid turn read-only
    // for history.
    records->close();
    records->setWhere(history ? QStringLiteral("pc is not null") : QStringLiteral("pc is null"));
    records->setReadOnly(history);
    grid()->setReadOnly(history);
    open();
}
