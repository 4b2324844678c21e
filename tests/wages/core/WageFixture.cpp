/*
 * Writes work records straight into the piece (jjgzl), time (jsgzl) and deduction (kkjb) tables
 * through exec, and builds a SelectionEntry from the employee table. An empty pc makes a record
 * unpaid, with yxbz 1 and a null batch; otherwise the record is paid in batch pc, with yxbz 0.
 */
#include "WageFixture.h"

namespace {

// An empty batch is bound as a null QVariant, so unpaid records get SQL null in pc rather than
// empty text.
QVariant paidBatch(const QString& pc) {
    return pc.isEmpty() ? QVariant() : QVariant(pc);
}

} // namespace

// Takes the name and workshop from zgqk on the first connection, so the entry matches the employee
// as stored.
SelectionEntry WageFixture::entry(const QString& bh) {
    DbQuery q(dm.ADOConnection1);
    OpenSql(QStringLiteral("select xm, cjdm from zgqk where bh = :bh"), q, {{QStringLiteral(":bh"), bh}});
    return {bh, q.asString(0), q.asString(1)};
}

// Only piece records take a workshop code, so they can be booked to a workshop other than the
// employee's; time and deduction records are always written to '01'.
void WageFixture::piece(qint32 xh, const QString& gzrq, double sl, double dj, double bls, const QString& pc,
                        const QString& cjdm) {
    exec(QStringLiteral("insert into jjgzl(zgxh, cjdm, gzrq, sl, dj, bls, yxbz, pc) "
                        "values(:xh, :cjdm, :gzrq, :sl, :dj, :bls, :yxbz, :pc)"),
         {{QStringLiteral(":xh"), xh},
          {QStringLiteral(":cjdm"), cjdm},
          {QStringLiteral(":gzrq"), gzrq},
          {QStringLiteral(":sl"), sl},
          {QStringLiteral(":dj"), dj},
          {QStringLiteral(":bls"), bls},
          {QStringLiteral(":yxbz"), pc.isEmpty() ? 1 : 0},
          {QStringLiteral(":pc"), paidBatch(pc)}});
}

void WageFixture::time(qint32 xh, const QString& gzrq, double hours, double wage, const QString& pc) {
    exec(QStringLiteral("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz, yxbz, pc) "
                        "values(:xh, '01', :gzrq, :gzsj, :xsgz, :yxbz, :pc)"),
         {{QStringLiteral(":xh"), xh},
          {QStringLiteral(":gzrq"), gzrq},
          {QStringLiteral(":gzsj"), hours},
          {QStringLiteral(":xsgz"), wage},
          {QStringLiteral(":yxbz"), pc.isEmpty() ? 1 : 0},
          {QStringLiteral(":pc"), paidBatch(pc)}});
}

void WageFixture::deduction(qint32 xh, const QString& gzrq, double je, const QString& pc) {
    exec(QStringLiteral("insert into kkjb(zgxh, cjdm, gzrq, je, yxbz, pc) "
                        "values(:xh, '01', :gzrq, :je, :yxbz, :pc)"),
         {{QStringLiteral(":xh"), xh},
          {QStringLiteral(":gzrq"), gzrq},
          {QStringLiteral(":je"), je},
          {QStringLiteral(":yxbz"), pc.isEmpty() ? 1 : 0},
          {QStringLiteral(":pc"), paidBatch(pc)}});
}
