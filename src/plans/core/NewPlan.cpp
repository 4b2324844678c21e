/*
 * Supports creating a plan: it looks up the workshop code, offers a free plan number, checks the
 * entered plan and then writes it. save repeats none of check's tests. check stops at the first
 * problem and returns it as the user's message.
 */
#include "NewPlan.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "PreparedStatement.h"
#include "ReferenceLists.h"

#include <QSet>

QString NewPlan::departmentCode(DbConnection& connection, const QString& name) {
    // value(0) gives an empty text when no workshop has the name.
    return ReferenceLists(connection).codesOf(ReferenceList::Workshops, name).value(0);
}

QString NewPlan::freeNumber(DbConnection& connection, const QString& base) {
    PreparedStatement taken(connection, QStringLiteral("select count(*) from plan where id = :id"));
    QString candidate = base;
    // The statement is prepared once and asked once per candidate. If X and X-1 are taken, X-2 is
    // returned.
    for (int counter = 1; taken.scalar({{QStringLiteral(":id"), candidate}}).toLongLong() > 0; ++counter)
        candidate = base + QLatin1Char('-') + QString::number(counter);
    return candidate;
}

QString NewPlan::check(DbConnection& connection) const {
    // The trimmed length is measured, which is the text save stores.
    if (id.trimmed().size() > kMaxNumberLength)
        return QStringLiteral("计划单号最多%1个字符!").arg(kMaxNumberLength);
    DbQuery q(connection);
    QSet<QString> seen;
    for (const Line& line : lines) {
        // The duplicate test comes before the existence test, so a repeated product is reported as
        // repeated even when it also does not exist.
        if (seen.contains(line.pmdm))
            return QStringLiteral("产品编码“%1”在计划明细中出现了不止一次，同一产品请只录入一行!")
                .arg(line.pmdm);
        seen.insert(line.pmdm);
        OpenSql(QStringLiteral("select count(*) from pinming where dm=:dm"), q,
                {{QStringLiteral(":dm"), line.pmdm}});
        if (q.asInt(0) == 0)
            return QStringLiteral("产品编码“%1”不存在，请从产品列表中选择!").arg(line.pmdm);
        // Written as a negation so that a NaN amount is refused too.
        if (!(line.amount > 0))
            return QStringLiteral("产品“%1”的计划数量必须大于0!").arg(line.pmdm);
    }
    return QString();
}

void NewPlan::save(DbConnection& connection) const {
    // An insert that throws skips commit, so no part of the plan is kept.
    Transaction transaction(connection);
    DbQuery q(connection);
    const QString number = id.trimmed();
    ExecSql(QStringLiteral("insert into plan(id,rq,dep_id,bz) values(:id,:rq,:dep,:bz)"), q,
            {{QStringLiteral(":id"), number},
             {QStringLiteral(":rq"), date},
             {QStringLiteral(":dep"), departmentId},
             {QStringLiteral(":bz"), memo}});
    for (const Line& line : lines)
        ExecSql(QStringLiteral("insert into workplan(id,pmdm,amount,[memo]) values(:id,:pmdm,:amount,:memo)"),
                q,
                {{QStringLiteral(":id"), number},
                 {QStringLiteral(":pmdm"), line.pmdm},
                 {QStringLiteral(":amount"), line.amount},
                 {QStringLiteral(":memo"), line.memo}});
    transaction.commit();
}
