/*
 * Judges an identity number: a blank one gives an empty result, one with a problem gives only the
 * warning text, and a sound one gives its birth date and sex.
 */
#include "EmployeeIdentity.h"

#include "IdentityNumber.h"

EmployeeIdentity EmployeeIdentity::judge(const QString& number, const QDate& today) {
    EmployeeIdentity result;
    const QString trimmed = number.trimmed();
    if (trimmed.isEmpty())
        return result;
    const IdentityNumber::Problem problem = IdentityNumber::check(trimmed, today);
    if (problem != IdentityNumber::Problem::None) {
        result.warning = IdentityNumber::problemText(problem);
        return result;
    }
    result.birth = IdentityNumber::birthDate(trimmed);
    result.sex = IdentityNumber::isMale(trimmed) ? QStringLiteral("男") : QStringLiteral("女");
    return result;
}
