#pragma once

#include <QString>

// Salted password hashes (argon2id strings) for operator passwords and for the
// password record of every database file.
namespace PasswordHash {

enum class Strength {
    Interactive, // operator passwords
    Light        // the database password record, checked on every open
};

QString hash(const QString& password, Strength strength = Strength::Interactive);
bool verify(const QString& hash, const QString& password);

} // namespace PasswordHash
