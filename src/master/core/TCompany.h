#pragma once

#include <QByteArray>
#include <QString>

class TDataModule1;

// The company profile: GetInf reads the first row of `company` (all empty
// when there is none). Database errors propagate to the caller.
class TCompany {
public:
    explicit TCompany(TDataModule1& dm) : m_dm(dm) {}
    void GetInf();
    // The logo of the first profile row; empty when there is none.
    QByteArray GetPicture();

    QString fName;
    QString fShortName;
    QString fAddress;
    QString fZip;
    QString fTel;
    QString fFax;
    QString fManager;
    QString fMemo;
    QString fAccount;

private:
    TDataModule1& m_dm;
};
