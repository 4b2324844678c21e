#include "Setup.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "DemoData.h"
#include "DemoPayment.h"
#include "FileModes.h"
#include "ImportTemplates.h"
#include "ReferenceData.h"
#include "Schema.h"
#include "SqlDialect.h"

#include "IniFile.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Setup {

namespace {

// The work folders of runs, inside the program folder.
const QString kWorkFolderPrefix = QStringLiteral(".jjgz-setup-");

QString connectionName() {
    static QAtomicInt counter;
    return QStringLiteral("jjgz-setup-%1").arg(counter.fetchAndAddRelaxed(1));
}

struct AccountSet {
    QString name;
    QString memo;
    QString fileName() const { return name + QStringLiteral(".mdb"); }
};

AccountSet cleanSet() {
    return {kCleanSetName,
            QStringLiteral("标准帐套：只含民族、银行、籍贯、工资项目、计算办法和系统管理员等基础资料，"
                           "可作为新建帐套的源帐套。")};
}

AccountSet demoSet() {
    return {kDemoSetName,
            QStringLiteral("演示帐套：一家服装厂的车间、产品工序、职工、生产计划和一个月的工作量，"
                           "供熟悉系统使用。")};
}

void buildAccountFile(const QString& path, const AccountSet& set, const Options& options, Messages& messages,
                      const QString& backupFolder, bool demo) {
    DbConnection connection(connectionName());
    connection.openForSetup(path);
    buildAccountSet(connection, set.name, set.memo, options.databasePassword);
    if (demo) {
        fillDemoData(connection, options, backupFolder);
        // Large books are planned with statistics from their first opening.
        connection.dialect().keepStatistics(connection, 5000);
    }
    connection.close();
    if (demo)
        payDemoMonth(path, options, messages);
}

void buildSystemFile(const QString& path, const QList<AccountSet>& sets, const Options& options) {
    DbConnection connection(connectionName());
    connection.openForSetup(path);
    Schema::create(connection, Schema::Kind::System, options.databasePassword);
    {
        Transaction transaction(connection);
        DbQuery q(connection);
        // The files lie in the program folder, which the program makes its
        // current folder at start, so "./" + file name reaches them.
        for (const AccountSet& set : sets)
            ExecSql(QStringLiteral("insert into zt(name, filename, [memo], filepath) values(:name, "
                                   ":filename, :memo, :filepath)"),
                    q,
                    {{QStringLiteral(":name"), set.name},
                     {QStringLiteral(":filename"), set.fileName()},
                     {QStringLiteral(":memo"), set.memo},
                     {QStringLiteral(":filepath"), QStringLiteral("./")}});
        transaction.commit();
    }
    connection.close();
}

QByteArray iniText(const AccountSet& current, const QString& currentPath, const Options& options) {
    QString text;
    text += QStringLiteral("[Account]\n");
    text += QStringLiteral("Name=") + current.name + QLatin1Char('\n');
    text += QStringLiteral("File=") + currentPath + QLatin1Char('\n');
    text += QStringLiteral("\n[Operator]\nDep.=0\nName=0\n");
    text += QStringLiteral("\n[LogOn]\nUserName=\nPassWord=\n");
    text += QStringLiteral("\n[ClientServer]\nServerName=\n");
    text += QStringLiteral("\n[DataBase]\nDataBaseName=\n");
    text += QStringLiteral("Password=") + options.databasePassword + QLatin1Char('\n');
    // The addresses of the support pages; empty until the supplier fills them in.
    text += QStringLiteral("\n[Support]\nRemoteSupport=\nCustomDevelopment=\n");
    return text.toUtf8();
}

// Moves a finished file into place, replacing an older one in one step.
void moveInto(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw SetupError(
            QStringLiteral("无法写入文件 %1: %2").arg(to, QString::fromLocal8Bit(std::strerror(errno))));
}

void installHelp(const QString& path) {
    QFile source(QStringLiteral(":/help/help.html"));
    QSaveFile target(path);
    target.setDirectWriteFallback(false);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) ||
        target.write(source.readAll()) < 0 || !target.commit())
        throw SetupError(QStringLiteral("无法写入 %1: %2").arg(path, target.errorString()));
}

} // namespace

QString databasePasswordProblem(const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("数据库密码不能为空");
    for (const QChar c : password)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return QStringLiteral("数据库密码不能含有控制字符或换行");
    if (password.trimmed() != password)
        return QStringLiteral("数据库密码不能以空白开头或结尾");
    return {};
}

QString databasePasswordFor(const QString& dir, bool force) {
    if (force) {
        IniFile ini(QDir(dir).filePath(kIniFileName));
        const QString kept =
            ini.load() ? ini.value(QStringLiteral("DataBase"), QStringLiteral("Password"), {}) : QString();
        if (!kept.isEmpty())
            return kept;
    }
    // Letters and digits only, without the ones easily mistaken for each
    // other, so the value reads back from jjgz.ini as it was written and can
    // be typed; 20 of 56 carry about 116 bits.
    static const QString alphabet =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 20; ++i)
        password += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    return password;
}

void layOutProgramFolder(const QString& dir, const Options& options, Messages& messages) {
    if (dir.isEmpty())
        throw SetupError(QStringLiteral("没有指定程序目录"));
    if (options.demo && options.employees < 1)
        throw SetupError(QStringLiteral("职工人数至少为 1"));
    if (const QString problem = databasePasswordProblem(options.databasePassword); !problem.isEmpty())
        throw SetupError(problem);
    if (!options.group.isEmpty() && !FileModes::groupExists(options.group))
        throw SetupError(QStringLiteral("没有这个用户组: ") + options.group);
    // The folder holds the database password and the books: what is made
    // here is readable by its user (or its group) only.
    const FileModes::Sharing sharing =
        options.group.isEmpty() ? FileModes::Sharing::Private : FileModes::Sharing::Group;
    FileModes::applyToProcess(sharing);
    if (!QDir().mkpath(dir))
        throw SetupError(QStringLiteral("无法创建程序目录 %1").arg(dir));
    const QDir folder(QFileInfo(dir).absoluteFilePath());
    const auto inFolder = [&](const QString& name) { return QDir::cleanPath(folder.absoluteFilePath(name)); };
    const auto say = [&](const QString& text) {
        if (options.progress)
            options.progress(text);
    };

    // One run at a time in a folder; the lock of a killed run is taken over.
    QLockFile lock(inFolder(QStringLiteral(".jjgz-setup.lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        throw SetupError(
            lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("另一个 jjgz-setup 正在 %1 中安装，请等它结束").arg(folder.absolutePath())
                : QStringLiteral("无法在 %1 中建立锁文件").arg(folder.absolutePath()));

    // A work folder left behind is from a run that was killed. Without
    // jjgz.ini, which a run writes last, that run may have moved some files
    // in: they are its own, and the folder is laid out again.
    const QStringList leftovers = folder.entryList({kWorkFolderPrefix + QLatin1Char('*')},
                                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    const bool unfinished = !leftovers.isEmpty() && !QFileInfo::exists(inFolder(kIniFileName));
    for (const QString& name : leftovers) {
        say(QStringLiteral("删除上次未完成的安装留下的临时目录 %1").arg(name));
        if (!QDir(inFolder(name)).removeRecursively())
            throw SetupError(QStringLiteral("无法删除上次安装留下的临时目录 %1").arg(inFolder(name)));
    }

    QList<AccountSet> sets = {cleanSet()};
    if (options.demo)
        sets << demoSet();
    QStringList ours = {kIniFileName, kSystemDatabaseFileName};
    for (const AccountSet& set : sets)
        ours << set.fileName();
    if (unfinished) {
        say(QStringLiteral("上次安装没有完成，重新安装"));
    } else if (!options.force) {
        for (const QString& name : ours)
            if (QFileInfo::exists(inFolder(name)))
                throw SetupError(QStringLiteral("%1 中已经有 %2，这里已经安装过了；如要覆盖，请加上 --force")
                                     .arg(folder.absolutePath(), name));
    }

    // Everything is built in a work folder beside its final place and moved
    // in when complete; the work folder goes with whatever a failure left.
    QTemporaryDir work(folder.absoluteFilePath(kWorkFolderPrefix + QStringLiteral("XXXXXX")));
    if (!work.isValid())
        throw SetupError(
            QStringLiteral("无法在 %1 中创建临时目录: %2").arg(folder.absolutePath(), work.errorString()));
    const auto inWork = [&](const QString& name) { return QDir(work.path()).absoluteFilePath(name); };

    const QString backupFolder = inFolder(QStringLiteral("备份")) + QLatin1Char('/');
    for (const AccountSet& set : sets) {
        say(QStringLiteral("创建帐套 %1").arg(set.fileName()));
        buildAccountFile(inWork(set.fileName()), set, options, messages, backupFolder,
                         set.name == kDemoSetName);
    }
    say(QStringLiteral("创建系统数据库 %1").arg(kSystemDatabaseFileName));
    buildSystemFile(inWork(kSystemDatabaseFileName), sets, options);

    const AccountSet& current = sets.last();
    QSaveFile ini(inFolder(kIniFileName));
    ini.setDirectWriteFallback(false);
    if (!ini.open(QIODevice::WriteOnly))
        throw SetupError(QStringLiteral("无法写入 %1: %2").arg(ini.fileName(), ini.errorString()));
    // Relative to the program folder, as the registry's folders are, so a
    // copied or moved program folder uses its own books.
    ini.write(iniText(current, QStringLiteral("./") + current.fileName(), options));

    QStringList moved;
    try {
        for (const AccountSet& set : sets) {
            const QString target = inFolder(set.fileName());
            if (!QFileInfo::exists(target))
                moved << target;
            moveInto(inWork(set.fileName()), target);
        }
        const QString system = inFolder(kSystemDatabaseFileName);
        if (!QFileInfo::exists(system))
            moved << system;
        moveInto(inWork(kSystemDatabaseFileName), system);
        if (options.demo && !QDir().mkpath(backupFolder))
            throw SetupError(QStringLiteral("无法创建备份目录 %1").arg(backupFolder));
        // The user guide is the program's, not the user's: always the current one.
        const QString help = inFolder(kHelpFileName);
        if (!QFileInfo::exists(help))
            moved << help;
        installHelp(help);
        // The import templates, like the guide, are the program's: always the current ones.
        for (const auto& [name, write] :
             {std::pair{Installation::kProductTemplateFileName, &ImportTemplates::writeProductTemplate},
              std::pair{Installation::kProcessTemplateFileName, &ImportTemplates::writeProcessTemplate},
              std::pair{Installation::kEmployeeTemplateFileName, &ImportTemplates::writeEmployeeTemplate}}) {
            const QString target = inFolder(name);
            if (!QFileInfo::exists(target))
                moved << target;
            write(inWork(name));
            moveInto(inWork(name), target);
        }
        // Before jjgz.ini, which a run writes last: a folder whose modes
        // cannot be set is no installation.
        try {
            FileModes::applyToTree(folder.absolutePath(), sharing, options.group);
        } catch (const std::runtime_error& e) {
            throw SetupError(QString::fromStdString(e.what()));
        }
        if (!ini.commit())
            throw SetupError(QStringLiteral("无法写入 %1: %2").arg(ini.fileName(), ini.errorString()));
    } catch (...) {
        for (const QString& path : moved)
            QFile::remove(path);
        throw;
    }
    say(QStringLiteral("完成: %1").arg(folder.absolutePath()));
}

} // namespace Setup
