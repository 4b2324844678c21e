/*
 * Builds the Chinese text for a failure, logging unexpected ones through ErrorLog, and shows it
 * through Messages; runShowingErrors wraps an action so that an exception it throws ends in one
 * such message.
 */
#include "ShowErrors.h"

#include "DbError.h"
#include "ErrorLog.h"
#include "Messages.h"

namespace {

// The same general text statementDoing gives for a statement of unknown kind.
const QString kGeneralDoing = QStringLiteral("数据库操作");

QString doingOrGeneral(const QString& doing) {
    return doing.isEmpty() ? kGeneralDoing : doing;
}

} // namespace

QString unexpectedFailureText(const QString& doing) {
    return doingOrGeneral(doing) +
           QStringLiteral("时出现意外错误，操作没有完成。详细情况已记入程序文件夹中的日志文件 ") +
           ErrorLog::shownPath() + QStringLiteral("。");
}

QString failureText(const QString& doing, const DbError& error) {
    // A translated error is shown as it is and not logged here.
    if (!error.isUntranslated())
        return error.text();
    ErrorLog::write(doingOrGeneral(doing), error);
    return unexpectedFailureText(doing);
}

QString failureText(const QString& doing, const std::exception& error) {
    // A DbError caught as std::exception still gets its own treatment, its text or the log.
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        return failureText(doing, *db);
    ErrorLog::write(doingOrGeneral(doing),
                    QStringList{QStringLiteral("异常: ") + QString::fromUtf8(error.what())});
    return unexpectedFailureText(doing);
}

void showFailure(Messages& messages, const QString& doing, const DbError& error) {
    messages.show(failureText(doing, error));
}

void showFailure(Messages& messages, const QString& doing, const std::exception& error) {
    messages.show(failureText(doing, error));
}

void showFailures(Messages& messages, const QString& doing, const QList<DbError>& errors) {
    for (const DbError& error : errors)
        showFailure(messages, doing, error);
}

bool runShowingErrors(Messages& messages, const std::function<void()>& action) {
    return runShowingErrors(messages, QString(), action);
}

bool runShowingErrors(Messages& messages, const QString& doing, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const DbError& e) {
        showFailure(messages, doing, e);
        return false;
    } catch (const std::exception& e) {
        showFailure(messages, doing, e);
        return false;
    }
}
