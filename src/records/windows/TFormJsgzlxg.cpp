/*
 * Builds the time-work correction window on the shared valid-records window. It lists the view
 * v_jsgzl and edits the table jsgzl. In Today mode the list is limited to rows whose lrrq the
 * connected dialect tests as today. Before a changed row is posted, the row's key, hours and work
 * date go with the connection to jsgzCorrectionProblem. The navigator gains export and delete
 * buttons, and open() then receives seven field pairs in All mode and an empty list in Today mode.
 */
#include "TFormJsgzlxg.h"

#include "DateText.h"
#include "JsgzRecord.h"
#include "ListPane.h"
#include "RecordNavigator.h"
#include "SqlDialect.h"
#include "TDataModule1.h"
#include "TableModel.h"

#include <QToolButton>

namespace {

// All mode gets an empty condition. Today mode gets an expression built by the connection's own
// SQL dialect, so the date test on lrrq is written in that database's syntax.
QString todayCondition(const SqlDialect& dialect, TFormJsgzlxg::Mode mode) {
    if (mode == TFormJsgzlxg::Mode::All)
        return {};
    return dialect.isToday(QStringLiteral("lrrq"));
}

} // namespace

// Each column entry gives the field, its caption, a width and, for some, a fourth flag set to
// true. The field 车间代码 is captioned 车间 here.
TFormJsgzlxg::TFormJsgzlxg(WindowContext& context, Mode mode, QWidget* parent)
    : ValidRecordsWindow(context, QStringLiteral("计时工作量修改"), QStringLiteral("v_jsgzl"),
                         QStringLiteral("jsgzl"), todayCondition(context.dm.ADOConnection1.dialect(), mode),
                         {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10, true},
                          {QStringLiteral("姓名"), QStringLiteral("姓名"), 8, true},
                          {QStringLiteral("车间代码"), QStringLiteral("车间"), 12},
                          {QStringLiteral("工作小时数"), QStringLiteral("工作小时数"), 8},
                          {QStringLiteral("小时工资"), QStringLiteral("小时工资"), 8},
                          {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6, true},
                          {QStringLiteral("备注"), QStringLiteral("备注"), 20},
                          {QStringLiteral("操作人"), QStringLiteral("操作人"), 8, true},
                          {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
                          {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18, true}},
                         parent) {
    setObjectName(QStringLiteral("TFormJsgzlxg"));
    // A corrected record keeps to the entry's rules for the hours.
    TableModel* rows = table();
    DbConnection& db = context.dm.ADOConnection1;
    // The check captures the model pointer and the connection by reference, so both must outlive
    // the model.
    rows->setPostCheck([rows, &db] {
        const QVariant date = rows->value(QStringLiteral("加工日期"));
        // The work date can come back either as a QDateTime or as text. Text is parsed with
        // DateText::toDateTime, so either form yields a date for the check.
        const QDateTime day = date.metaType() == QMetaType::fromType<QDateTime>()
                                  ? date.toDateTime()
                                  : DateText::toDateTime(date.toString());
        return jsgzCorrectionProblem(db, rows->currentKey().toLongLong(),
                                     rows->value(QStringLiteral("工作小时数")).toDouble(), day.date());
    });
    RecordNavigator* navigator = pane()->navigator();
    connect(navigator->addButton(QStringLiteral("输出到xls"), QStringLiteral("把表格输出到电子表格"),
                                 QStringLiteral("ExportButton")),
            &QToolButton::clicked, this, [this] { exportToExcel(pane()); });
    connect(navigator->addButton(QStringLiteral("删除"), QStringLiteral("删除当前的记录"),
                                 QStringLiteral("DeleteButton")),
            &QToolButton::clicked, this, &TFormJsgzlxg::deleteCurrent);
    resize(900, 480);
    // Only All mode passes field pairs to open(); Today mode passes none.
    if (mode == Mode::All)
        open({{QStringLiteral("职工编号"), QStringLiteral("职工编号")},
              {QStringLiteral("姓名"), QStringLiteral("姓名")},
              {QStringLiteral("车间代码"), QStringLiteral("车间代码")},
              {QStringLiteral("备注"), QStringLiteral("备注")},
              {QStringLiteral("操作人"), QStringLiteral("操作人")},
              {QStringLiteral("加工日期"), QStringLiteral("加工日期")},
              {QStringLiteral("录入日期"), QStringLiteral("录入日期")}});
    else
        open({});
}
