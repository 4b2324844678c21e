/*
 * Builds the budget window on the second connection, with a result list of employee number, name
 * and workshop code, and runs the budget over the employees chosen in the selection panel. run
 * first warns that the result is an estimate at the window's precision, then calls ClsGzb on the
 * budget, then runs the budget under a progress dialog that can stop it. Only a finished run hides
 * the panel and lists the rows through the SQL and parameters the budget hands back. printOptions
 * gives the printed list its heading, range, unit and rounding note.
 */
#include "TFormGzffys.h"

#include "EmployeeSelectionPanel.h"
#include "Messages.h"
#include "ProgressDialog.h"
#include "QueryModel.h"
#include "ShowErrors.h"
#include "TDataModule1.h"

namespace {

const QString kBudgeting = QStringLiteral("工资发放预算");

const WageRunWindow::ResultLayout kBudgetLayout{
    {{QStringLiteral("bh"), QStringLiteral("编号"), 8, true},
     {QStringLiteral("xm"), QStringLiteral("姓名"), 8, true},
     {QStringLiteral("cjdm"), QStringLiteral("车间代码"), 6, true}},
    {},
    QStringLiteral("bh"),
    QStringLiteral("xm")};

} // namespace

TFormGzffys::TFormGzffys(WindowContext& context, QWidget* parent)
    : WageRunWindow(context, context.dm.ADOConnection2,
                    QStringLiteral("工资发放预算(本模块只能用于预算计件、计时、扣款加班的发放金额,"
                                   "不能用于实际发放，不含月份固定工资)"),
                    QStringLiteral("预算&D"), kBudgetLayout, parent),
      m_budget(context.dm) {
    setObjectName(QStringLiteral("TFormGzffys"));
    panel()->setHeadings(QStringLiteral("待选择的职工"), QStringLiteral("已选择的职工"));
    addResultMenuEntry(QStringLiteral("隐藏/显示选择画面"), [this] { toggleSelection(); });
    prepareSelection(false);
    setPickersFromUnpaidWork();
}

void TFormGzffys::run() {
    Messages& messages = services().messages;
    messages.show(QStringLiteral("注意：本计算结果精确到") + precisionText() +
                  QStringLiteral("，用于测算发放金额，而不能用于实际发放!"));
    // No value ends the run without a further message here; an empty list is refused with one.
    const std::optional<QList<SelectionEntry>> chosen = chosenEmployees();
    if (!chosen)
        return;
    if (chosen->isEmpty()) {
        messages.show(QStringLiteral("没有选择职工，无法计算"));
        return;
    }
    // The list reads the rows about to be replaced; it shows them again after
    // a successful run only.
    showNoResult();
    // A failure inside ClsGzb is shown by runShowingErrors under the 工资发放预算 caption and followed
    // by a second message, and the budget itself is never run.
    if (!runShowingErrors(messages, kBudgeting, [this] { m_budget.ClsGzb(); })) {
        messages.show(QStringLiteral("计算失败!(ClsGzb error)"));
        return;
    }
    bool done = false;
    bool stopped = false;
    {
        ProgressDialog progress(messages, QStringLiteral("工资发放预算进度"), int(chosen->size()),
                                QStringLiteral("要停止预算吗？"), this);
        progress.advance(0);
        // The callback returns what progress.advance gives back, which lets the dialog stop the
        // budget between employees; the second count is ignored.
        done = m_budget.run(*chosen, range(), precision(),
                            [&progress](int count, int) { return progress.advance(count); });
        stopped = progress.stopped();
    }
    // A run that did not finish shows the budget's recorded failure, if it has one, then tells a
    // stop by the user apart from an error.
    if (!done) {
        if (m_budget.failure())
            showFailure(messages, kBudgeting, *m_budget.failure());
        messages.show(stopped ? QStringLiteral("预算已停止，没有计算结果。")
                              : QStringLiteral("计算过程发生错误!"));
        return;
    }
    panel()->hide();
    showResult(m_budget.resultSql(), m_budget.resultParams());
}

GridPrintOptions TFormGzffys::printOptions() const {
    GridPrintOptions options;
    options.heading = QStringLiteral("工资预算表");
    options.headingFont.setPointSize(16);
    options.headerLeft = rangeHeaderText();
    options.headerRight = QStringLiteral("单位:元");
    options.footerLeft = QStringLiteral("注：金额四舍五入到元。");
    options.footerRight = preparedByText();
    return options;
}
