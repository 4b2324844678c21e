#pragma once

#include <QString>

// Operator passwords are stored as argon2id hash strings in czy.kl; an empty
// stored value means "no password yet" and accepts only an empty entry.
namespace OperatorPassword {

// What to store for a password typed by the operator ("" stays "").
QString storedForm(const QString& password);
// Does the typed password match the stored value?
bool matches(const QString& stored, const QString& typed);

} // namespace OperatorPassword
