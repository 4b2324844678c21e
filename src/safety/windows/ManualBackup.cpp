#include "ManualBackup.h"

#include "AppState.h"
#include "DbError.h"
#include "FileDialogs.h"
#include "Helpers.h"
#include "Messages.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WaitCursor.h"
#include "WindowContext.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The same file under two spellings ("./a.mdb", a symbolic link, ...).
bool sameFile(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

} // namespace

void BackUpManually(WindowContext& context, QWidget* parent) {
    TDataModule1& dm = context.dm;
    AppState& state = context.state;
    Messages& messages = context.services.messages;
    messages.show(QStringLiteral("备份数据需要单用户操作，请确认其它用户已经退出！"));
    const QString proposed =
        state.accountName + QStringLiteral("的备份") + TodayYmd() + QStringLiteral(".mdb");
    const QString target = context.services.fileDialogs.saveFile(parent, QStringLiteral("数据备份"), proposed,
                                                                 FileFilters::kAccountFiles);
    if (target.isEmpty())
        return;

    WaitCursor wait;
    if (dm.ADOConnection1.isOpen())
        dm.ADOConnection1.close();
    const QString source = accountFilePath(state);
    // Compared as files, not only as text: replacing the backup target would
    // otherwise delete the account database when it is reached another way.
    if (target == state.accountFile || sameFile(target, source)) {
        wait.restore();
        messages.show(QStringLiteral("备份文件不能和源文件相同,无法备份"));
        return;
    }
    // Nor may the backup replace the system database or another open set:
    // the file would be deleted under its open connection and lost.
    for (const DbConnection* open : {&dm.ADOConnection2, &dm.ADOConnection3})
        if (!open->path().isEmpty() && sameFile(target, open->path())) {
            wait.restore();
            messages.show(QStringLiteral("备份文件不能是正在使用的数据库文件,无法备份"));
            return;
        }
    if (QFileInfo::exists(target)) {
        wait.restore();
        if (!messages.ask(QStringLiteral("文件已经存在,覆盖吗?"), QStringLiteral("询问"),
                          MessageIcon::Question)) {
            messages.show(QStringLiteral("请更换保存位置或删除后，再操作"));
            return;
        }
    }
    // An existing file is replaced only by a complete new copy.
    const bool done = CompactDatabaseOver(dm, source, target);
    wait.restore();
    messages.show(done ? QStringLiteral("备份成功") : QStringLiteral("备份操作失败"));
    runShowingErrors(messages, [&dm] { dm.ADOConnection1.ensureOpen(); });
}
