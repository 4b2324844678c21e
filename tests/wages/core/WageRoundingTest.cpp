/*
 * Tests rounding half away from zero at the number of decimals a mode gives, for both long double
 * and Money. It also tests finding the decimals at which a records' total rounds to the amount
 * paid.
 */
#include "WageRounding.h"

#include <gtest/gtest.h>

TEST(RoundByMode, RoundsHalfAwayFromZeroAtTheModesPlace) {
    struct Case {
        quint16 mode;
        long double value;
        double expected;
    };
    // 2.4999 at mode 0 gives 2, not 3, so the value is rounded once at the target place. Tiny
    // values such as 1e-9 become 0.
    const Case cases[] = {
        {2, 0.125L, 0.13},         {2, -0.125L, -0.13}, {0, 2.5L, 3.0},           {0, -2.5L, -3.0},
        {1, -0.05L, -0.1},         {0, 2.4999L, 2.0},   {2, 1234.5650L, 1234.57}, {2, 0.0L, 0.0},
        {1, 99.95L, 100.0},        {2, 19.994L, 19.99}, {0, 0.4999999L, 0.0},     {2, 1e-9L, 0.0},
        {0, 999999.5L, 1000000.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundByMode(c.mode, c.value), c.expected)
            << "mode " << c.mode << " value " << double(c.value);
}

TEST(RoundByMode, MoneyOverloadIsExact) {
    EXPECT_EQ(RoundByMode(2, Money::fromString(QStringLiteral("0.125"))),
              Money::fromString(QStringLiteral("0.13")));
    EXPECT_EQ(RoundByMode(0, Money::fromString(QStringLiteral("-2.5"))),
              Money::fromString(QStringLiteral("-3")));
    // 12.3449 at one decimal gives 12.3. Rounding step by step (12.345, then 12.35, then 12.4)
    // would give the wrong result.
    EXPECT_EQ(RoundByMode(1, Money::fromString(QStringLiteral("12.3449"))),
              Money::fromString(QStringLiteral("12.3")));
}

// 24.00 paid 24.00 fits at 2, 1 and 0 decimals, and 2 is returned. 23.49 gives 23, 23.5 and 23.49,
// none of which is 24.00, so there is no result. −7.45 rounds away from zero to −7.50 at one
// decimal.
TEST(PaidRounding, FindsTheRoundingThatMakesTheRecordsTotalThePaidAmount) {
    const auto m = [](const char* text) { return Money::fromString(QString::fromLatin1(text)); };
    const struct {
        const char* total;
        const char* paid;
        std::optional<int> decimals;
    } cases[] = {
        {"24.00", "24.00", 2}, {"24.004", "24.00", 2},           {"24.05", "24.10", 1},
        {"23.50", "24.00", 0}, {"23.49", "24.00", std::nullopt}, {"-7.45", "-7.50", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaidRounding(m(c.total), m(c.paid)), c.decimals) << c.total << " " << c.paid;
    // The unit names the place that the rounding keeps.
    EXPECT_EQ(RoundingUnit(2), QStringLiteral("分"));
    EXPECT_EQ(RoundingUnit(0), QStringLiteral("元"));
}
