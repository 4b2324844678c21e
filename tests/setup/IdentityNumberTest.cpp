/*
 * Checks IdentityNumber against fixed cases and against a check character computed on its own.
 * Each parameterised case pairs a number with its expected validity, birth date and sex. A second
 * test runs checkCharacter over 1000 sequence numbers and compares every result with
 * expectedIdentityCheck from the test support. A third test checks how make assembles a number.
 */
#include "IdentityNumber.h"
#include "SetupTestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

struct KnownNumber {
    const char* number;
    bool valid;
    const char* birth; // yyyy-MM-dd, empty when there is none
    bool male;
};

class IdentityNumberCase : public ::testing::TestWithParam<KnownNumber> {};

TEST_P(IdentityNumberCase, IsJudgedByItsCheckCharacterAndBirthDate) {
    const KnownNumber& c = GetParam();
    const QString number = QString::fromLatin1(c.number);
    EXPECT_EQ(IdentityNumber::isValid(number), c.valid);
    const QDate birth = IdentityNumber::birthDate(number);
    // An empty birth string marks a number whose date part is not a real date, such as the 30
    // February case, so birthDate must then return an invalid QDate.
    if (*c.birth) {
        EXPECT_EQ(birth, QDate::fromString(QString::fromLatin1(c.birth), QStringLiteral("yyyy-MM-dd")));
    } else {
        EXPECT_FALSE(birth.isValid());
    }
    // Sex is only compared for valid numbers; for invalid ones the male field is not checked.
    if (c.valid) {
        EXPECT_EQ(IdentityNumber::isMale(number), c.male);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Setup, IdentityNumberCase,
    ::testing::Values(
        // The examples of the national standard.
        KnownNumber{"11010519491231002X", true, "1949-12-31", false},
        KnownNumber{"440524188001010014", true, "1880-01-01", true},
        KnownNumber{"11010519491231002x", true, "1949-12-31", false},  // a lower-case x is read as X
        KnownNumber{"110105194912310021", false, "1949-12-31", false}, // wrong check character
        KnownNumber{"440524188001010015", false, "1880-01-01", true},
        KnownNumber{"110105194902300023", false, "", false}, // 30 February
        KnownNumber{"11010519491231002", false, "", false},  // 17 characters
        KnownNumber{"1101051949123100AX", false, "1949-12-31", false}));

TEST(IdentityNumber, CheckCharacterFollowsTheDefinitionForEveryRemainder) {
    QSet<QChar> seen;
    // Only the three-digit sequence varies, zero-padded so that 7 becomes 007, which gives 1000
    // different 17-digit prefixes that together reach every remainder.
    for (int sequence = 0; sequence < 1000; ++sequence) {
        const QString first17 =
            QStringLiteral("33030219900101") + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
        const QChar check = IdentityNumber::checkCharacter(first17);
        // The appended '0' only pads the string to 18 characters; the helper reads just the first
        // 17.
        ASSERT_EQ(check, expectedIdentityCheck(first17 + QLatin1Char('0'))) << first17.toStdString();
        seen.insert(check);
    }
    EXPECT_EQ(seen.size(), 11); // all of 0-9 and X occurred
}

TEST(IdentityNumber, MakeAppendsTheCheckCharacter) {
    // The expected value shows what make produces: the region code, the date as yyyyMMdd, the
    // sequence as three digits, then the check character.
    EXPECT_EQ(IdentityNumber::make(QStringLiteral("110105"), QDate(1949, 12, 31), 2),
              QStringLiteral("11010519491231002X"));
    EXPECT_EQ(IdentityNumber::make(QStringLiteral("440524"), QDate(1880, 1, 1), 1),
              QStringLiteral("440524188001010014"));
    // Fewer than 17 characters give a null QChar instead of a check character.
    EXPECT_TRUE(IdentityNumber::checkCharacter(QStringLiteral("1234")).isNull());
}

} // namespace
