/*
 * Empty passwords are stored empty and match only empty entries; any other password is hashed and
 * checked at interactive strength.
 */
#include "OperatorPassword.h"

#include "PasswordHash.h"

namespace OperatorPassword {

QString storedForm(const QString& password) {
    return password.isEmpty() ? QString() : PasswordHash::hash(password, PasswordHash::Strength::Interactive);
}

bool matches(const QString& stored, const QString& typed) {
    if (stored.isEmpty())
        return typed.isEmpty();
    return PasswordHash::verify(stored, typed, PasswordHash::Strength::Interactive);
}

} // namespace OperatorPassword
