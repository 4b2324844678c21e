/*
 * Pays the demo month of a finished demo account set. It opens the database and collects the
 * employees whose zt is not the left marker, ordered by cjdm then bh. It then runs one PaymentRun
 * over the whole month and makes that month's sheet only after a clean payment. A DbError is
 * caught into the outcome's message, the connections are closed on every path, and any unpaid
 * outcome or error list becomes a SetupError.
 */
#include "DemoPayment.h"

#include "DbError.h"
#include "DemoData.h"
#include "MonthlySheet.h"
#include "PaymentRun.h"
#include "Setup.h"
#include "TDataModule1.h"

namespace Setup {

void payDemoMonth(const QString& accountPath, const Options& options, Messages& messages) {
    // A non-negative pieceRecords returns before anything is opened.
    if (options.pieceRecords >= 0)
        return;
    TDataModule1 dm(messages, options.databasePassword);
    PaymentRun::Outcome outcome;
    try {
        dm.openDatabase(dm.ADOConnection1, accountPath);
        QList<SelectionEntry> employees;
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select bh, xm, cjdm from zgqk where zt <> :left order by cjdm, bh"), q,
                {{QStringLiteral(":left"), QStringLiteral("离职")}});
        for (q.first(); !q.eof(); q.next())
            employees << SelectionEntry{q.asString(0), q.asString(1), q.asString(2)};
        q.close();
        const QDate first = demoMonth(options);
        const QString month = first.toString(QStringLiteral("yyyyMM"));
        // The last day comes from addMonths(1).addDays(-1), so the range ends on the 28th, 29th,
        // 30th or 31st as the month requires.
        PaymentRun run(dm, {month, month, WageRange::days(first, first.addMonths(1).addDays(-1)), 0,
                            kAdministratorName});
        outcome = run.run(employees);
        // The month's wage sheet, made as the clerk makes it after paying.
        if (outcome.kind == PaymentRun::Outcome::Paid && outcome.errors.isEmpty())
            MonthlySheet::make(dm.ADOConnection1, WageMonth::containing(first), true,
                               QDateTime::currentDateTime());
    } catch (const DbError& e) {
        // The catch swallows the DbError so that closeAll below still runs; the message then wins
        // over errors in the thrown text.
        outcome.message = e.text();
    }
    dm.closeAll();
    if (outcome.kind != PaymentRun::Outcome::Paid || !outcome.errors.isEmpty())
        throw SetupError(
            QStringLiteral("演示帐套的工资发放失败：") +
            (outcome.message.isEmpty() ? outcome.errors.join(QLatin1Char('\n')) : outcome.message));
}

} // namespace Setup
