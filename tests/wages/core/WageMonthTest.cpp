/*
 * Checks that WageMonth reads yyyyMM text and gives the same text back, along with the first and
 * last second of the month. It covers leap Februaries and year 1, and rejects bad months, year 0,
 * short or punctuated text, full-width digits and empty text.
 */
#include "WageMonth.h"

#include <gtest/gtest.h>

namespace {

TEST(WageMonth, TextAndInstantsOfRealMonthsOnly) {
    struct Case {
        const char* text;
        const char* first;
        const char* last;
    };
    const Case months[] = {
        {"202402", "2024-02-01 00:00:00", "2024-02-29 23:59:59"}, // a leap year
        {"202302", "2023-02-01 00:00:00", "2023-02-28 23:59:59"},
        {"203012", "2030-12-01 00:00:00", "2030-12-31 23:59:59"},
        {"000101", "0001-01-01 00:00:00", "0001-01-31 23:59:59"},
    };
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    for (const Case& c : months) {
        const auto month = WageMonth::fromText(QString::fromLatin1(c.text));
        ASSERT_TRUE(month.has_value()) << c.text;
        EXPECT_EQ(month->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(month->firstInstant().toString(format), QString::fromLatin1(c.first));
        EXPECT_EQ(month->lastInstant().toString(format), QString::fromLatin1(c.last));
    }
    // "000003" has a valid month but year 0, and "２０２４０１" uses full-width digits; both are
    // refused.
    for (const char* text : {"202413", "202400", "000003", "20241", "2024-1", "２０２４０１", ""})
        EXPECT_FALSE(WageMonth::fromText(QString::fromUtf8(text)).has_value()) << text;
    EXPECT_FALSE(WageMonth::of(2024, 0).has_value());
    EXPECT_EQ(WageMonth::of(2031, 3)->monthText(), QStringLiteral("03"));
    // containing gives the month of any date in it: 13 December 2026 gives 202612.
    EXPECT_EQ(WageMonth::containing(QDate(2026, 12, 13)).text(), QStringLiteral("202612"));
}

} // namespace
