#include "Money.h"

#include <gtest/gtest.h>

TEST(Money, MillionCentsAddUpExactly) {
    Money total;
    for (int i = 0; i < 1'000'000; ++i)
        total += Money::fromDouble(0.01);
    EXPECT_EQ(total, Money::fromString(QStringLiteral("10000.00")));
    EXPECT_EQ(total.toString(2), QStringLiteral("10000.00"));
}
