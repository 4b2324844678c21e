/*
 * Imports employees from a worksheet into zgqk and supports deleting them all. importEmployees
 * reads rows from layout.firstRow until it meets an empty number cell. It checks each cell against
 * kTargets (dates, length limits), then the name, then the workshop and nationality codes loaded
 * once beforehand. Rows are inserted one at a time inside a single transaction, so a refused or
 * duplicate row is noted without stopping the rest. endMessage, countHoldings and
 * deleteAllQuestion supply the texts and counts the window shows around the import and the
 * delete-all.
 */
#include "EmployeeImport.h"

#include "DateText.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "EmployeeIdentity.h"
#include "RowByRowInsert.h"
#include "TextMeasure.h"
#include "Worksheet.h"

#include <QRegularExpression>
#include <QSet>

namespace EmployeeImport {

namespace {

// One zgqk column an import fills; maxLength is counted in characters as the database counts them.
struct TargetColumn {
    const char* title;
    const char* column; // in zgqk
    int maxLength;      // 0: any length
    bool date;
};

// In Target order.
const TargetColumn kTargets[kTargetCount] = {
    {"编号", "bh", 15, false},      {"姓名", "xm", 8, false},        {"性别", "xb", 2, false},
    {"车间代码", "cjdm", 3, false}, {"出生日期", "sr", 0, true},     {"身份证号", "sfzh", 18, false},
    {"住址", "jtzz", 50, false},    {"固定电话", "gddh", 20, false}, {"移动电话", "yddh", 20, false},
    {"邮编", "yb", 6, false},       {"入厂时间", "gzsj", 0, true},   {"民族代码", "mz", 3, false},
    {"备注", "bz", 0, false},
};

// Loads every value of the first column once, so each row's code check is a set lookup instead of
// a query.
QSet<QString> codes(DbConnection& connection, const QString& sql) {
    DbQuery q(connection);
    q.setSql(sql);
    q.open();
    QSet<QString> result;
    for (q.first(); !q.eof(); q.next())
        result.insert(q.asString(0));
    return result;
}

// Builds, for example, "insert into zgqk(bh,xm,...,bz) values(:bh,:xm,...,:bz)", with placeholder
// names matching those bound in importEmployees.
QString insertStatement() {
    QStringList columns;
    QStringList placeholders;
    for (const TargetColumn& t : kTargets) {
        columns << QString::fromLatin1(t.column);
        placeholders << QLatin1Char(':') + QString::fromLatin1(t.column);
    }
    return QStringLiteral("insert into zgqk(%1) values(%2)")
        .arg(columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
}

// Reads the first column of the current row; meant for count(*) queries, which return one row.
qint64 count(DbConnection& connection, const QString& sql) {
    DbQuery q(connection);
    q.setSql(sql);
    q.open();
    return q.asInt(0);
}

} // namespace

QString targetTitle(Target target) {
    return QString::fromUtf8(kTargets[target].title);
}

QString unknownWorkshop(const QString& code) {
    return QStringLiteral("车间代码在系统中不存在：") + code;
}

QString unknownNationality(const QString& code) {
    return QStringLiteral("民族代码在民族代码表中不存在：") + code;
}

QString textTooLong(Target target, int limit) {
    return targetTitle(target) + QStringLiteral("太长，最多%1个字").arg(limit);
}

QString notADate(Target target, const QString& text) {
    return targetTitle(target) + QStringLiteral("不是日期：") + text;
}

std::optional<Layout> parseLayout(const QStringList& texts) {
    // Expects the sheet number, the first row, then one column per target in kTargets order.
    if (texts.size() != 2 + kTargetCount)
        return std::nullopt;
    std::array<int, 2 + kTargetCount> numbers{};
    for (int i = 0; i < int(numbers.size()); ++i) {
        bool ok = false;
        numbers[size_t(i)] = texts[i].trimmed().toInt(&ok);
        // The sheet and the first row must be at least 1; a target column may be 0, meaning the
        // sheet has no such column and its cells stay empty.
        if (!ok || numbers[size_t(i)] < (i < 2 ? 1 : 0))
            return std::nullopt;
    }
    Layout layout;
    layout.sheet = numbers[0];
    layout.firstRow = numbers[1];
    for (int t = 0; t < kTargetCount; ++t)
        layout.columns[size_t(t)] = numbers[size_t(2 + t)];
    return layout;
}

QDate readDate(const QString& text) {
    const QString t = text.trimmed();
    // The stored date-time form is tried first, then year-month-day joined by -, / or ., then
    // eight digits; anything else gives an invalid date.
    const QDateTime stored = DateText::toDateTime(t);
    if (stored.isValid())
        return stored.date();
    static const QRegularExpression separated(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    const QRegularExpressionMatch m = separated.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    static const QRegularExpression compact(QStringLiteral("^\\d{8}$"));
    if (compact.match(t).hasMatch())
        return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return {};
}

Result importEmployees(DbConnection& connection, const Worksheet& sheet, const Layout& layout,
                       const QDate& today) {
    Result result;
    const int numberColumn = layout.columns[Number];
    // Without a number column no row could be read, so nothing is imported and every count stays
    // zero.
    if (numberColumn <= 0)
        return result;
    const QSet<QString> workshops = codes(connection, QStringLiteral("select dm from chejian"));
    const QSet<QString> nationalities = codes(connection, QStringLiteral("select id from mz"));
    const QString insert = insertStatement();

    Transaction transaction(connection);
    RowByRowInsert inserts(connection, insert);

    for (int row = layout.firstRow; row <= sheet.rowCount(); ++row) {
        std::array<QString, kTargetCount> cells;
        for (int t = 0; t < kTargetCount; ++t)
            if (layout.columns[size_t(t)] > 0)
                cells[size_t(t)] = sheet.cell(row, layout.columns[size_t(t)]).trimmed();
        // The first row with an empty number ends the import, so rows below a gap are never read.
        if (cells[Number].isEmpty())
            break;

        std::array<QVariant, kTargetCount> values;
        QString refusal;
        // Checks stop at the first refusal, so each note carries a single reason.
        for (int t = 0; t < kTargetCount && refusal.isEmpty(); ++t) {
            const QString& text = cells[size_t(t)];
            const TargetColumn& target = kTargets[t];
            if (text.isEmpty()) {
                // An empty cell binds a null string, so the column is stored as null rather than
                // empty text.
                values[size_t(t)] = QVariant(QMetaType::fromType<QString>());
            } else if (target.date) {
                const QDate date = readDate(text);
                if (!date.isValid())
                    refusal = notADate(Target(t), text);
                // An invalid date still gets a value here, but the row is refused before anything
                // is bound.
                values[size_t(t)] = DateText::fromDate(date);
            } else if (target.maxLength > 0 && characterCount(text) > target.maxLength) {
                refusal = textTooLong(Target(t), target.maxLength);
            } else {
                values[size_t(t)] = text;
            }
        }
        // The name, workshop and nationality checks run only when every cell has passed; an empty
        // workshop or nationality code is allowed.
        if (refusal.isEmpty() && cells[Name].isEmpty())
            refusal = kNameMissing;
        if (refusal.isEmpty() && !cells[Workshop].isEmpty() && !workshops.contains(cells[Workshop]))
            refusal = unknownWorkshop(cells[Workshop]);
        if (refusal.isEmpty() && !cells[Nationality].isEmpty() && !nationalities.contains(cells[Nationality]))
            refusal = unknownNationality(cells[Nationality]);
        Note note{row, cells[Number], cells[Name], refusal, false};
        if (!refusal.isEmpty()) {
            ++result.refused;
            result.notes.append(note);
            continue;
        }

        // A sound identity number fills the birth date and sex left empty; a
        // doubtful one is kept and reported.
        const EmployeeIdentity identity = EmployeeIdentity::judge(cells[Identity], today);
        // Only empty cells are filled: a birth date or sex typed in the sheet takes precedence
        // over the identity number.
        if (cells[Birth].isEmpty() && identity.birth.isValid())
            values[Birth] = DateText::fromDate(identity.birth);
        if (cells[Sex].isEmpty() && !identity.sex.isEmpty())
            values[Sex] = identity.sex;

        SqlParams params;
        for (int t = 0; t < kTargetCount; ++t)
            params.append({QLatin1Char(':') + QString::fromLatin1(kTargets[t].column), values[size_t(t)]});
        // A duplicate number is reported with the fixed duplicate text; any other database error
        // is reported by its own text.
        if (const std::optional<DbError> failure = inserts.insert(params)) {
            note.reason =
                failure->kind() == DbError::Kind::DuplicateValue ? kDuplicateNumber : failure->text();
            ++result.refused;
            result.notes.append(note);
            continue;
        }
        ++result.imported;
        // A row imported with a doubtful identity number is noted with imported set, which
        // endMessage counts as a warning.
        if (!identity.warning.isEmpty()) {
            note.reason = QStringLiteral("已导入，但") + identity.warning;
            note.imported = true;
            result.notes.append(note);
        }
    }
    transaction.commit();
    return result;
}

// Only notes of imported rows are counted, and those carry identity warnings.
QString endMessage(const Result& result) {
    qsizetype warned = 0;
    for (const Note& note : result.notes)
        warned += note.imported ? 1 : 0;
    // Refusals take precedence: when any row was refused, the message leaves out the identity
    // warnings.
    if (result.refused > 0)
        return QStringLiteral("已导入%1条，%2条未能导入，原因见列表。")
            .arg(result.imported)
            .arg(result.refused);
    if (warned > 0)
        return QStringLiteral("导入完成!共导入%1条，其中%2条的身份证号有疑问，见列表。")
            .arg(result.imported)
            .arg(warned);
    return QStringLiteral("导入完成!");
}

Holdings countHoldings(DbConnection& connection) {
    Holdings h;
    h.employees = count(connection, QStringLiteral("select count(*) from zgqk"));
    // Counts only records whose zgxh belongs to an existing employee; these are the numbers the
    // delete-all question shows.
    h.pieceWork =
        count(connection, QStringLiteral("select count(*) from jjgzl where zgxh in (select xh from zgqk)"));
    h.timeWork =
        count(connection, QStringLiteral("select count(*) from jsgzl where zgxh in (select xh from zgqk)"));
    h.deductions =
        count(connection, QStringLiteral("select count(*) from kkjb where zgxh in (select xh from zgqk)"));
    return h;
}

QString deleteAllQuestion(const Holdings& h) {
    return QStringLiteral(
               "将删除全部%1名职工，以及他们的%2条计件、%3条计时、%4条扣款加班记录，删除后无法恢复！\n"
               "确实要全部删除吗？")
        .arg(h.employees)
        .arg(h.pieceWork)
        .arg(h.timeWork)
        .arg(h.deductions);
}

void deleteAll(DbConnection& connection) {
    Transaction transaction(connection);
    DbQuery q(connection);
    q.setSql(QStringLiteral("delete from zgqk"));
    q.exec();
    transaction.commit();
}

} // namespace EmployeeImport
