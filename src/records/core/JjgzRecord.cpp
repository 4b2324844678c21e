/*
 * Writes one piece-work record into jjgzl from a JjgzEntry, binding each field to its named
 * placeholder on the data module's connection. The unit price is turned into Money before it is
 * bound, and the call has no return value, so a refusal shows only as the thrown error.
 */
#include "JjgzRecord.h"

#include "DbQuery.h"
#include "Money.h"
#include "TDataModule1.h"

void ist_a_jjgz(TDataModule1& dm, const JjgzEntry& entry) {
    DbQuery q(dm.ADOConnection1);
    ExecSql(QStringLiteral("insert into jjgzl(zgxh,jhdm,pmdm,gxdm,cjdm,gzrq,sl,dj,czr) "
                           "values(:zgxh,:jhdm,:pmdm,:gxdm,:cjdm,:gzrq,:sl,:dj,:czr)"),
            q,
            {{QStringLiteral(":zgxh"), entry.zgxh},
             {QStringLiteral(":jhdm"), entry.jhdm},
             {QStringLiteral(":pmdm"), entry.pmdm},
             {QStringLiteral(":gxdm"), entry.gxdm},
             {QStringLiteral(":cjdm"), entry.cjdm},
             {QStringLiteral(":gzrq"), entry.gzrq},
             {QStringLiteral(":sl"), entry.sl},
             {QStringLiteral(":dj"), QVariant::fromValue(Money::fromDouble(entry.dj))},
             {QStringLiteral(":czr"), entry.czr}});
}
