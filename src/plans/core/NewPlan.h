#pragma once

#include <QList>
#include <QString>

class DbConnection;

// A plan as the plan-making window collects it, and its writing: the header
// and its lines in one transaction, every value bound.
class NewPlan {
public:
    struct Line {
        QString pmdm;
        double amount = 0;
        QString memo;
    };

    // The longest plan number the plan lines and piece-work records can carry.
    static constexpr int kMaxNumberLength = 20;

    // The code of the workshop with this name, the first when several share
    // it; empty when none has it. Throws DbError.
    static QString departmentCode(DbConnection& connection, const QString& name);

    // The number a new plan is offered: `base` (today's date) when no plan
    // has it, else the first of base-1, base-2, … that none has. Throws
    // DbError.
    static QString freeNumber(DbConnection& connection, const QString& base);

    // What keeps the plan from being saved, as a message for the user, or an
    // empty text: a number longer than the lines can carry, a product that
    // does not exist or stands on two lines (a line is found by plan and
    // product), a planned quantity that is not above 0. Throws DbError.
    QString check(DbConnection& connection) const;

    // Inserts the plan and its lines in table order in one transaction;
    // throws DbError and then nothing is stored.
    void save(DbConnection& connection) const;

    QString id;
    QString date; // yyyymmdd
    QString departmentId;
    QString memo;
    QList<Line> lines;
};
