// For now the program opens the databases of a program folder, reports what
// it found and exits; the windows come with the start-up sequence.
#include "DbError.h"
#include "DbQuery.h"
#include "Helpers.h"
#include "Messages.h"
#include "TDataModule1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("jjgz %s\n", qPrintable(ProgramVersion()));
        return 0;
    }
    QString home = qEnvironmentVariable("JJGZ_HOME");
    const int at = args.indexOf(QStringLiteral("--home"));
    if (at >= 0 && at + 1 < args.size())
        home = args.at(at + 1);
    if (home.isEmpty())
        home = QCoreApplication::applicationDirPath();
    home = QDir(home).absolutePath() + QLatin1Char('/');
    QDir::setCurrent(home);

    ConsoleMessages messages;
    const QString ini = home + QStringLiteral("jjgz.ini");
    if (!QFileInfo::exists(ini)) {
        messages.show(QStringLiteral("无法读取配置文件！"));
        return 1;
    }
    QSettings settings(ini, QSettings::IniFormat);
    const QString password = settings.value(QStringLiteral("DataBase/Password"), QStringLiteral("pkelmov735y")).toString();
    const QString accountName = settings.value(QStringLiteral("Account/Name"), QStringLiteral("None")).toString();
    const QString accountFile = settings.value(QStringLiteral("Account/File"), QStringLiteral("None")).toString();

    TDataModule1 dm(messages, password);
    try {
        dm.openDatabase(dm.ADOConnection2, home + QStringLiteral("db.mdb"));
        dm.openDatabase(dm.ADOConnection1, accountFile);
        OpenSql(QStringLiteral("select count(*) from zgqk"), dm.ADOQueryComm);
        std::printf("%s %s\n帐套: %s\n职工: %lld\n", qPrintable(kApplicationTitle), qPrintable(ProgramVersion()),
                    qPrintable(accountName), dm.ADOQueryComm.asInt(0));
    } catch (const DbError& e) {
        messages.show(QStringLiteral("无法连接到数据库!"));
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
