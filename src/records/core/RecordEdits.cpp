#include "RecordEdits.h"

#include "DbQuery.h"

QString deleteValidRecord(DbConnection& db, const QString& table, qint64 xh) {
    DbQuery q(db);
    // Only a valid record goes, even when a payment marked it after the
    // window read its list.
    ExecSql(QStringLiteral("delete from ") + QuoteIdentifier(table) +
                QStringLiteral(" where xh = :xh and yxbz = 1"),
            q, {{QStringLiteral(":xh"), xh}});
    if (q.rowsAffected() > 0)
        return {};
    DbQuery exists(db);
    OpenSql(QStringLiteral("select count(*) from ") + QuoteIdentifier(table) +
                QStringLiteral(" where xh = :xh"),
            exists, {{QStringLiteral(":xh"), xh}});
    return exists.asInt(0) > 0 ? kRecordPaidMessage : QStringLiteral("该记录已被删除!");
}
