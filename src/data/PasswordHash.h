#pragma once

#include <QString>

// Salted password hashes (argon2id strings) for operator passwords and for the
// password record of every database file. The cost of each kind is fixed by
// the program: a hash string carrying other cost parameters is refused
// before it is verified, since a database file is input and a crafted cost
// would let it freeze the program or exhaust its memory.
namespace PasswordHash {

enum class Strength {
    Interactive, // operator passwords
    Light        // the database password record, checked on every open
};

QString hash(const QString& password, Strength strength = Strength::Interactive);
// Does `hash` hold `password`? False also for a hash whose algorithm or cost
// is not the program's own for `strength`.
bool verify(const QString& hash, const QString& password, Strength strength = Strength::Interactive);

} // namespace PasswordHash
