/*
 * Checks the fixed-point money type: its values are held as whole units of 0.0001, rounded half
 * away from zero when converted from doubles, parsed, formatted or multiplied.
 */
#include "Money.h"

#include <gtest/gtest.h>

TEST(Money, MillionCentsAddUpExactly) {
    Money total;
    // Summing 0.01 a million times must land exactly on 10000, with no drift from binary doubles.
    for (int i = 0; i < 1'000'000; ++i)
        total += Money::fromDouble(0.01);
    EXPECT_EQ(total, Money::fromString(QStringLiteral("10000.00")));
    EXPECT_EQ(total.toString(2), QStringLiteral("10000.00"));
}

TEST(Money, FromDoubleRoundsAtFourDecimalsHalfAwayFromZero) {
    // 0.285 and 2.675 must give exact units despite their binary error; -0.00005 rounds away from
    // zero to -1.
    const std::pair<double, qint64> cases[] = {
        {0.285, 2850},        {1.00005, 10001}, {-1.00005, -10001}, {0.00004, 0},
        {123.45678, 1234568}, {-0.00005, -1},   {2.675, 26750},
    };
    for (const auto& [value, units] : cases)
        EXPECT_EQ(Money::fromDouble(value).units(), units) << value;
}

TEST(Money, ParsesAndFormats) {
    bool ok = false;
    EXPECT_EQ(Money::fromString(QStringLiteral(" 12.5 "), &ok).units(), 125000);
    EXPECT_TRUE(ok);
    Money::fromString(QStringLiteral("12,5"), &ok);
    EXPECT_FALSE(ok);
    Money::fromString(QStringLiteral(""), &ok);
    EXPECT_FALSE(ok);
    // toString(n) rounds units to n decimals half away from zero: 125 units is 0.0125, giving
    // "0.01"; -150 is -0.015, giving "-0.02".
    EXPECT_EQ(Money::fromUnits(-5).toString(4), QStringLiteral("-0.0005"));
    EXPECT_EQ(Money::fromUnits(125).toString(2), QStringLiteral("0.01"));
    EXPECT_EQ(Money::fromUnits(-150).toString(2), QStringLiteral("-0.02"));
    EXPECT_EQ(Money::fromUnits(1234567).toString(0), QStringLiteral("123"));
    // Exponent form parses: 1e2 is 100, or 1000000 units.
    EXPECT_EQ(Money::fromString(QStringLiteral("1e2")).units(), 1000000);
}

TEST(Money, QuantityTimesPriceIsRoundedOnce) {
    // 3 × 0.3333 = 0.9999 exactly; 1.5 × 0.0001 = 0.00015 → 0.0002
    EXPECT_EQ(Money::fromString(QStringLiteral("0.3333")).times(3).units(), 9999);
    EXPECT_EQ(Money::fromUnits(1).times(1.5).units(), 2);
    EXPECT_EQ(Money::fromString(QStringLiteral("2.35")).times(1000000).toString(2),
              QStringLiteral("2350000.00"));
    // -0.12 × 2.5 is exactly -0.3, which is -3000 units.
    EXPECT_EQ(Money::fromString(QStringLiteral("-0.12")).times(2.5).units(), -3000);
    // A quantity with more decimals is not cut short first: 3 × ⅓ is 1, not 0.9999.
    EXPECT_EQ(Money::fromString(QStringLiteral("3")).times(1.0 / 3).toString(4), QStringLiteral("1.0000"));
    EXPECT_EQ(Money::fromString(QStringLiteral("0.3")).times(2.0 / 3).toString(4), QStringLiteral("0.2000"));
}
