#pragma once

#include <QString>

class TDataModule1;

// A workshop looked up by its code: set fDm, call GetCjxx, read fMc. The name
// is taken only when exactly one workshop has the code; otherwise it is empty.
class TCj {
public:
    explicit TCj(TDataModule1& dm) : m_dm(dm) {}
    void GetCjxx();

    QString fDm;
    QString fMc;

private:
    TDataModule1& m_dm;
};
