/*
 * Fills a new account database with a garment factory's demo books: workshops, processes, priced
 * products, employees, fixed wages, plans, attendance, piece-work, time-work and deduction
 * records, the company row, a clerk and a backup row. DemoBuilder runs these steps in a fixed
 * order inside one transaction, all drawing from one seeded Random, so the same Options give the
 * same rows and moving a step changes every value drawn after it. planPeriod fixes job counts and
 * working days first. Later steps share the employees, price rows and plan candidates kept in
 * members.
 */
#include "DemoData.h"

#include "DateText.h"
#include "DbConnection.h"
#include "DbError.h"
#include "IdentityNumber.h"
#include "Logo.h"
#include "Money.h"
#include "PasswordHash.h"
#include "PreparedInsert.h"
#include "ReferenceData.h"
#include "Setup.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace Setup {

namespace {

// A fixed seed: the same options give the same books.
constexpr quint64 kSeed = 20240531;

// Our own helpers over the engine, whose output the standard fixes, so that
// the books do not depend on a library's distributions.
class Random {
public:
    // The engine is seeded once per builder, so every draw depends on how many draws came before
    // it.
    explicit Random(quint64 seed) : m_engine(seed) {}
    // Returns 0..n-1 from the engine's output modulo n; n of 0 or 1 gives 0 without drawing.
    int below(int n) { return n <= 1 ? 0 : int(m_engine() % quint64(n)); }
    // Both ends included, e.g. between(1, 3) returns 1, 2 or 3.
    int between(int low, int high) { return low + below(high - low + 1); }
    // Keeps the top 53 bits and scales them by 2^53, giving a double in [0, 1) that can never
    // reach 1.
    double unit() { return double(m_engine() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double low, double high) { return low + (high - low) * unit(); }
    bool chance(double p) { return unit() < p; }
    template <typename T> const T& pick(const QList<T>& list) { return list[below(int(list.size()))]; }
    // One draw per digit; the text may start with zeros, as card and phone numbers can.
    QString digits(int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QLatin1Char(char('0' + below(10)));
        return text;
    }

private:
    std::mt19937_64 m_engine;
};

struct Workshop {
    const char* dm;
    const char* mc;
    const char* fzr;
    const char* bz;
};
// Index order matters: Process::workshop, JobType::workshop and the plan departments refer to
// these rows by position, and employees are numbered in this order.
const Workshop kWorkshops[] = {
    {"01", "裁剪车间", "赵建国", "铺布、裁剪"},
    {"02", "缝制车间", "孙美华", "合缝、锁边、上领上袖、钉扣、装拉链"},
    {"03", "整烫车间", "周志强", "整烫定型"},
    {"04", "包装车间", "吴秀英", "成品质检、包装入库"},
};
constexpr int kWorkshopCount = int(std::size(kWorkshops));

struct Process {
    const char* id;
    const char* name;
    double price; // reference piece price in yuan
    // Index into kWorkshops; pieceWork and plans file candidates under this workshop.
    int workshop;
};
const Process kProcesses[] = {
    {"01", "裁剪", 0.30, 0}, {"02", "合缝", 0.80, 1}, {"03", "锁边", 0.40, 1},   {"04", "上领", 0.90, 1},
    {"05", "上袖", 0.70, 1}, {"06", "钉扣", 0.25, 1}, {"07", "装拉链", 0.60, 1}, {"08", "整烫", 0.50, 2},
    {"09", "质检", 0.15, 3}, {"10", "包装", 0.20, 3},
};
constexpr int kProcessCount = int(std::size(kProcesses));
// Index into kProcesses of 裁剪. Cut quantities are rounded to multiples of ten and never fall below
// ten.
constexpr int kCutting = 0; // cut pieces are counted in layers of ten

struct Product {
    const char* dm;
    const char* mc;
    const char* unit;
    double factor; // how much harder than the reference garment
    // Indexes into kProcesses; each becomes one pmgx price row for the product, in this order.
    std::vector<int> processes;
    const char* bz;
};
const Product kProducts[] = {
    {"P001", "男士长袖衬衫", "件", 1.2, {0, 3, 4, 5, 7, 9}, "纯棉免烫"},
    {"P002", "女士短袖衬衫", "件", 1.0, {0, 1, 3, 5, 7, 9}, ""},
    {"P003", "休闲西裤", "条", 1.1, {0, 1, 2, 6, 7}, ""},
    {"P004", "牛仔裤", "条", 1.3, {0, 1, 2, 6, 9}, "水洗外发"},
    {"P005", "圆领T恤", "件", 0.7, {0, 1, 2, 9}, ""},
    {"P006", "连衣裙", "件", 1.4, {0, 1, 2, 6, 7}, ""},
    {"P007", "立领夹克", "件", 1.6, {0, 1, 4, 6, 9}, ""},
    {"P008", "工装套装", "套", 1.5, {0, 1, 5, 9}, "上衣、裤子各一件"},
    {"P009", "运动裤", "条", 0.8, {0, 1, 2}, ""},
    {"P010", "POLO衫", "件", 0.9, {0, 3, 5, 8}, ""},
    {"P011", "儿童套装", "套", 1.0, {0, 1, 2, 8, 9}, ""},
    {"P012", "羽绒马甲", "件", 1.5, {0, 1, 6, 8}, "防钻绒面料"},
};
constexpr int kProductCount = int(std::size(kProducts));
constexpr int kPlansPerMonth = 3;

struct JobType {
    const char* id;
    const char* name;
    int process; // index into kProcesses, -1 for time work
    int workshop;
    // Fraction of the employees given this job; planPeriod floors n × share, and the job at
    // kLargestJob takes what the floors leave.
    double share;
    // Chance that an employee of this job is drawn as a woman.
    double femaleShare;
    int allowance; // 岗位津贴
};
const JobType kJobTypes[] = {
    {"01", "裁剪工", 0, 0, 0.12, 0.3, 200},  {"02", "平缝工", 1, 1, 0.20, 0.9, 150},
    {"03", "锁边工", 2, 1, 0.10, 0.85, 150}, {"04", "上领上袖工", 3, 1, 0.10, 0.8, 180},
    {"05", "钉扣工", 5, 1, 0.05, 0.9, 120},  {"06", "拉链工", 6, 1, 0.05, 0.85, 150},
    {"07", "整烫工", 7, 2, 0.12, 0.5, 200},  {"08", "质检员", 8, 3, 0.07, 0.8, 250},
    {"09", "包装工", 9, 3, 0.11, 0.6, 100},  {"10", "机修工", -1, 1, 0.04, 0.1, 300},
    {"11", "杂工", -1, 3, 0.04, 0.5, 100},
};
constexpr int kJobTypeCount = int(std::size(kJobTypes));
// Index of 平缝工, the largest share, e.g. 60 employees floor to 58 over all jobs and the two left
// over go to this job.
constexpr int kLargestJob = 1; // takes what rounding leaves over

const QStringList kSurnames =
    QStringLiteral("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 韩 冯 邓 "
                   "曹 彭 曾 肖 田 董 袁 潘 于 "
                   "蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 姚 卢 姜 崔 钟 谭 陆 汪 范 金 石 廖 贾 夏 韦 方 白 "
                   "邹 孟 熊 秦 邱 江 尹 薛 "
                   "段 雷 侯 龙 史 陶 黎 贺 顾 毛 郝 龚 邵 万 钱 严 覃 武 戴 莫 孔 向 汤")
        .split(QLatin1Char(' '));
const QStringList kMaleNames =
    QStringLiteral("伟 强 磊 军 勇 杰 涛 明 超 刚 平 辉 鹏 华 飞 鑫 波 斌 宇 浩 凯 健 俊 帆 帅 旭 宁 龙 林 "
                   "建 国 志 海 峰 东 文 亮 成 兵 江 洪 "
                   "福 德 春 家 振 永 庆 荣 生")
        .split(QLatin1Char(' '));
const QStringList kFemaleNames = QStringLiteral("芳 娜 敏 静 丽 艳 娟 霞 秀 玲 燕 红 梅 琴 云 莲 英 慧 婷 雪 "
                                                "琳 萍 兰 凤 洁 颖 倩 月 翠 春 桂 菊 晶 佳 欣 怡 蓉 珍 彩 素")
                                     .split(QLatin1Char(' '));
const QStringList kTowns =
    QStringLiteral("城关镇 东城街道 新华乡 龙泉镇 太平镇 河口镇 青山乡 石桥镇 白沙镇 长乐乡")
        .split(QLatin1Char(' '));
const QStringList kMobilePrefixes =
    QStringLiteral(
        "130 131 132 133 135 136 137 138 139 150 151 152 155 157 158 159 176 177 180 181 186 187 188 189 199")
        .split(QLatin1Char(' '));
const QStringList kCustomers =
    QStringLiteral("宁波海曙外贸公司 杭州衣尚服饰 上海锦程贸易 义乌恒通商贸 温州佳美制衣")
        .split(QLatin1Char(' '));
const QStringList kRepairWork =
    QStringLiteral("设备维修 设备保养 更换机针 调试平缝机 检修熨烫台").split(QLatin1Char(' '));
const QStringList kHelperWork =
    QStringLiteral("物料搬运 车间清洁 仓库整理 辅料发放 样衣整理").split(QLatin1Char(' '));
const QStringList kDeductions =
    QStringLiteral("迟到扣款 质量返工扣款 损坏工具赔偿 违反车间纪律 浪费面料扣款").split(QLatin1Char(' '));
const QStringList kOvertime = QStringLiteral("周日加班 赶货加班 夜班补贴 节假日加班").split(QLatin1Char(' '));

// Zero-padded decimal text, e.g. code(7, 4) gives "0007"; a number wider than `width` is not cut.
QString code(int number, int width) {
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

double roundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Passes the amount through Money so stored amounts have its precision rather than the raw
// double's.
QVariant money(double yuan) {
    return Money::fromDouble(yuan).toDouble();
}

// A debit card number: the bank's prefix, digits and a Luhn check digit.
QString cardNumber(Random& random, const QString& prefix) {
    // The body is the prefix plus 12 digits; the check digit is appended after it, so doubling
    // starts at the rightmost body digit (i = 0).
    const QString body = prefix + random.digits(12);
    int sum = 0;
    for (int i = 0; i < body.size(); ++i) {
        int d = body[body.size() - 1 - i].unicode() - '0';
        if (i % 2 == 0) {
            d *= 2;
            // A doubled digit above 9 counts as the sum of its digits, e.g. 7 → 14 → 5.
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    // The check digit brings the total to a multiple of ten, e.g. a sum of 37 gives 3; a sum
    // already ending in 0 gives 0.
    return body + QLatin1Char(char('0' + (10 - sum % 10) % 10));
}

// Spreads `total` items over slots in proportion to the slots' weights,
// giving exactly `total` in all.
class Spreader {
public:
    // A weight sum of zero is raised to one so next() never divides by zero; all slots then get
    // nothing until the total is reached.
    Spreader(qint64 total, qint64 weightSum) : m_total(total), m_weightSum(std::max<qint64>(weightSum, 1)) {}
    // Hands each slot the difference between floor(total × cumulative / weightSum) after and
    // before it. For example, total 10 over weights 1, 1, 2 (sum 4) gives 2, 3 and 5. The sum is
    // exact once every weight has been passed. The product is taken in 128 bits so large totals
    // cannot overflow.
    int next(int weight) {
        m_cumulative += weight;
        const qint64 upTo = qint64((__int128)m_total * m_cumulative / m_weightSum);
        const int n = int(upTo - m_done);
        m_done = upTo;
        return n;
    }

private:
    qint64 m_total;
    qint64 m_weightSum;
    qint64 m_cumulative = 0;
    qint64 m_done = 0;
};

// The date-time texts of work records: a day and a time of day.
class Stamps {
public:
    // Builds the 1440 "HH:MM:" texts and the 60 second texts once, so each record's stamp is three
    // appends rather than a date format.
    Stamps() {
        for (int minute = 0; minute < 24 * 60; ++minute)
            m_minutes << QStringLiteral("%1:%2:").arg(code(minute / 60, 2), code(minute % 60, 2));
        for (int second = 0; second < 60; ++second)
            m_seconds << code(second, 2);
    }
    // `dayPrefix` is "yyyy-MM-dd " (11 characters), giving a 19-character "yyyy-MM-dd HH:MM:SS";
    // minuteOfDay must be 0..1439 and second 0..59.
    QString make(const QString& dayPrefix, int minuteOfDay, int second) const {
        QString text;
        text.reserve(19);
        text += dayPrefix;
        text += m_minutes[minuteOfDay];
        text += m_seconds[second];
        return text;
    }

private:
    QStringList m_minutes;
    QStringList m_seconds;
};

// One demo employee as the later steps need it: bh is the employee number, job and workshop are
// indexes into the tables, and vXh and vCjdm hold the inserted row's id and workshop code ready to
// bind.
struct Employee {
    qint64 xh = 0;
    QString bh;
    int job = 0;
    int workshop = 0;
    // False for an employee marked as having left; such employees get fixed wages but no
    // attendance or work records.
    bool active = true;
    bool leader = false;
    // Pay per hour for time-work records; piece workers keep 15.
    double hourly = 15;
    QVariant vXh;
    QVariant vCjdm;
};

struct PriceRow { // one row of pmgx
    int product;
    int process;
    double price;
    // Standard daily quantity stored in mrbzgzl; pieceWork and currentMonthWork draw quantities
    // around it.
    int target;
    QVariant vPmdm;
    QVariant vGxdm;
    QVariant vDj;
};

struct Plan {
    QString id;
    int month;
    std::vector<int> products;
    QVariant vId;
};

// One line of work an employee can book: a plan by index into m_plans and a price row by index
// into m_rows.
struct Candidate {
    int plan;
    int row;
};

class DemoBuilder {
public:
    DemoBuilder(DbConnection& connection, const Options& options, const QString& backupFolder)
        : m_db(connection), m_options(options), m_backupFolder(backupFolder), m_random(kSeed) {}

    void build();

private:
    void say(const QString& text) const {
        if (m_options.progress)
            m_options.progress(text);
    }
    void planPeriod();
    void masterData();
    void employees();
    void fixedWages();
    void plans();
    void attendance();
    void pieceWork();
    void timeWork();
    void deductions();
    void currentMonthWork();
    void companyAndOperators();

    // Keyed by employee index × 100000 + day index; day indexes stay far below 100000 because the
    // period is at most 60 months.
    bool onLeave(int employee, int day) const { return m_leave.contains(qint64(employee) * 100000 + day); }

    // The QVariant members hold values bound into many inserts, so they are built once rather than
    // per row.
    DbConnection& m_db;
    const Options& m_options;
    QString m_backupFolder;
    Random m_random;
    Stamps m_stamps;

    QDate m_today;
    QDate m_demoMonth;
    QDate m_periodStart;
    int m_months = 1;
    std::vector<QDate> m_days;
    // For each entry of m_days, the months since m_periodStart; the last month, m_months - 1, is
    // the demo month.
    std::vector<int> m_dayMonth;
    QStringList m_dayPrefix;
    // The day a work day's records were typed in: the next working morning.
    QStringList m_entryPrefix;

    int m_jobCount[kJobTypeCount] = {};
    std::vector<Employee> m_employees;
    std::vector<int> m_pieceWorkers;
    std::vector<int> m_timeWorkers;
    std::vector<int> m_active;
    QSet<qint64> m_leave;

    std::vector<PriceRow> m_rows;
    std::vector<std::vector<int>> m_productRows;
    std::vector<Plan> m_plans;
    // Per month: the plan lines and processes open to each workshop and to
    // each process.
    std::vector<std::vector<std::vector<Candidate>>> m_byWorkshop;
    std::vector<std::vector<std::vector<Candidate>>> m_byProcess;
    std::vector<std::vector<Candidate>> m_byMonth;

    QVariant m_clerk = kDemoClerkName;
    QVariant m_administrator = kAdministratorName;
};

void DemoBuilder::planPeriod() {
    // Options::today, when valid, replaces the clock, so a run for a fixed date gives the same
    // books on any day.
    m_today = m_options.today.isValid() ? m_options.today : QDate::currentDate();
    m_demoMonth = demoMonth(m_options);

    const int n = m_options.employees;
    int assigned = 0;
    for (int j = 0; j < kJobTypeCount; ++j) {
        // Floors each job's share of n, e.g. 60 × 0.12 = 7.2 gives seven cutters.
        m_jobCount[j] = int(std::floor(n * kJobTypes[j].share));
        assigned += m_jobCount[j];
    }
    m_jobCount[kLargestJob] += n - assigned;

    // A sized book spans enough months for the asked records at about three per piece worker and
    // work day, e.g. 56 piece workers give 56 × 26 × 3 = 4368 a month, so 10000 records span three
    // months; the span is clamped to 1..60. A count of zero or less keeps one month.
    if (m_options.pieceRecords > 0) {
        // About three records per piece worker and work day; a larger book
        // reaches further back.
        qint64 pieceWorkers = 0;
        for (int j = 0; j < kJobTypeCount; ++j)
            if (kJobTypes[j].process >= 0)
                pieceWorkers += m_jobCount[j];
        const qint64 perMonth = std::max<qint64>(1, pieceWorkers * 26 * 3);
        m_months = int(std::clamp<qint64>((m_options.pieceRecords + perMonth - 1) / perMonth, 1, 60));
    }
    // The period ends with the demo month, the month before today's, and starts m_months - 1
    // months earlier.
    m_periodStart = m_demoMonth.addMonths(-(m_months - 1));
    const QDate end = m_demoMonth.addMonths(1);
    for (QDate d = m_periodStart; d < end; d = d.addDays(1)) {
        if (d.dayOfWeek() == Qt::Sunday)
            continue; // the factory works six days a week
        m_days.push_back(d);
        m_dayMonth.push_back((d.year() - m_periodStart.year()) * 12 + d.month() - m_periodStart.month());
        m_dayPrefix << d.toString(QStringLiteral("yyyy-MM-dd "));
        // The entry day skips Sunday, so Saturday's work is entered on Monday.
        QDate entry = d.addDays(1);
        if (entry.dayOfWeek() == Qt::Sunday)
            entry = entry.addDays(1);
        m_entryPrefix << entry.toString(QStringLiteral("yyyy-MM-dd "));
    }
}

void DemoBuilder::masterData() {
    PreparedInsert workshop(m_db, QStringLiteral("insert into chejian(dm, mc, fzr, bz) values(?, ?, ?, ?)"));
    for (const Workshop& w : kWorkshops)
        workshop.run({QString::fromUtf8(w.dm), QString::fromUtf8(w.mc), QString::fromUtf8(w.fzr),
                      QString::fromUtf8(w.bz)});

    PreparedInsert process(m_db, QStringLiteral("insert into workproc(id, name, ckdj) values(?, ?, ?)"));
    for (const Process& p : kProcesses)
        process.run({QString::fromUtf8(p.id), QString::fromUtf8(p.name), money(p.price)});

    PreparedInsert jobType(m_db, QStringLiteral("insert into gwgz(id, name, gx) values(?, ?, ?)"));
    for (const JobType& j : kJobTypes)
        jobType.run({QString::fromUtf8(j.id), QString::fromUtf8(j.name),
                     j.process >= 0 ? QVariant(QString::fromUtf8(kProcesses[j.process].id)) : QVariant()});

    PreparedInsert product(m_db,
                           QStringLiteral("insert into pinming(dm, mc, jldw, dj, bz) values(?, ?, ?, ?, ?)"));
    PreparedInsert price(
        m_db, QStringLiteral("insert into pmgx(pmdm, gxdm, gxmc, dj, mrbzgzl) values(?, ?, ?, ?, ?)"));
    // m_productRows[p] lists the indexes in m_rows of product p's price rows; plans and
    // currentMonthWork look rows up through it.
    m_productRows.resize(kProductCount);
    for (int p = 0; p < kProductCount; ++p) {
        const Product& pr = kProducts[p];
        // The product's price is what all its processes pay together.
        double total = 0;
        for (int process : pr.processes)
            total += roundTo(kProcesses[process].price * pr.factor, 2);
        product.run({QString::fromUtf8(pr.dm), QString::fromUtf8(pr.mc), QString::fromUtf8(pr.unit),
                     money(total), QString::fromUtf8(pr.bz)});
        for (int process : pr.processes) {
            const Process& proc = kProcesses[process];
            const double dj = roundTo(proc.price * pr.factor, 2);
            // A day's target earns about 150 yuan.
            const int target = std::max(10, int(std::lround(150.0 / dj / 10.0)) * 10);
            PriceRow row{p,        process, dj, target, QString::fromUtf8(pr.dm), QString::fromUtf8(proc.id),
                         money(dj)};
            price.run({row.vPmdm, row.vGxdm, QString::fromUtf8(proc.name), row.vDj, target});
            m_productRows[p].push_back(int(m_rows.size()));
            m_rows.push_back(row);
        }
    }
}

void DemoBuilder::employees() {
    say(QStringLiteral("职工 %1 人").arg(m_options.employees));
    const QList<NativePlace>& places = nativePlaces();
    // Most workers come from the inland provinces.
    const QList<int> placeWeights = {1, 1, 3, 2, 4, 2, 2, 3, 3, 2};
    int placeWeightSum = 0;
    for (int w : placeWeights)
        placeWeightSum += w;
    const QList<Bank>& bankList = banks();

    // Employee numbers are at least four digits and wide enough for the count, e.g. 60 employees
    // are numbered 0001 to 0060.
    const int width = std::max(4, int(QString::number(m_options.employees).size()));
    QSet<QString> names;
    const QDate earliestHire(2006, 3, 1);
    // Everyone is hired at least 30 days before the period's first day.
    const QDate latestHire = m_periodStart.addDays(-30);

    PreparedInsert insert(
        m_db, QStringLiteral(
                  "insert into zgqk(bh, xm, xb, sr, sfzh, jtzz, gddh, yddh, yb, gzsj, mz, zt, bz, czr, cjdm, "
                  "jg, shbxhm, gwgz, xykh, bank) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?)"));

    // Employees are numbered workshop by workshop; the first of each
    // workshop leads its team.
    std::vector<int> order;
    for (int w = 0; w < kWorkshopCount; ++w)
        for (int j = 0; j < kJobTypeCount; ++j)
            if (kJobTypes[j].workshop == w)
                for (int k = 0; k < m_jobCount[j]; ++k)
                    order.push_back(j);

    // For ten or more employees, about one in forty leave, rounded up from n + 29, e.g. 60 gives
    // 2; fewer than ten lose no one.
    const int leaving = m_options.employees >= 10 ? (m_options.employees + 29) / 40 : 0;
    std::vector<bool> left(order.size(), false);
    for (int k = 0, tries = 0; k < leaving && tries < 1000; ++tries) {
        const int i = m_random.below(int(order.size()));
        // Only piece workers who are not the first of their workshop may leave. An index whose
        // predecessor is in another workshop is a leader, and index 0 is always one. The 1000
        // tries bound the loop when too few candidates remain.
        if (left[size_t(i)] || kJobTypes[order[size_t(i)]].process < 0 || i == 0 ||
            kJobTypes[order[size_t(i)]].workshop != kJobTypes[order[size_t(i - 1)]].workshop)
            continue;
        left[size_t(i)] = true;
        ++k;
    }

    int previousWorkshop = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        const JobType& job = kJobTypes[order[i]];
        Employee e;
        e.bh = code(int(i) + 1, width);
        e.job = order[i];
        e.workshop = job.workshop;
        e.leader = job.workshop != previousWorkshop;
        previousWorkshop = job.workshop;
        e.active = !left[i];
        // Time workers are paid 16.0 to 22.0 an hour in half-yuan steps.
        e.hourly = job.process < 0 ? m_random.between(32, 44) / 2.0 : 15.0;

        const bool female = m_random.chance(job.femaleShare);
        QString name;
        do {
            name = m_random.pick(kSurnames);
            const QStringList& given = female ? kFemaleNames : kMaleNames;
            name += m_random.pick(given);
            if (m_random.chance(0.6))
                name += m_random.pick(given);
        } while (names.contains(name) && names.size() < 20000);
        names.insert(name);

        // Weighted pick: subtract weights until the remainder falls inside one, e.g. pick 5 passes
        // weights 1, 1 and 3 and lands on index 3.
        int pick = m_random.below(placeWeightSum);
        int placeIndex = 0;
        while (pick >= placeWeights[placeIndex])
            pick -= placeWeights[placeIndex++];
        const NativePlace& place = places[placeIndex];

        // Averaging two draws makes ages near the middle of 19..52 more common than the ends.
        const int age = (m_random.between(19, 52) + m_random.between(19, 52)) / 2;
        const QDate birth = m_periodStart.addYears(-age).addDays(-m_random.between(0, 364));
        // The last digit of the sequence is even for women and odd for men, as the identity
        // number's sex digit requires.
        const int sequence =
            m_random.below(100) * 10 + (female ? 2 * m_random.below(5) : 2 * m_random.below(5) + 1);
        const QString identity = IdentityNumber::make(place.area, birth, sequence);

        // Hired from the later of the earliest hire date and the 18th birthday. When that is
        // already past latestHire, the span is clamped to one day and the hire date is firstHire.
        const QDate firstHire = std::max(earliestHire, birth.addYears(18));
        const QDate hire =
            firstHire.addDays(m_random.below(int(std::max<qint64>(1, firstHire.daysTo(latestHire) + 1))));
        QString remark;
        if (!e.active) {
            // Leaving falls between halfway and the end of the span from hire to the period start,
            // and at least one day after hire.
            const QDate leftOn =
                hire.addDays(std::max<qint64>(1, hire.daysTo(m_periodStart) * (0.5 + 0.5 * m_random.unit())));
            remark = QStringLiteral("%1年%2月离职").arg(leftOn.year()).arg(leftOn.month());
        } else if (e.leader) {
            remark = QStringLiteral("班组长");
        }

        QString nationality = QStringLiteral("01");
        if (place.id == QStringLiteral("09") && m_random.chance(0.2))
            nationality = m_random.chance(0.7) ? QStringLiteral("06") : QStringLiteral("09"); // 苗族, 布依族
        else if ((place.id == QStringLiteral("07") || place.id == QStringLiteral("10")) &&
                 m_random.chance(0.12))
            nationality = QStringLiteral("15"); // 土家族
        else if (place.id == QStringLiteral("05") && m_random.chance(0.04))
            nationality = QStringLiteral("03"); // 回族

        const Bank& bank = bankList[m_random.below(int(bankList.size()))];
        const QString address = place.address + m_random.pick(kTowns) +
                                QStringLiteral("%1村%2组%3号")
                                    .arg(QChar(u"东南西北前后上下"[m_random.below(8)]))
                                    .arg(m_random.between(1, 12))
                                    .arg(m_random.between(1, 88));
        const QVariant landline =
            m_random.chance(0.15) ? QVariant(QStringLiteral("0574-8") + m_random.digits(7)) : QVariant();

        // The identity number is written into both sfzh and shbxhm, and the employee's workshop
        // code into cjdm.
        insert.run({e.bh,
                    name,
                    female ? QStringLiteral("女") : QStringLiteral("男"),
                    DateText::fromDate(birth),
                    identity,
                    address,
                    landline,
                    m_random.pick(kMobilePrefixes) + m_random.digits(8),
                    place.postcode,
                    DateText::fromDate(hire),
                    nationality,
                    e.active ? QStringLiteral("在职") : QStringLiteral("离职"),
                    remark.isEmpty() ? QVariant() : QVariant(remark),
                    m_administrator,
                    QString::fromUtf8(kWorkshops[e.workshop].dm),
                    place.id,
                    identity,
                    QString::fromUtf8(job.id),
                    cardNumber(m_random, bank.cardPrefix),
                    bank.id});
        // The generated row id; work records refer to employees by it, not by bh.
        e.xh = insert.lastInsertId();
        e.vXh = e.xh;
        e.vCjdm = QString::fromUtf8(kWorkshops[e.workshop].dm);
        const int index = int(m_employees.size());
        // Only active employees enter the lists later steps draw from, split by whether their job
        // has a process.
        if (e.active) {
            m_active.push_back(index);
            (job.process >= 0 ? m_pieceWorkers : m_timeWorkers).push_back(index);
        }
        m_employees.push_back(e);
    }
}

void DemoBuilder::fixedWages() {
    PreparedInsert item(
        m_db, QStringLiteral("insert into gzdmb(dm, mc, kk, autocal, jsffdm) values(?, ?, ?, 0, null)"));
    // Items 04 has kk = 1 and the others 0; GL and KQ below are inserted per employee without an
    // item row here.
    item.run({QStringLiteral("01"), QStringLiteral("基本工资"), 0});
    item.run({QStringLiteral("02"), QStringLiteral("岗位津贴"), 0});
    item.run({QStringLiteral("03"), QStringLiteral("伙食补贴"), 0});
    item.run({QStringLiteral("04"), QStringLiteral("住房公积金"), 1});

    // Every employee has the user items and the two computed ones, whose
    // amounts the monthly wage sheet fills in.
    PreparedInsert wage(m_db, QStringLiteral("insert into gdgz(zgbh, gzxmdm, je) values(?, ?, ?)"));
    for (const Employee& e : m_employees) {
        const JobType& job = kJobTypes[e.job];
        // Time workers get 1500 base pay and piece workers 800; leaders add 300 to their job
        // allowance.
        const double base = job.process < 0 ? 1500 : 800;
        wage.run({e.bh, QStringLiteral("01"), money(base)});
        wage.run({e.bh, QStringLiteral("02"), money(job.allowance + (e.leader ? 300 : 0))});
        wage.run({e.bh, QStringLiteral("03"), money(200)});
        wage.run({e.bh, QStringLiteral("04"), money(150)});
        wage.run({e.bh, QStringLiteral("GL"), money(0)});
        wage.run({e.bh, QStringLiteral("KQ"), money(0)});
    }
}

void DemoBuilder::plans() {
    PreparedInsert plan(m_db, QStringLiteral("insert into plan(id, rq, dep_id, bz) values(?, ?, ?, ?)"));
    PreparedInsert line(
        m_db,
        QStringLiteral("insert into workplan(ID, pmdm, amount, [memo], makedate) values(?, ?, ?, ?, ?)"));
    // Candidate tables are rebuilt per month, since each month has its own plans.
    m_byWorkshop.assign(size_t(m_months), std::vector<std::vector<Candidate>>(kWorkshopCount));
    m_byProcess.assign(size_t(m_months), std::vector<std::vector<Candidate>>(kProcessCount));
    m_byMonth.assign(size_t(m_months), {});

    // Three orders a month share the twelve products among them; the plans
    // are made on the first of the month. Asked for a number of plans, the
    // months share them out and each plan takes three to eight products.
    for (int m = 0; m < m_months; ++m) {
        const QDate first = m_periodStart.addMonths(m);
        const qint64 asked = m_options.plans;
        const int plansThisMonth =
            asked > 0 ? std::max(1, int((m + 1) * asked / m_months - m * asked / m_months)) : kPlansPerMonth;
        for (int k = 0; k < plansThisMonth; ++k) {
            Plan p;
            p.id = QStringLiteral("JH%1-%2").arg(first.toString(QStringLiteral("yyyyMM"))).arg(k + 1);
            p.vId = p.id;
            p.month = m;
            if (m_options.plans > 0) {
                std::vector<int> all(kProductCount);
                std::iota(all.begin(), all.end(), 0);
                const int count = m_random.between(3, 8);
                // A partial shuffle draws `count` distinct products, then sorts them so plan lines
                // appear in product order.
                for (int i = 0; i < count; ++i) {
                    const int pick = i + m_random.below(kProductCount - i);
                    std::swap(all[size_t(i)], all[size_t(pick)]);
                    p.products.push_back(all[size_t(i)]);
                }
                std::sort(p.products.begin(), p.products.end());
            } else {
                // Product p goes to plan (p + m) mod 3, so each month's three plans cover all
                // twelve products, four each, and the split shifts by month.
                for (int product = 0; product < kProductCount; ++product)
                    if ((product + m) % kPlansPerMonth == k)
                        p.products.push_back(product);
            }
            const int planIndex = int(m_plans.size());
            plan.run({p.id, first.toString(QStringLiteral("yyyyMMdd")),
                      QString::fromUtf8(kWorkshops[(k + 1) % kWorkshopCount].dm),
                      QStringLiteral("订单号 DD%1%2，客户：%3")
                          .arg(first.toString(QStringLiteral("yyMM")))
                          .arg(code(k + 1, 2))
                          .arg(m_random.pick(kCustomers))});
            for (int product : p.products) {
                // Lines start with amount 0; pieceWork sets each amount from the work booked on
                // it.
                line.run({p.vId, QString::fromUtf8(kProducts[product].dm), 0, QVariant(),
                          first.toString(QStringLiteral("yyyy-MM-dd 08:30:00"))});
                for (int row : m_productRows[size_t(product)]) {
                    const Candidate c{planIndex, row};
                    const int process = m_rows[size_t(row)].process;
                    m_byWorkshop[size_t(m)][size_t(kProcesses[process].workshop)].push_back(c);
                    m_byProcess[size_t(m)][size_t(process)].push_back(c);
                    m_byMonth[size_t(m)].push_back(c);
                }
            }
            m_plans.push_back(p);
        }
    }

    // This month's order, not started yet, for entering work at once.
    const QDate thisMonth(m_today.year(), m_today.month(), 1);
    const QString id = QStringLiteral("JH%1-1").arg(thisMonth.toString(QStringLiteral("yyyyMM")));
    plan.run({id, thisMonth.toString(QStringLiteral("yyyyMMdd")), QString::fromUtf8(kWorkshops[1].dm),
              QStringLiteral("订单号 DD%1%2，客户：%3")
                  .arg(thisMonth.toString(QStringLiteral("yyMM")), code(1, 2), m_random.pick(kCustomers))});
    // Products 0, 2, 4 ... 10, with planned amounts of 500 to 3000 that currentMonthWork may
    // raise.
    for (int product = 0; product < kProductCount; product += 2)
        line.run({id, QString::fromUtf8(kProducts[product].dm), m_random.between(5, 30) * 100,
                  QStringLiteral("本月交货"), thisMonth.toString(QStringLiteral("yyyy-MM-dd 08:30:00"))});
}

void DemoBuilder::attendance() {
    // Attendance exceptions of the demo month, for the monthly wage sheet.
    std::vector<int> monthDays;
    for (size_t d = 0; d < m_days.size(); ++d)
        if (m_dayMonth[d] == m_months - 1)
            monthDays.push_back(int(d));
    if (m_active.empty() || monthDays.empty())
        return;
    PreparedInsert insert(m_db, QStringLiteral("insert into cqb(zgbh, rq, lx, ts) values(?, ?, ?, ?)"));
    // About one exception per five active employees, at least one; the same employee and day can
    // be drawn twice.
    const int count = std::max<int>(1, int(m_active.size()) / 5);
    for (int i = 0; i < count; ++i) {
        const int employee = m_active[size_t(m_random.below(int(m_active.size())))];
        const int dayIndex = m_random.below(int(monthDays.size()));
        const int roll = m_random.below(100);
        QString kind;
        int times = 1;
        // Rolls split 50 : 25 : 13 : 12 between leave, late, early leave and absence. Only leave
        // and absence mark days in m_leave, which pieceWork and timeWork skip.
        if (roll < 50) {
            kind = QStringLiteral("请假");
            times = m_random.between(1, 3);
            // Leave covers one to three consecutive working days and is cut at the month's end,
            // though ts still records the drawn count.
            for (int k = 0; k < times && dayIndex + k < int(monthDays.size()); ++k)
                m_leave.insert(qint64(employee) * 100000 + monthDays[size_t(dayIndex + k)]);
        } else if (roll < 75) {
            kind = QStringLiteral("迟到");
        } else if (roll < 88) {
            kind = QStringLiteral("早退");
        } else {
            kind = QStringLiteral("旷工");
            m_leave.insert(qint64(employee) * 100000 + monthDays[size_t(dayIndex)]);
        }
        insert.run({m_employees[size_t(employee)].bh,
                    DateText::fromDate(m_days[size_t(monthDays[size_t(dayIndex)])]), kind, times});
    }
}

void DemoBuilder::pieceWork() {
    if (m_pieceWorkers.empty())
        return;
    // One to three records a day for each piece worker who came to work.
    std::vector<quint8> weights;
    weights.reserve(m_days.size() * m_pieceWorkers.size());
    qint64 weightSum = 0;
    for (size_t d = 0; d < m_days.size(); ++d)
        for (int e : m_pieceWorkers)
            if (!onLeave(e, int(d))) {
                weights.push_back(quint8(m_random.between(1, 3)));
                weightSum += weights.back();
            }
    // A sized book writes exactly pieceRecords rows; otherwise the total is the weight sum, one to
    // three records per worker-day.
    const qint64 total = m_options.pieceRecords >= 0 ? m_options.pieceRecords : weightSum;
    say(QStringLiteral("计件工作量 %1 条").arg(total));
    Spreader spread(total, weightSum);

    std::vector<double> produced(m_plans.size() * m_rows.size(), 0.0);
    PreparedInsert insert(
        m_db, QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj, czr, lrrq) "
                             "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Progress is reported every twentieth of the total, but no more often than every 100000 rows.
    const qint64 step = std::max<qint64>(100000, total / 20);
    qint64 written = 0;
    size_t slot = 0;
    for (size_t d = 0; d < m_days.size(); ++d) {
        const int month = m_dayMonth[d];
        for (int e : m_pieceWorkers) {
            if (onLeave(e, int(d)))
                continue;
            const int n = spread.next(weights[slot++]);
            if (n == 0)
                continue;
            const Employee& employee = m_employees[size_t(e)];
            const int ownProcess = kJobTypes[employee.job].process;
            const std::vector<Candidate>& own = m_byProcess[size_t(month)][size_t(ownProcess)];
            const std::vector<Candidate>& shop = m_byWorkshop[size_t(month)][size_t(employee.workshop)];
            const int minute = m_random.between(8 * 60, 18 * 60 + 59);
            insert.bind(0, employee.vXh);
            insert.bind(4, employee.vCjdm);
            for (int r = 0; r < n; ++r) {
                // A month whose plans leave out the worker's process and
                // workshop still gives the worker a line of its plans.
                const bool useOwn = (!own.empty() && m_random.chance(0.75)) || shop.empty();
                const std::vector<Candidate>& pool = !useOwn        ? shop
                                                     : !own.empty() ? own
                                                                    : m_byMonth[size_t(month)];
                const Candidate& c = pool[size_t(m_random.below(int(pool.size())))];
                const PriceRow& row = m_rows[size_t(c.row)];
                // The day's target is shared over the day's n records and varied by 0.7 to 1.25,
                // e.g. target 190 over two records gives 66.5 to about 119 each.
                double quantity = row.target / double(n) * m_random.between(0.7, 1.25);
                quantity = row.process == kCutting ? std::max(10.0, std::round(quantity / 10) * 10)
                                                   : std::max(1.0, std::round(quantity));
                produced[size_t(c.plan) * m_rows.size() + size_t(c.row)] += quantity;
                insert.bind(1, m_plans[size_t(c.plan)].vId);
                insert.bind(2, row.vPmdm);
                insert.bind(3, row.vGxdm);
                // Records of one worker and day are one minute apart from a start between 8:00 and
                // 18:59, capped at 23:59.
                insert.bind(5, m_stamps.make(m_dayPrefix[int(d)], std::min(minute + r, 24 * 60 - 1),
                                             m_random.below(60)));
                insert.bind(6, quantity);
                insert.bind(7, row.vDj);
                insert.bind(8, m_random.chance(0.9) ? m_clerk : m_administrator);
                insert.bind(9, m_stamps.make(m_entryPrefix[int(d)], m_random.between(8 * 60, 9 * 60 + 59),
                                             m_random.below(60)));
                insert.exec();
                if (++written % step == 0)
                    say(QStringLiteral("计件工作量 %1/%2").arg(written).arg(total));
            }
        }
    }

    // Each plan line plans a little more than its busiest process made, so
    // the entered work never exceeds the plan and the lines stay open.
    QSqlQuery update(m_db.database());
    update.prepare(QStringLiteral("update workplan set amount = ? where ID = ? and pmdm = ?"));
    for (size_t p = 0; p < m_plans.size(); ++p) {
        for (int product : m_plans[p].products) {
            double most = 0;
            for (int row : m_productRows[size_t(product)])
                most = std::max(most, produced[p * m_rows.size() + size_t(row)]);
            // Rounds 5% above the busiest process up to hundreds, e.g. 4210 → 4420.5 → 4500; a
            // line with no work gets 500 to 2000.
            const int amount =
                most > 0 ? int(std::ceil(most * 1.05 / 100.0)) * 100 : m_random.between(5, 20) * 100;
            update.bindValue(0, amount);
            update.bindValue(1, m_plans[p].vId);
            update.bindValue(2, QString::fromUtf8(kProducts[product].dm));
            if (!update.exec())
                throw DbError(update.lastError().text());
        }
    }
}

void DemoBuilder::timeWork() {
    // Maintenance and helpers work by the hour; without them anybody does.
    const std::vector<int>& workers = m_timeWorkers.empty() ? m_active : m_timeWorkers;
    if (workers.empty())
        return;
    std::vector<quint8> weights;
    qint64 weightSum = 0;
    for (size_t d = 0; d < m_days.size(); ++d)
        for (int e : workers)
            if (!onLeave(e, int(d))) {
                // Unsized books give each worker-day weight one, so the weight sum is one record
                // per worker and working day.
                weights.push_back(quint8(m_options.pieceRecords >= 0 ? m_random.between(1, 3) : 1));
                weightSum += weights.back();
            }
    // A sized book writes a tenth of pieceRecords here. When everyone stands in for missing time
    // workers, an unsized book writes only as many records as there are active employees, spread
    // over the period.
    qint64 total = m_options.pieceRecords >= 0 ? m_options.pieceRecords / 10 : weightSum;
    if (m_timeWorkers.empty() && m_options.pieceRecords < 0)
        total = qint64(workers.size());
    say(QStringLiteral("计时工作量 %1 条").arg(total));
    Spreader spread(total, weightSum);
    PreparedInsert insert(m_db,
                          QStringLiteral("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz, bz, czr, lrrq) "
                                         "values(?, ?, ?, ?, ?, ?, ?, ?)"));
    // Day lengths drawn per record: mostly 8 hours, sometimes 9, 10, 4 or 6.
    static const double hours[] = {8, 8, 8, 8, 8, 8, 9, 10, 4, 6};
    size_t slot = 0;
    for (size_t d = 0; d < m_days.size(); ++d) {
        for (int e : workers) {
            if (onLeave(e, int(d)))
                continue;
            const int n = spread.next(weights[slot++]);
            const Employee& employee = m_employees[size_t(e)];
            // Workshop 1 is the sewing workshop, whose time workers do machine work; the rest do
            // helper tasks.
            const QStringList& tasks = kJobTypes[employee.job].workshop == 1 ? kRepairWork : kHelperWork;
            // Several records of one day share its hours, half hours at least.
            for (int r = 0; r < n; ++r)
                insert.run(
                    {employee.vXh, employee.vCjdm,
                     m_stamps.make(m_dayPrefix[int(d)], m_random.between(17 * 60, 18 * 60 + 59),
                                   m_random.below(60)),
                     std::max(0.5, std::round(hours[m_random.below(int(std::size(hours)))] / n * 2) / 2),
                     money(employee.hourly), m_random.pick(tasks), m_clerk,
                     m_stamps.make(m_entryPrefix[int(d)], m_random.between(8 * 60, 9 * 60 + 59),
                                   m_random.below(60))});
        }
    }
}

void DemoBuilder::deductions() {
    if (m_active.empty())
        return;
    std::vector<quint8> weights;
    qint64 weightSum = 0;
    // Unlike piece and time work, these slots do not skip days on leave.
    for (size_t d = 0; d < m_days.size(); ++d)
        for (size_t i = 0; i < m_active.size(); ++i) {
            weights.push_back(quint8(m_random.between(1, 9)));
            weightSum += weights.back();
        }
    // A sized book writes a tenth of pieceRecords; otherwise about two records per three active
    // employees, at least one.
    const qint64 total = m_options.pieceRecords >= 0 ? m_options.pieceRecords / 10
                                                     : std::max<qint64>(1, qint64(m_active.size()) * 2 / 3);
    say(QStringLiteral("扣款加班 %1 条").arg(total));
    Spreader spread(total, weightSum);
    PreparedInsert insert(
        m_db,
        QStringLiteral("insert into kkjb(zgxh, cjdm, gzrq, je, bz, czr, lrrq) values(?, ?, ?, ?, ?, ?, ?)"));
    size_t slot = 0;
    for (size_t d = 0; d < m_days.size(); ++d) {
        for (int e : m_active) {
            const int n = spread.next(weights[slot++]);
            const Employee& employee = m_employees[size_t(e)];
            for (int r = 0; r < n; ++r) {
                // Overtime pay is positive, a deduction negative.
                const bool overtime = m_random.chance(0.3);
                // Overtime is 50 to 200 yuan and deductions 10 to 100 yuan, both in tens.
                const double amount =
                    overtime ? m_random.between(5, 20) * 10.0 : -m_random.between(1, 10) * 10.0;
                insert.run({employee.vXh, employee.vCjdm,
                            m_stamps.make(m_dayPrefix[int(d)], m_random.between(9 * 60, 17 * 60 + 59),
                                          m_random.below(60)),
                            money(amount), m_random.pick(overtime ? kOvertime : kDeductions), m_clerk,
                            m_stamps.make(m_entryPrefix[int(d)], m_random.between(8 * 60, 9 * 60 + 59),
                                          m_random.below(60))});
            }
        }
    }
}

void DemoBuilder::currentMonthWork() {
    // The standard demo also holds this month's work up to today, unpaid, so
    // that a payment of this month finds work beside the paid batch of the
    // demo month. Sized books keep exactly the records asked for.
    if (m_options.pieceRecords >= 0 || m_active.empty())
        return;
    const QDate first(m_today.year(), m_today.month(), 1);
    // Same id as the order made at the end of plans().
    const QVariant plan = QStringLiteral("JH%1-1").arg(first.toString(QStringLiteral("yyyyMM")));
    // The price rows of this month's order, whose products are every other one.
    std::vector<int> orderRows;
    for (int product = 0; product < kProductCount; product += 2)
        for (int row : m_productRows[size_t(product)])
            orderRows.push_back(row);
    std::vector<double> produced(m_rows.size(), 0.0);
    PreparedInsert piece(
        m_db, QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj, czr, lrrq) "
                             "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    PreparedInsert time(m_db, QStringLiteral("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz, bz, czr, lrrq) "
                                             "values(?, ?, ?, ?, ?, ?, ?, ?)"));
    for (QDate d = first; d <= m_today; d = d.addDays(1)) {
        if (d.dayOfWeek() == Qt::Sunday)
            continue;
        const QString day = d.toString(QStringLiteral("yyyy-MM-dd "));
        QDate entryDay = d.addDays(1);
        if (entryDay.dayOfWeek() == Qt::Sunday)
            entryDay = entryDay.addDays(1);
        const QString entryPrefix = entryDay.toString(QStringLiteral("yyyy-MM-dd "));
        // Earlier days were typed in the next working morning, today's work an
        // hour after it was done.
        const auto entered = [&](int minute) {
            return d == m_today ? m_stamps.make(day, minute + 60, m_random.below(60))
                                : m_stamps.make(entryPrefix, m_random.between(8 * 60, 9 * 60 + 59),
                                                m_random.below(60));
        };
        // Each piece worker books one line of the order for its own process each working day; a
        // worker whose process the order lacks books nothing.
        for (int e : m_pieceWorkers) {
            const Employee& employee = m_employees[size_t(e)];
            std::vector<int> own;
            for (int row : orderRows)
                if (m_rows[size_t(row)].process == kJobTypes[employee.job].process)
                    own.push_back(row);
            if (own.empty())
                continue;
            const int row = own[size_t(m_random.below(int(own.size())))];
            const PriceRow& price = m_rows[size_t(row)];
            double quantity = price.target * m_random.between(0.7, 1.25);
            quantity = price.process == kCutting ? std::max(10.0, std::round(quantity / 10) * 10)
                                                 : std::max(1.0, std::round(quantity));
            produced[size_t(row)] += quantity;
            // Work ends by 16:59, so today's entry time, an hour later, stays within the day.
            const int minute = m_random.between(8 * 60, 16 * 60);
            piece.run({employee.vXh, plan, price.vPmdm, price.vGxdm, employee.vCjdm,
                       m_stamps.make(day, minute, m_random.below(60)), quantity, price.vDj, m_clerk,
                       entered(minute)});
        }
        // Time workers book one 8-hour record each working day up to today; attendance does not
        // apply, since leave only covers the demo month.
        for (int e : m_timeWorkers) {
            const Employee& employee = m_employees[size_t(e)];
            const int minute = m_random.between(17 * 60, 18 * 60 + 59);
            const QStringList& tasks = kJobTypes[employee.job].workshop == 1 ? kRepairWork : kHelperWork;
            time.run({employee.vXh, employee.vCjdm, m_stamps.make(day, minute, m_random.below(60)), 8.0,
                      money(employee.hourly), m_random.pick(tasks), m_clerk, entered(minute)});
        }
    }

    // The order's lines plan a little more than their busiest process made.
    QSqlQuery update(m_db.database());
    // Raises a line only above the amount plans() drew, so a product with little or no work keeps
    // its drawn amount.
    update.prepare(QStringLiteral("update workplan set amount = max(amount, ?) where ID = ? and pmdm = ?"));
    for (int product = 0; product < kProductCount; product += 2) {
        double most = 0;
        for (int row : m_productRows[size_t(product)])
            most = std::max(most, produced[size_t(row)]);
        update.bindValue(0, int(std::ceil(most * 1.05 / 100.0)) * 100);
        update.bindValue(1, plan);
        update.bindValue(2, QString::fromUtf8(kProducts[product].dm));
        if (!update.exec())
            throw DbError(update.lastError().text());
    }
}

void DemoBuilder::companyAndOperators() {
    QSqlQuery company(m_db.database());
    // The statement has no condition, so every company row gets these values.
    company.prepare(
        QStringLiteral("update company set name = ?, short_name = ?, address = ?, tel = ?, fax = ?, "
                       "manager = ?, account = ?, picture = ?"));
    const QVariantList values = {QStringLiteral("宁波晨星服饰有限公司"),
                                 QStringLiteral("晨星服饰"),
                                 QStringLiteral("浙江省宁波市鄞州区兴业路88号"),
                                 QStringLiteral("0574-88261234"),
                                 QStringLiteral("0574-88261235"),
                                 QStringLiteral("陈国华"),
                                 QStringLiteral("中国工商银行宁波鄞州支行 3901110009201234567"),
                                 demoLogoJpeg()};
    for (int i = 0; i < values.size(); ++i)
        company.bindValue(i, values[i]);
    if (!company.exec())
        throw DbError(company.lastError().text());

    PreparedInsert department(m_db, QStringLiteral("insert into bumen(bm, mc) values(?, ?)"));
    // Department 2 holds the clerk's operator row.
    department.run({2, QStringLiteral("财务部")});
    department.run({3, QStringLiteral("生产部")});
    PreparedInsert clerk(m_db, QStringLiteral("insert into czy(bm, xm, kl, bumen) values(2, ?, ?, 2)"));
    clerk.run({kDemoClerkName, PasswordHash::hash(kDemoClerkPassword)});
    // Operator 2, the demo clerk, is granted roles 1 and 2.
    grantRoles(m_db, 2, {1, 2});

    // With auto = 0 the stored backup setting is not automatic, so the set is backed up by hand
    // and nothing is copied at exit.
    PreparedInsert backup(m_db, QStringLiteral("insert into backup(backuppath, auto) values(?, 0)"));
    backup.run({m_backupFolder});
}

void DemoBuilder::build() {
    // Runs before the transaction and before any insert, because every later step reads the job
    // counts, days and months it fixes.
    planPeriod();
    {
        // A large page cache keeps the indexes of a big book in memory
        // while it is written.
        m_db.useLargeCache();
    }
    // Nothing is committed unless every step returns; a DbError thrown by any step leaves through
    // here before commit.
    Transaction transaction(m_db);
    masterData();
    employees();
    fixedWages();
    plans();
    // Must precede pieceWork and timeWork, which skip the days it marks as leave; plans must
    // precede pieceWork, which books lines from its candidates.
    attendance();
    pieceWork();
    timeWork();
    deductions();
    currentMonthWork();
    companyAndOperators();
    say(QStringLiteral("写入磁盘"));
    transaction.commit();
}

} // namespace

QDate demoMonth(const Options& options) {
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    // The first of the month before today's, e.g. any day in March gives 1 February.
    return QDate(today.year(), today.month(), 1).addMonths(-1);
}

void fillDemoData(DbConnection& connection, const Options& options, const QString& backupFolder) {
    DemoBuilder(connection, options, backupFolder).build();
}

} // namespace Setup
