#pragma once

#include <QDateTime>
#include <QString>

class DbQuery;
class TDataModule1;

// The whole months between a hire date and `now`: the days between the two
// moments (either way round, fractions of a day included) divided by 30.4375
// and cut toward zero.
int WorkAgeMonths(const QDateTime& hired, const QDateTime& now);

// One employee of the current account set, read by number and deleted by
// internal number. A caller sets fbh (or fxh), calls the operations it needs
// and drops the object. Statements run on the account connection with bound
// values, so any number is found as typed.
class TZg {
public:
    explicit TZg(TDataModule1& dm) : m_dm(dm) {}

    // Reads the employee numbered fbh with the process of the job type.
    // Anything but exactly one row resets the object (see reset()); a
    // database error reaches the caller as DbError.
    void GetZgxx();
    // The same without the job type; a database error reaches the caller as
    // DbError.
    void GetZgxx1();
    // Deletes the employee fxh; the database deletes the employee's
    // piece-work, time-work and deduction records with it. Throws DbError
    // when the database refuses.
    void Del();
    // Whole months since fgzsj, as WorkAgeMonths; not stored in fWorkAge.
    int CalWorkAge(const QDateTime& now = QDateTime::currentDateTime()) const {
        return WorkAgeMonths(fgzsj, now);
    }

    QString fbh;
    QString fxm;
    QString fxb;
    QString fsr;
    QString fsfzh;
    QString fjtzz;
    QString fyb;
    QString fgddh;
    QString fyddh;
    QString fzt;
    QString flrrq;
    QString fCzr;
    QString fbz;
    QDateTime fgzsj;
    QString fmz;
    qint32 fxh = 0;
    QString fcjdm;
    double fWorkAge = 0;
    QString fgzdm;
    QString fgxdm;

private:
    // Fields from positions 0 to 14 of a GetZgxx row.
    void fill(const DbQuery& q);
    // No employee: the fields read empty, fgzsj now and fxh 0; fcjdm, flrrq
    // and fWorkAge keep their values.
    void reset();

    TDataModule1& m_dm;
};
