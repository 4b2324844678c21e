// Each look-up reads through a query of its own, so that a caller walking the
// rows of a shared query can look codes up per row without losing its place.
#include "TChanPin.h"
#include "TCj.h"
#include "TCompany.h"
#include "TGx.h"

#include "DbQuery.h"
#include "TDataModule1.h"

// Looks the workshop up by fDm. The name is taken only when exactly one row matches, so no match
// or several matches leave fMc empty.
void TCj::GetCjxx() {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select mc from chejian where dm=:dm"), q, {{QStringLiteral(":dm"), fDm}});
    const bool found = q.recordCount() == 1;
    fMc = found ? q.asString(QStringLiteral("mc")) : QString();
    q.close();
}

// The same exactly-one-row rule applies: otherwise name and unit are empty and fdj is 0. The price
// is read as currency and stored as a double.
void TChanPin::GetCPxx() {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select mc,jldw,dj from pinming where dm=:dm"), q, {{QStringLiteral(":dm"), fDm}});
    const bool found = q.recordCount() == 1;
    fMc = found ? q.asString(QStringLiteral("mc")) : QString();
    fjldw = found ? q.asString(QStringLiteral("jldw")) : QString();
    fdj = found ? q.asCurrency(QStringLiteral("dj")).toDouble() : 0.0;
    q.close();
}

// Keyed on product and process code together. On no single match, the name is cleared and the
// price is set to 0.
void TGx::GetGxxx() {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select gxmc,dj,mrbzgzl from pmgx where pmdm=:pmdm and gxdm=:gxdm"), q,
            {{QStringLiteral(":pmdm"), fpmdm}, {QStringLiteral(":gxdm"), fgxdm}});
    const bool found = q.recordCount() == 1;
    if (found) {
        fgxmc = q.asString(QStringLiteral("gxmc"));
        fdj = q.asCurrency(QStringLiteral("dj")).toDouble();
        fmrbzgzl = q.asDouble(QStringLiteral("mrbzgzl"));
    } else {
        fgxmc.clear();
        fdj = 0;
    }
    q.close();
}

// Fields are read by position from the first row, and columns 0 to 6 follow the select list, so
// reordering that list changes which field gets which value. An empty table clears every field.
void TCompany::GetInf() {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select name,Short_Name,address,tel,fax,manager,account from company"), q);
    const bool any = !q.isEmpty();
    fName = any ? q.asString(0) : QString();
    fShortName = any ? q.asString(1) : QString();
    fAddress = any ? q.asString(2) : QString();
    fTel = any ? q.asString(3) : QString();
    fFax = any ? q.asString(4) : QString();
    fManager = any ? q.asString(5) : QString();
    fAccount = any ? q.asString(6) : QString();
    q.close();
}

// Returns an empty array both when the table has no row and when the picture is null, so a caller
// cannot tell these two cases apart.
QByteArray TCompany::GetPicture() {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select picture from company"), q);
    if (q.isEmpty() || q.isNull(QStringLiteral("picture")))
        return {};
    return q.value(QStringLiteral("picture")).toByteArray();
}
