#pragma once

#include <QString>

class TDataModule1;

// A production plan by its number; with a product and a process set, the
// figures of that process on the plan's line for the product. Each operation
// reads through a query of its own on the account database.
class TPlan {
public:
    explicit TPlan(TDataModule1& dm) : m_dm(dm) {}

    // Write the plan's end tag. Throw DbError when the database refuses.
    void WriEndTag();
    void WriNotEndTag();
    // The plan is finished when it has at least one line and every line is
    // finished by TWorkPlan::IsEnd (the stored tags of the lines are not
    // consulted). Throws DbError when the lines cannot be read.
    bool IsEnd();
    // fJhsl the line's planned quantity, fWcsl the quantity entered for the
    // process (not rounded), fSysl what remains (negative when more was
    // entered than planned). Unexpected errors give 0 for all three.
    void GetAmount();

    QString fID;
    QString fPmdm;
    QString fGxdm;
    double fJhsl = 0;
    double fWcsl = 0;
    double fSysl = 0;

private:
    void writeTag(bool finished);

    TDataModule1& m_dm;
};
