#pragma once

#include <QString>

class TDataModule1;

// One product line of a production plan, identified by plan number and
// product code, with its planned quantity. Statements run on the account
// connection; a database error reaches the caller as DbError.
class TWorkPlan {
public:
    explicit TWorkPlan(TDataModule1& dm) : m_dm(dm) {}

    // Reads the line: exactly one row gives fPmdm and famount; otherwise fPmdm
    // is cleared and famount is 0.
    void GetJhxx();
    // Write the line's end tag. Throw DbError when the database refuses.
    void WriEndTag();
    void WriNotEndTag();
    // The quantity entered for one process of the line, paid or not, rounded
    // by RoundEnteredQuantity; 0 without records.
    double GetLrsl(const QString& agxdm);
    // The line is finished when everything entered on it, over all processes
    // (rounded), reaches the product's number of processes times famount. A
    // product without processes is finished at once.
    bool IsEnd();

    QString fID;
    QString fPmdm;
    double famount = 0;

private:
    void writeTag(bool finished);

    TDataModule1& m_dm;
};
