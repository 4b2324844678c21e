#pragma once

#include <QString>

class TDataModule1;

// A process of a product looked up by product and process code: its name,
// standard unit price and target daily workload, taken only when exactly one
// row matches. Not found leaves fmrbzgzl as it was.
class TGx {
public:
    explicit TGx(TDataModule1& dm) : m_dm(dm) {}
    void GetGxxx();

    QString fpmdm;
    QString fgxdm;
    QString fgxmc;
    double fdj = 0;
    double fmrbzgzl = 0;

private:
    TDataModule1& m_dm;
};
