/*
 * Pays the chosen employees' piece-class wages for one wage month as a single batch, then shows
 * that batch. The constructor sets up the selection panel and, when prepareSelection succeeds,
 * sets the pickers from the unpaid work. run checks the choice, asks twice, and hands the settings
 * and employees to PaymentRun under a progress dialog. On success it swaps the panel for the
 * batch's rows and locks the run controls. m_batch holds the month's text until a run returns the
 * batch number that printOptions puts in the heading.
 */
#include "TFormGzff.h"

#include "AppState.h"
#include "EmployeeSelectionPanel.h"
#include "Messages.h"
#include "PaymentRun.h"
#include "ProgressDialog.h"
#include "Shell.h"
#include "TDataModule1.h"

#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextStream>

namespace {

const WageRunWindow::ResultLayout kBatchLayout{
    {{QStringLiteral("编号"), QStringLiteral("编号"), 8, true},
     {QStringLiteral("姓名"), QStringLiteral("姓名"), 8, true},
     {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 6, true}},
    {{QStringLiteral("领取人"), QStringLiteral("领取人"), 10, true},
     {QStringLiteral("批次"), QStringLiteral("批次"), 10, true}},
    QStringLiteral("编号"),
    QStringLiteral("姓名")};

} // namespace

TFormGzff::TFormGzff(WindowContext& context, const WageMonth& month, QWidget* parent)
    : WageRunWindow(
          context, context.dm.ADOConnection1,
          month.yearText() + QStringLiteral("年") + month.monthText() +
              QStringLiteral(
                  "月工资发放(只有经过本模块计算后，才可以在“月工资发放”中包含这个年月的计件类工资。)"),
          QStringLiteral("发放&P"), kBatchLayout, parent),
      m_month(month), m_batch(month.text()) {
    setObjectName(QStringLiteral("TFormGzff"));
    panel()->setHeadings(QStringLiteral("待选择的职工"), QStringLiteral("已选择的参与本次工资发放的职工"));
    addResultMenuEntry(QStringLiteral("输出到excel"), [this] { exportResult(); });
    addResultMenuEntry(QStringLiteral("打印"), [this] { printResult(); });
    setStatusText(QStringLiteral("提示:首先选择参与计算的工作量,然后选择参与发放的职工,然后点发放按钮."));
    // The pickers are set from unpaid work only when the selection could be prepared.
    if (prepareSelection(true))
        setPickersFromUnpaidWork();
}

void TFormGzff::run() {
    Messages& messages = services().messages;
    messages.show(QStringLiteral("注意：本计算结果精确到") + precisionText() +
                  QStringLiteral("，参与本次计算的工作量数据将被置失效,以后不再参与工资发放计算!"));
    const std::optional<QList<SelectionEntry>> chosen = chosenEmployees();
    // When chosenEmployees gives no value, the run stops here without a further message; an empty
    // list is reported and focus moves to the select-all button.
    if (!chosen)
        return;
    if (chosen->isEmpty()) {
        messages.show(QStringLiteral("没有选择职工，无法计算,请选择参与发放的职工!"));
        panel()->button(EmployeeSelectionPanel::SelectAll)->setFocus();
        return;
    }
    // Both questions must be answered yes; refusing either one stops the run before anything is
    // paid.
    if (!messages.ask(QStringLiteral("您确认其他用户已经退出吗?"),
                      QStringLiteral("进行本项操作时要确保其他用户没有正在进行操作")))
        return;
    if (!messages.ask(QStringLiteral("您确认要发放吗?"),
                      QStringLiteral("工作量记录一经发放即被删除，这个过程是不可逆的(建议发放前做数据备份,"
                                     "以备一旦发放错误用来恢复)")))
        return;

    PaymentRun::Settings settings;
    settings.batch = m_batch;
    settings.month = m_month.text();
    settings.range = range();
    settings.mode = precision();
    settings.operatorName = context().state.operatorName;
    PaymentRun::Outcome outcome;
    {
        // The dialog lives only in this block, so it is closed before the outcome messages below;
        // its range is the number of chosen employees.
        ProgressDialog progress(messages, QStringLiteral("计算进度(如停止,请按回车.)"), int(chosen->size()),
                                QStringLiteral("要停止发放吗？已计算的职工也不会发放。"), this);
        progress.advance(0);
        // The callback hands back what progress.advance returns, which is how a stop in the dialog
        // reaches PaymentRun; the stage text changes on the step before the last.
        outcome = PaymentRun(context().dm, settings).run(*chosen, [&progress](int done, int total) {
            // The last step, marking the paid records, is the longest on large books.
            if (done == total - 1)
                progress.setStage(QStringLiteral("正在标记已发放的工作量，请稍候…"));
            return progress.advance(done, total);
        });
    }
    // Cancelled and Failed return before lockRunControls, so the window can run again; a failure
    // that brings no message of its own gets the generic one.
    switch (outcome.kind) {
    case PaymentRun::Outcome::Cancelled:
        messages.show(QStringLiteral("发放已停止，本次没有发放任何职工的工资。"));
        return;
    case PaymentRun::Outcome::Failed:
        messages.show(outcome.message.isEmpty() ? QStringLiteral("发放失败，本次没有发放任何职工的工资。")
                                                : outcome.message);
        return;
    case PaymentRun::Outcome::Paid:
        break;
    }
    // The run's batch number replaces the month text, so the heading of printOptions names the
    // batch actually paid.
    m_batch = outcome.batch;
    panel()->hide();
    showResult(QStringLiteral("select * from v_sfgzb where 批次 = :pc"),
               {{QStringLiteral(":pc"), outcome.batch}});
    // Controls are locked after a payment, so one window pays one batch.
    lockRunControls();
    // A paid run can still carry error lines; they are listed after the result is shown.
    if (!outcome.errors.isEmpty())
        showErrorList(outcome.errors);
}

void TFormGzff::showErrorList(const QStringList& lines) {
    Messages& messages = services().messages;
    messages.show(QStringLiteral("在工资发放中出现了") + QString::number(lines.size()) +
                  QStringLiteral("条错误！"));
    // A file of its own in the temporary folder: no other window's or user's
    // list is overwritten, and the program folder stays clean.
    QTemporaryFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                            .filePath(QStringLiteral("工资发放错误-XXXXXX.txt")));
    // The file must outlive the QTemporaryFile object, which is destroyed at the end of this
    // function, so the shell can open it; the XXXXXX in the name is replaced with characters that
    // make it unique.
    file.setAutoRemove(false);
    if (!file.open()) {
        // When no file can be made, the lines go into the message instead.
        messages.show(QStringLiteral("无法写出错误清单：") + file.errorString() + QLatin1Char('\n') +
                      lines.join(QLatin1Char('\n')));
        return;
    }
    QTextStream out(&file);
    for (const QString& line : lines)
        out << line << "\r\n";
    out.flush();
    file.close();
    // The name is stored only once the file is written, so after a failed write errorListFile
    // still names the previous list, or nothing.
    m_errorFile = file.fileName();
    if (!services().shell.openFile(m_errorFile))
        messages.show(QStringLiteral("无法打开错误清单“%1”。").arg(QDir::toNativeSeparators(m_errorFile)));
}

GridPrintOptions TFormGzff::printOptions() const {
    GridPrintOptions options;
    options.heading = context().state.company.name + m_batch;
    // The range appears in the header only when not all records took part.
    if (!allRecords())
        options.headerLeft = rangeHeaderText();
    options.headerRight = QStringLiteral("单位:元");
    options.footerLeft = QStringLiteral("注：金额四舍五入到") + precisionText() + QStringLiteral("。");
    options.footerRight = preparedByText();
    return options;
}
