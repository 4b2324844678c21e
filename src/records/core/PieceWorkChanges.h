#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class DbConnection;
class TDataModule1;

// Deleting and correcting piece-work records. Only valid (unpaid) records
// change: the statements themselves require the validity flag, so a record
// that a payment marked after a list was read is refused, and every change
// runs in one write transaction, all or nothing.

// A record chosen in a list: its number and the employee's name shown.
struct ChosenRecord {
    qint64 xh = 0;
    QString name;
};

// Deletes the records in one transaction. Empty when all were deleted;
// otherwise nothing is deleted and the text says why: a record paid
// meanwhile gives its name + "已经参与工资计算，不能删除了！".
QString DeletePieceWork(DbConnection& connection, const QList<ChosenRecord>& records);

// One record as the correction window shows and writes it.
struct PieceWorkRecord {
    qint64 xh = 0;
    qint32 zgxh = 0;
    QString bh;
    QString xm;
    QString jhdm;
    QString pmdm;
    QString gxdm;
    QString cjdm;
    double sl = 0;
    double dj = 0;
    QDateTime gzrq;
};

// The record `xh` when it is still valid; nothing when it is paid or gone.
// Throws DbError when the record cannot be read.
std::optional<PieceWorkRecord> LoadValidPieceWork(TDataModule1& dm, qint64 xh);

// Would `record`, with its new plan line, process and quantity, take the
// process past the line's plan amount? The other records of the process
// (rounded as the plan rules count them) plus the new quantity are compared
// with the amount, so the record's stored quantity is not counted as well.
// Throws DbError.
bool CorrectionExceedsPlan(TDataModule1& dm, const PieceWorkRecord& record);

// Writes the record when it is still valid, then rewrites the finished flag
// of its plan line and, when it moved, of the line it left. Empty on
// success; otherwise nothing changed and the text says why ("已经参与了工资
// 计算，无法修改!" for a record paid meanwhile).
QString UpdatePieceWork(TDataModule1& dm, const PieceWorkRecord& record);

inline const QString kPaidCannotChange = QStringLiteral("已经参与了工资计算，无法修改!");
inline const QString kPaidCannotDelete = QStringLiteral("已经参与工资计算，不能删除了！");
