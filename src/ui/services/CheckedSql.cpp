/*
 * Runs a statement through OpenSql or ExecSql and turns a thrown DbError into a shown message and
 * a returned text instead of an exception. Both wrappers share one helper that closes the query,
 * names the statement's kind with statementDoing and builds the text with failureText.
 */
#include "CheckedSql.h"

#include "DbError.h"
#include "ErrorLog.h"
#include "Messages.h"
#include "ShowErrors.h"

namespace {

QString checked(Messages& messages, const QString& sql, DbQuery& query, const SqlParams& params,
                void (*run)(const QString&, DbQuery&, const SqlParams&)) {
    try {
        run(sql, query, params);
        return kSuccess;
    } catch (const DbError& e) {
        query.close();
        const QString doing = statementDoing(sql);
        // Expected refusals are logged too: the statement tells which one.
        if (!e.isUntranslated())
            ErrorLog::write(doing, e);
        // failureText logs an untranslated error itself, which is why the check above skips it, so
        // each failure reaches the log once.
        const QString result = failureText(doing, e) + QStringLiteral("\r\n错误");
        messages.show(result);
        return result;
    }
}

} // namespace

QString statementDoing(const QString& sql) {
    // Only the first space-separated word counts: "  SELECT * FROM t" is trimmed and gives
    // "select", hence 读取数据.
    const QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    if (verb == QStringLiteral("select") || verb == QStringLiteral("with"))
        return QStringLiteral("读取数据");
    if (verb == QStringLiteral("insert"))
        return QStringLiteral("添加记录");
    if (verb == QStringLiteral("update"))
        return QStringLiteral("修改记录");
    if (verb == QStringLiteral("delete"))
        return QStringLiteral("删除记录");
    return QStringLiteral("数据库操作");
}

QString OpenSqlChecked(Messages& messages, const QString& sql, DbQuery& query, const SqlParams& params) {
    return checked(messages, sql, query, params, &OpenSql);
}

QString ExecSqlChecked(Messages& messages, const QString& sql, DbQuery& query, const SqlParams& params) {
    return checked(messages, sql, query, params, &ExecSql);
}
