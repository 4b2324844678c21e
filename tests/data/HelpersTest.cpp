/*
 * Checks the date-text, week, year-month, repair-copy-name and version helpers against fixed
 * inputs, and checks how the local zone is read once through TZ.
 */
#include "Helpers.h"
#include "LocalZone.h"
#include "Money.h"

#include <QDateTime>
#include <QFileInfo>

#include <ctime>

#include <gtest/gtest.h>

TEST(DateTexts, EightDigitAndChineseForms) {
    const QDate d(2023, 3, 5);
    EXPECT_EQ(DateToYmd(d), QStringLiteral("20230305"));
    EXPECT_EQ(ChineseDate(d), QStringLiteral("2023年3月5日"));
    EXPECT_EQ(DateToYmd(QDate(2024, 12, 31)), QStringLiteral("20241231"));
    // TodayYmd must match today's date formatted by the same DateToYmd.
    EXPECT_EQ(TodayYmd(), DateToYmd(QDate::currentDate()));
}

TEST(DateTexts, WeekdayNamesRunSundayToSaturday) {
    // 2023-03-05 was a Sunday.
    const char* const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    // addDays(i) from a Sunday walks one full week, so index 0 is Sunday.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(WeekdayName(QDate(2023, 3, 5).addDays(i)), QString::fromUtf8(names[i]));
}

TEST(DateTexts, WeekOfYearChangesOnSundays) {
    struct Case {
        QDate date;
        int week;
    };
    // Weeks start on Sunday and week 1 is the one holding 1 January; 2024-12-31 therefore falls in
    // week 53.
    const Case cases[] = {
        {QDate(2023, 1, 1), 1}, // a Sunday
        {QDate(2023, 1, 7), 1}, // Saturday of the same week
        {QDate(2023, 1, 8), 2}, // next Sunday
        {QDate(2022, 1, 1), 1}, // a Saturday: week 1 holds only 1 January
        {QDate(2022, 1, 2), 2}, // the first Sunday after it
        {QDate(2024, 12, 31), 53}, {QDate(2023, 3, 5), 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeekOfYear(c.date), c.week) << c.date.toString().toStdString();
}

TEST(IsValidYearMonth, SixDigitsNamingARealMonth) {
    // Only six digits naming months 01 to 12 pass; 000012 is refused even though its last two
    // digits form a valid month.
    const std::pair<const char*, bool> cases[] = {
        {"202302", true},  {"202312", true}, {"202301", true},  {"202313", false},
        {"202300", false}, {"2023", false},  {"20230", false},  {"2023022", false},
        {"2023a1", false}, {"", false},      {"000012", false}, {"2023-1", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(IsValidYearMonth(QString::fromUtf8(text)), valid) << text;
}

TEST(RepairCopyName, CutsAtTheFirstDot) {
    // The stem is the file name up to its first dot; a name with no dot, or one starting with a
    // dot, leaves an empty stem before the suffix.
    EXPECT_EQ(PreRepairCopyName(QStringLiteral("/x/db.mdb")), QStringLiteral("db修复前备份.mdb"));
    EXPECT_EQ(PreRepairCopyName(QStringLiteral("/x/a.b.mdb")), QStringLiteral("a修复前备份.mdb"));
    EXPECT_EQ(PreRepairCopyName(QStringLiteral("/x/nodot")), QStringLiteral("修复前备份.mdb"));
    EXPECT_EQ(PreRepairCopyName(QStringLiteral("/x/.mdb")), QStringLiteral("修复前备份.mdb"));
}

TEST(ProgramVersion, HasFourNumbers) {
    EXPECT_EQ(ProgramVersion().split(QLatin1Char('.')).size(), 4);
}

// The local zone is read once through TZ, which a user's own setting
// overrides; local dates come out the same either way.
TEST(LocalZoneTest, NamesTheZoneFileOnlyWhenTzIsUnset) {
    const QByteArray saved = qgetenv("TZ");
    // Whether TZ was set is kept separately, since an empty value differs from an unset one.
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    // Taken before TZ changes, so the later comparison shows that local times convert the same
    // way.
    const qint64 msecs = QDateTime(QDate(2024, 5, 6), QTime(8, 30)).toMSecsSinceEpoch();

    qunsetenv("TZ");
    ReadLocalZoneOnce();
    if (QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    }
    EXPECT_EQ(QDateTime(QDate(2024, 5, 6), QTime(8, 30)).toMSecsSinceEpoch(), msecs);

    qputenv("TZ", "UTC");
    ReadLocalZoneOnce();
    // A TZ the user already set is left as it is.
    EXPECT_EQ(qgetenv("TZ"), QByteArray("UTC"));

    if (wasSet)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    // tzset makes the C library read the restored TZ again.
    tzset();
}
