/*
 * Deletes, loads and corrects piece-work records. Each delete and update runs in a write
 * transaction whose statements require yxbz=1. When a statement matches nothing, exists tells
 * whether the record was paid or is gone, and the matching message is returned. After an update,
 * the finished flag of each affected plan line is rewritten in the same transaction.
 */
#include "PieceWorkChanges.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "PieceWorkSave.h"
#include "PlanQuantity.h"
#include "TDataModule1.h"
#include "TWorkPlan.h"

namespace {

// Whether the record exists at all: a record that is gone was deleted by
// someone else, one that exists is paid.
bool exists(DbConnection& connection, qint64 xh) {
    DbQuery q(connection);
    OpenSql(QStringLiteral("select count(*) from jjgzl where xh=:xh"), q, {{QStringLiteral(":xh"), xh}});
    return q.asInt(0) > 0;
}

QString goneText(qint64 xh) {
    return QStringLiteral("流水号为%1的记录已经不存在，可能已被他人删除!").arg(xh);
}

} // namespace

QString DeletePieceWork(DbConnection& connection, const QList<ChosenRecord>& records) {
    try {
        Transaction transaction(connection, DbConnection::Lock::Immediate);
        DbQuery q(connection);
        for (const ChosenRecord& record : records) {
            ExecSql(QStringLiteral("delete from jjgzl where xh=:xh and yxbz=1"), q,
                    {{QStringLiteral(":xh"), record.xh}});
            // A count other than 1 means the record was paid or removed. Returning before commit
            // lets the transaction guard undo the deletes already made in this call.
            if (q.rowsAffected() != 1)
                return exists(connection, record.xh) ? record.name + kPaidCannotDelete : goneText(record.xh);
        }
        transaction.commit();
    } catch (const DbError& e) {
        return e.text();
    }
    return {};
}

std::optional<PieceWorkRecord> LoadValidPieceWork(TDataModule1& dm, qint64 xh) {
    DbQuery q(dm.ADOConnection1);
    OpenSql(QStringLiteral("select zgxh,zgqk.bh,zgqk.xm,jhdm,pmdm,gxdm,jjgzl.cjdm,sl,dj,gzrq "
                           "from jjgzl join zgqk on jjgzl.zgxh=zgqk.xh where jjgzl.xh=:xh and yxbz=1"),
            q, {{QStringLiteral(":xh"), xh}});
    // A record that is paid, gone, or whose employee is missing from zgqk under the join gives no
    // row, so nothing is returned.
    if (q.recordCount() != 1)
        return std::nullopt;
    q.first();
    PieceWorkRecord r;
    r.xh = xh;
    r.zgxh = qint32(q.asInt(0));
    r.bh = q.asString(1);
    r.xm = q.asString(2);
    r.jhdm = q.asString(3);
    r.pmdm = q.asString(4);
    r.gxdm = q.asString(5);
    r.cjdm = q.asString(6);
    r.sl = q.asDouble(7);
    r.dj = q.asCurrency(8).toDouble();
    r.gzrq = q.asDateTime(9);
    return r;
}

bool CorrectionExceedsPlan(TDataModule1& dm, const PieceWorkRecord& record) {
    DbQuery q(dm.ADOConnection1);
    // There is no yxbz filter here, so paid records of the process count toward the plan as well.
    OpenSql(QStringLiteral("select sum(sl) from jjgzl where jhdm=:id and pmdm=:pmdm and gxdm=:gxdm "
                           "and xh<>:xh"),
            q,
            {{QStringLiteral(":id"), record.jhdm},
             {QStringLiteral(":pmdm"), record.pmdm},
             {QStringLiteral(":gxdm"), record.gxdm},
             {QStringLiteral(":xh"), record.xh}});
    const double others = !q.isEmpty() ? RoundEnteredQuantity(q.asDouble(0)) : 0;
    TWorkPlan line(dm);
    line.fID = record.jhdm;
    line.fPmdm = record.pmdm;
    line.GetJhxx();
    // The comparison is strict, so exactly reaching the plan is allowed. For example, a plan of
    // 100 with 60 on other records and a new quantity of 40 gives 100, which does not exceed it.
    return others + record.sl > line.famount;
}

QString UpdatePieceWork(TDataModule1& dm, const PieceWorkRecord& record) {
    DbConnection& connection = dm.ADOConnection1;
    try {
        Transaction transaction(connection, DbConnection::Lock::Immediate);
        DbQuery q(connection);
        // The old plan line is read inside the transaction so that the line the record leaves is
        // the one stored when the write happens.
        OpenSql(QStringLiteral("select jhdm,pmdm from jjgzl where xh=:xh and yxbz=1"), q,
                {{QStringLiteral(":xh"), record.xh}});
        if (q.isEmpty())
            return exists(connection, record.xh) ? kPaidCannotChange : goneText(record.xh);
        q.first();
        const QString oldPlan = q.asString(0);
        const QString oldProduct = q.asString(1);
        ExecSql(QStringLiteral("update jjgzl set zgxh=:zgxh,jhdm=:jhdm,pmdm=:pmdm,gxdm=:gxdm,cjdm=:cjdm,"
                               "gzrq=:gzrq,sl=:sl,dj=:dj where xh=:xh and yxbz=1"),
                q,
                {{QStringLiteral(":zgxh"), record.zgxh},
                 {QStringLiteral(":jhdm"), record.jhdm},
                 {QStringLiteral(":pmdm"), record.pmdm},
                 {QStringLiteral(":gxdm"), record.gxdm},
                 {QStringLiteral(":cjdm"), record.cjdm},
                 {QStringLiteral(":gzrq"), record.gzrq},
                 {QStringLiteral(":sl"), record.sl},
                 {QStringLiteral(":dj"), QVariant::fromValue(Money::fromDouble(record.dj))},
                 {QStringLiteral(":xh"), record.xh}});
        // A flag rewrite that fails returns before commit, which undoes the record's update as
        // well.
        try {
            RewritePlanLineFlag(dm, record.jhdm, record.pmdm);
            // The line that was left is rewritten only when the plan or the product changed;
            // otherwise the first rewrite covers it.
            if (oldPlan != record.jhdm || oldProduct != record.pmdm)
                RewritePlanLineFlag(dm, oldPlan, oldProduct);
        } catch (const DbError&) {
            return QStringLiteral("生产计划的完成标志没有写入，修改没有保存!");
        }
        transaction.commit();
    } catch (const DbError& e) {
        return e.text();
    }
    return {};
}
