/*
 * Tests the identity number helpers against fixed numbers. A parameterised suite runs each known
 * number through the check, validity, problem text, birth date and sex. It judges them against the
 * fixed day kToday, so "after today" never moves. Two plain tests compare the check character with
 * one computed from its definition over every remainder, and build whole numbers with make.
 */
#include "IdentityNumber.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using IdentityNumber::Problem;

// Fixed reference day: the case born 2025-01-01 lies after it and so fails as a birth date.
const QDate kToday(2024, 3, 15);

// The check character computed straight from the definition, for comparison.
QChar definitionCheck(const QString& first17) {
    // The weight of position i is 2 to the power 17 - i, reduced mod 11 step by step; for i = 0
    // that is 2^17 mod 11 = 7, for i = 16 it is 2.
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        int weight = 1;
        for (int k = 0; k < 17 - i; ++k)
            weight = weight * 2 % 11;
        sum += (first17[i].unicode() - '0') * weight;
    }
    // Remainders map as (12 - r) mod 11: r = 2 gives 10, written X; r = 1 gives 0; r = 0 gives 1.
    const int value = (12 - sum % 11) % 11;
    return value == 10 ? QLatin1Char('X') : QLatin1Char(char('0' + value));
}

// One row of the table: the number, the problem check must report, the date birthDate must return,
// and the sex, which is compared only when the number is valid.
struct KnownNumber {
    const char* number;
    Problem problem;
    const char* birth; // yyyy-MM-dd, empty when there is none
    bool male;
};

class IdentityNumberCase : public ::testing::TestWithParam<KnownNumber> {};

TEST_P(IdentityNumberCase, IsJudgedByRegionBirthDateAndCheckCharacter) {
    const KnownNumber& c = GetParam();
    const QString number = QString::fromLatin1(c.number);
    EXPECT_EQ(IdentityNumber::check(number, kToday), c.problem);
    EXPECT_EQ(IdentityNumber::isValid(number, kToday), c.problem == Problem::None);
    EXPECT_EQ(IdentityNumber::problemText(c.problem).isEmpty(), c.problem == Problem::None);
    const QDate birth = IdentityNumber::birthDate(number);
    // An empty birth string means birthDate must give an invalid date, as for a wrong length or 30
    // February.
    if (*c.birth) {
        EXPECT_EQ(birth, QDate::fromString(QString::fromLatin1(c.birth), QStringLiteral("yyyy-MM-dd")));
    } else {
        EXPECT_FALSE(birth.isValid());
    }
    // Sex is asserted only for valid numbers; the other rows carry false merely to fill the field.
    if (c.problem == Problem::None) {
        EXPECT_EQ(IdentityNumber::isMale(number), c.male);
    }
}

// The NotDigits rows still yield a birth date, since their bad character lies outside the eight
// date digits.
INSTANTIATE_TEST_SUITE_P(
    Data, IdentityNumberCase,
    ::testing::Values(
        // The examples of the national standard.
        KnownNumber{"11010519491231002X", Problem::None, "1949-12-31", false},
        KnownNumber{"440524188001010014", Problem::None, "1880-01-01", true},
        KnownNumber{"11010519491231002x", Problem::None, "1949-12-31", false}, // a lower-case x is read as X
        KnownNumber{"110105194912310021", Problem::CheckCharacter, "1949-12-31", false},
        KnownNumber{"440524188001010015", Problem::CheckCharacter, "1880-01-01", true},
        KnownNumber{"110105194902300023", Problem::BirthDate, "", false},           // 30 February
        KnownNumber{"110105202501010011", Problem::BirthDate, "2025-01-01", false}, // after today
        KnownNumber{"11010519491231002", Problem::Length, "", false},
        KnownNumber{"11010519491231002XX", Problem::Length, "", false},
        KnownNumber{"1101051949123100AX", Problem::NotDigits, "1949-12-31", false},
        KnownNumber{"11010519491231002Y", Problem::NotDigits, "1949-12-31", false},
        // Right check character, but no such province, or no district.
        KnownNumber{"990105194912310023", Problem::Region, "1949-12-31", false},
        KnownNumber{"110000194912310022", Problem::Region, "1949-12-31", false}));

TEST(IdentityNumber, CheckCharacterFollowsTheDefinitionForEveryRemainder) {
    QSet<QChar> seen;
    // The first 14 characters stay fixed while the last three run from 000 to 999, which moves the
    // weighted sum through every remainder mod 11.
    for (int sequence = 0; sequence < 1000; ++sequence) {
        const QString first17 =
            QStringLiteral("33030219900101") + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
        const QChar check = IdentityNumber::checkCharacter(first17);
        ASSERT_EQ(check, definitionCheck(first17)) << first17.toStdString();
        seen.insert(check);
    }
    EXPECT_EQ(seen.size(), 11); // all of 0-9 and X occurred
}

TEST(IdentityNumber, MakeAppendsTheCheckCharacter) {
    // make joins the region, the yyyyMMdd date and the sequence padded to three digits (2 becomes
    // 002), then appends the check character.
    EXPECT_EQ(IdentityNumber::make(QStringLiteral("110105"), QDate(1949, 12, 31), 2),
              QStringLiteral("11010519491231002X"));
    EXPECT_EQ(IdentityNumber::make(QStringLiteral("440524"), QDate(1880, 1, 1), 1),
              QStringLiteral("440524188001010014"));
    // A prefix that is not 17 characters long gets a null QChar instead of a check character.
    EXPECT_TRUE(IdentityNumber::checkCharacter(QStringLiteral("1234")).isNull());
}

} // namespace
