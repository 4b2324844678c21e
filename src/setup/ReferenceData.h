#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;

// The content every new account set starts with: nationalities, banks,
// native places, the predefined wage items and calculation rules, the
// permission-gated actions, the administrator and its permissions.
namespace Setup {

// An action of the main window that is subject to permissions, with the
// caption the permission window shows and its role: 0 system and initial
// settings, 1 recording, plans, tickets and payment, 2 queries and statistics.
struct GatedAction {
    QString actionName;
    QString caption;
    int actor;
};
const QList<GatedAction>& gatedActions();

// The 56 nationalities in the order of their two-digit codes "01".."56".
const QStringList& nationalities();

struct Bank {
    QString id;
    QString name;
    QString cardPrefix; // the first six digits of its debit cards
};
const QList<Bank>& banks();

struct NativePlace {
    QString id;
    QString name;    // as listed, at most 10 characters
    QString area;    // six-digit area code of a district there
    QString address; // province, city and district of that area
    QString postcode;
};
const QList<NativePlace>& nativePlaces();

// The seven attendance-wage parameters with their starting values, in order.
struct Parameter {
    QString name;
    double value;
};
const QList<Parameter>& attendanceParameters();

inline const QString kSeniorityMethod = QStringLiteral("工龄工资计算办法");
inline const QString kAttendanceMethod = QStringLiteral("考勤工资计算办法");
inline const QString kCompletionRateOption = QStringLiteral("计件工资是否考核产品完成率");
inline const int kMonthsPerSeniorityStep = 12;
inline const int kAmountPerSeniorityStep = 50;

// Lays the account structure on an open, empty database and fills the
// reference content: the `account` row (name, memo), an empty company
// profile, department 1 and the administrator (operator 1, empty password)
// holding every gated action. Throws DbError.
void buildAccountSet(DbConnection& connection, const QString& name, const QString& memo,
                     const QString& password);

// Grants operator `operatorNumber` every gated action of the given roles.
void grantRoles(DbConnection& connection, int operatorNumber, const QList<int>& actors);

} // namespace Setup
