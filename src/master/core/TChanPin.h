#pragma once

#include <QString>

class TDataModule1;

// A product looked up by its code: name, unit and the product's own price,
// taken only when exactly one product has the code.
class TChanPin {
public:
    explicit TChanPin(TDataModule1& dm) : m_dm(dm) {}
    void GetCPxx();

    QString fDm;
    QString fMc;
    QString fjldw;
    double fdj = 0;

private:
    TDataModule1& m_dm;
};
