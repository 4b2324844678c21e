#pragma once

#include <QString>

class DbConnection;

// Deletes one valid (unpaid) record of a work-record table (jsgzl, kkjb) by
// its number. A record that a payment has marked meanwhile, or that is gone,
// is left alone and the text says so; an empty text means it was deleted.
// Throws DbError when the database refuses.
QString deleteValidRecord(DbConnection& db, const QString& table, qint64 xh);

// The refusal of a change to a record that is no longer valid.
inline const QString kRecordPaidMessage =
    QStringLiteral("该记录已经发放工资（有效标志为否），不能再修改或删除!");
