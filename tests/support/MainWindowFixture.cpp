/*
 * Builds on BooksFixture with demo books to wire the fake services, app state and window catalogue
 * into a main window, and adds helpers that add operators, grant role actions and read single
 * values from the account set.
 */
#include "MainWindowFixture.h"

#include "DbQuery.h"
#include "ProgramWindows.h"
#include "Setup.h"
#include "TFormMain.h"

#include <QDir>

// Demo books of six employees and 40 piece records, with the system database open by the default
// of Books::demo.
MainWindowFixture::MainWindowFixture() : BooksFixture(Books::demo(6, 40)) {
    state.programFolder = folder.path();
    state.accountName = Setup::kDemoSetName;
    state.accountFile = accountPath;
    registerProgramWindows(catalogue);
    context.catalogue = &catalogue;
}

std::unique_ptr<TFormMain> MainWindowFixture::makeWindow(int operatorNumber) {
    DbQuery q(dm.ADOConnection1);
    OpenSql(QStringLiteral("select xm from czy where bm = :bm"), q,
            {{QStringLiteral(":bm"), operatorNumber}});
    state.operatorCode = QString::number(operatorNumber);
    // An operator number with no czy row leaves the name empty.
    state.operatorName = q.isEmpty() ? QString() : q.asString(0);
    return std::make_unique<TFormMain>(context, catalogue);
}

int MainWindowFixture::addOperatorWithoutPermissions() {
    exec(QStringLiteral("insert into czy(xm, kl, bumen) values(:xm, '', 1)"),
         {{QStringLiteral(":xm"), QStringLiteral("赵新")}});
    // The new number is read back as the largest bm, so it relies on the insert receiving the
    // highest number.
    return int(scalar(QStringLiteral("select max(bm) from czy")));
}

int MainWindowFixture::addOperatorWithRole(int actor) {
    const int number = addOperatorWithoutPermissions();
    // Copies every action listed in modules for this role into permission rows for the new
    // operator.
    exec(QStringLiteral(
             "insert into permission(empid, actionname) select :e, actionname from modules where actor = :r"),
         {{QStringLiteral(":e"), number}, {QStringLiteral(":r"), actor}});
    return number;
}

int MainWindowFixture::clerkNumber() {
    return int(scalar(QStringLiteral("select bm from czy where xm = :xm"),
                      {{QStringLiteral(":xm"), Setup::kDemoClerkName}}));
}

qint64 MainWindowFixture::scalar(const QString& sql, const SqlParams& params) {
    DbQuery q(dm.ADOConnection1);
    OpenSql(sql, q, params);
    return q.asInt(0);
}

bool MainWindowFixture::holds(int operatorNumber, const QString& actionName) {
    const SqlParams action = {{QStringLiteral(":a"), actionName}};
    if (scalar(QStringLiteral("select count(*) from modules where actionname = :a"), action) == 0)
        return true;
    // Two permission rows for the same action count as not holding it, just as none do.
    return scalar(QStringLiteral("select count(*) from permission where empid = :e and actionname = :a"),
                  {{QStringLiteral(":e"), operatorNumber}, {QStringLiteral(":a"), actionName}}) == 1;
}

void MainWindowFixture::setBackupRow(const QString& backupFolder, bool automatic) {
    // Clearing first leaves exactly one backup row.
    exec(QStringLiteral("delete from backup"));
    exec(QStringLiteral("insert into backup(backuppath, auto) values(:p, :a)"),
         {{QStringLiteral(":p"), backupFolder}, {QStringLiteral(":a"), automatic ? 1 : 0}});
}
