#include "PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace PasswordHash {

namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

struct Cost {
    unsigned long long ops;
    size_t memory;
};

// The database record guards no secret (the password stands in jjgz.ini) and
// is checked on every open, so its cost is the least argon2id allows.
Cost costOf(Strength strength) {
    if (strength == Strength::Interactive)
        return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    return {crypto_pwhash_OPSLIMIT_MIN, 1024 * 1024};
}

} // namespace

QString hash(const QString& password, Strength strength) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    const Cost cost = costOf(strength);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, utf8.constData(), utf8.size(), cost.ops, cost.memory) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verify(const QString& hash, const QString& password, Strength strength) {
    ensureSodium();
    const QByteArray h = hash.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    // Zero: an argon2id string of exactly this cost; anything else is
    // refused before its cost is paid.
    const Cost cost = costOf(strength);
    if (crypto_pwhash_argon2id_str_needs_rehash(h.constData(), cost.ops, cost.memory) != 0)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_argon2id_str_verify(h.constData(), utf8.constData(), utf8.size()) == 0;
}

} // namespace PasswordHash
