#include "PasswordHash.h"

#include <gtest/gtest.h>

using PasswordHash::Strength;

// A hash string is input (it comes from a database file): one of another
// cost than the program's own for its kind is refused without being
// verified, even when it holds the right password.
TEST(PasswordHash, AcceptsOnlyTheProgramsOwnCostForEachKind) {
    const QString password = QStringLiteral("pkelmov735y");
    const QString light = PasswordHash::hash(password, Strength::Light);
    const QString interactive = PasswordHash::hash(password, Strength::Interactive);
    const struct {
        const char* what;
        QString hash;
        QString typed;
        Strength strength;
        bool accepted;
    } cases[] = {
        {"database record", light, password, Strength::Light, true},
        {"database record, wrong password", light, QStringLiteral("pkelmov735Y"), Strength::Light, false},
        {"database record of a higher cost", interactive, password, Strength::Light, false},
        {"operator password", interactive, password, Strength::Interactive, true},
        {"operator password of a lower cost", light, password, Strength::Interactive, false},
        {"no hash at all", QStringLiteral("pkelmov735y"), password, Strength::Light, false},
        {"empty", QString(), QString(), Strength::Light, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordHash::verify(c.hash, c.typed, c.strength), c.accepted) << c.what;
}
