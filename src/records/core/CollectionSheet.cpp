#include "CollectionSheet.h"

#include "DateText.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "JjgzRecord.h"
#include "NumberText.h"
#include "PieceWorkSave.h"
#include "TDataModule1.h"
#include "TWorkPlan.h"
#include "TZg.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Numbers as the window shows them: plain decimal text.
QString plain(double value) {
    return QString::number(value, 'g', 15);
}

// Quantities are added in millionths, so that 0.1 + 0.2 sums to the 0.3 a
// page's foot says.
qint64 millionths(double quantity) {
    return std::llround(quantity * 1e6);
}

// Looks each line's employee up and gives each its complaint (empty when
// none): "无此职工;" for an unknown number, "数量应大于零" for a quantity
// that is missing or not above zero.
QStringList complaints(TDataModule1& dm, QList<SheetLine>& lines) {
    QStringList found;
    for (SheetLine& line : lines) {
        TZg employee(dm);
        employee.fbh = line.employeeNumber;
        employee.GetZgxx();
        line.employeeName = employee.fxm;
        line.employeeSerial = employee.fxh;
        QString complaint;
        if (line.employeeName.isEmpty())
            complaint += QStringLiteral("无此职工;");
        if (!line.quantity || *line.quantity <= 0)
            complaint += QStringLiteral("数量应大于零");
        found << complaint;
    }
    return found;
}

// Why the books cannot take records under `header`: its plan line, the
// product's process or the workshop is not in them. Empty when they can.
QString headerFault(DbQuery& q, const SheetHeader& header) {
    OpenSql(QStringLiteral("select (select count(*) from workplan where id=:jhdm and pmdm=:pmdm), "
                           "(select count(*) from pmgx where pmdm=:pmdm and gxdm=:gxdm), "
                           "(select count(*) from chejian where dm=:cjdm)"),
            q,
            {{QStringLiteral(":jhdm"), header.planCode},
             {QStringLiteral(":pmdm"), header.productCode},
             {QStringLiteral(":gxdm"), header.processCode},
             {QStringLiteral(":cjdm"), header.workshopCode}});
    if (q.asInt(0) == 0)
        return QStringLiteral("表头的生产计划不在帐中，没有保存任何记录。请重新选择生产计划并校验。");
    if (q.asInt(1) == 0)
        return QStringLiteral("表头的工序代码不是本产品的工序，没有保存任何记录。请重新选择工序并校验。");
    if (q.asInt(2) == 0)
        return QStringLiteral("表头的工作地点不在帐中，没有保存任何记录。请重新选择工作地点并校验。");
    return QString();
}

SheetCheck checkSheet(TDataModule1& dm, const SheetHeader& header, QList<SheetLine>& lines) {
    SheetCheck check;
    const auto stop = [&check](SheetCheck::Stop why, const QString& message) {
        check.stop = why;
        check.notices << message;
        return check;
    };
    if (lines.isEmpty())
        return stop(SheetCheck::NoLines, QStringLiteral("没有数据需要校验!"));
    // A code the look-ups did not find counts as not chosen: its records
    // would carry no product, no process name or no workshop.
    if (header.planCode.trimmed().isEmpty() || header.productName.trimmed().isEmpty())
        return stop(SheetCheck::NoPlan, QStringLiteral("请录入生产计划!"));
    if (header.processCode.trimmed().isEmpty() || header.processName.trimmed().isEmpty())
        return stop(SheetCheck::NoProcess, QStringLiteral("请录入工序代码!"));
    if (header.workshopCode.trimmed().isEmpty() || header.workshopName.trimmed().isEmpty())
        return stop(SheetCheck::NoWorkshop, QStringLiteral("请录入工作地点!"));

    bool failed = false;
    if (header.pageTotal == 0) {
        check.notices << QStringLiteral("您没有录入本页数量合计，系统将无法进行数量校验!");
        check.memo << QStringLiteral("没有录入本页数量合计，系统无法进行数量校验!");
    }
    qint64 sum = 0;
    for (const SheetLine& line : lines)
        sum += millionths(line.quantity.value_or(0));
    if (header.pageTotal > 0 && sum != millionths(header.pageTotal)) {
        check.memo << QStringLiteral("数量合计不符:您录入的数据合计为") + plain(double(sum) / 1e6);
        failed = true;
    }

    // The plan line and its progress as they are now, not as the boxes
    // showed them when the plan was chosen.
    TWorkPlan line(dm);
    line.fID = header.planCode;
    line.fPmdm = header.productCode;
    check.recorded = line.GetLrsl(header.processCode);
    line.GetJhxx();
    check.planAmount = line.famount;
    if (millionths(check.recorded) + sum > millionths(check.planAmount)) {
        check.notices << QStringLiteral("算上本次录入，本工序的录入数量已经超过了计划数量，请特别注意!");
        check.memo << QStringLiteral("红色警报：历次录入数量之和超过了计划数量!"
                                     "如果您确定不是本次录入错误,可以先保存然后查找是否是以前的录入错误!");
    }

    if (header.pageCount == 0) {
        check.notices << QStringLiteral("您没有录入记录数合计，系统将无法进行记录数校验!");
        check.memo << QStringLiteral("没有录入记录数合计，系统无法进行记录数校验!");
    } else if (header.pageCount != lines.size()) {
        check.memo << QStringLiteral("记录数目合计不符:您录入的记录条数为") + QString::number(lines.size());
        failed = true;
    }

    const QStringList lineComplaints = complaints(dm, lines);
    bool linesFine = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        lines[i].result = lineComplaints[i];
        if (lineComplaints[i].isEmpty())
            continue;
        check.memo << QStringLiteral("职工编号") + lines[i].employeeNumber + QStringLiteral(":") +
                          lineComplaints[i];
        linesFine = false;
    }
    failed = failed || !linesFine;

    std::optional<QList<QDateTime>> earlier;
    if (linesFine) {
        // A failed look for an earlier entry only goes unwarned.
        try {
            earlier = FindEarlierEntry(dm, header, lines);
        } catch (const DbError& e) {
            check.failures << e;
        }
        if (earlier) {
            QStringList days;
            for (const QDateTime& moment : *earlier) {
                const QString day = moment.date().toString(QStringLiteral("yyyy-MM-dd"));
                if (!days.contains(day))
                    days << day;
            }
            const QString warning =
                kAlreadyEntered + QStringLiteral(",录入日期:") + days.join(QStringLiteral("、"));
            check.notices << warning;
            check.memo << warning;
        }
    }

    check.passed = !failed;
    if (check.passed)
        check.memo << QStringLiteral("可以保存");
    return check;
}

} // namespace

SheetCheck CheckSheet(TDataModule1& dm, const SheetHeader& header, QList<SheetLine>& lines) {
    try {
        return checkSheet(dm, header, lines);
    } catch (const DbError& e) {
        SheetCheck check;
        check.failures << e;
        return check;
    }
}

std::optional<QList<QDateTime>> FindEarlierEntry(TDataModule1& dm, const SheetHeader& header,
                                                 const QList<SheetLine>& lines) {
    if (lines.isEmpty())
        return std::nullopt;
    // How many lines carry each employee and quantity: each needs a record of
    // its own.
    QHash<QPair<qint32, double>, int> wanted;
    for (const SheetLine& line : lines) {
        if (!line.quantity || line.employeeSerial == 0)
            return std::nullopt;
        ++wanted[{line.employeeSerial, *line.quantity}];
    }
    const QDate day = header.workDate.date();
    QList<QDateTime> moments;
    {
        // One read of the day's records of the plan line and process, matched
        // here by employee and quantity.
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select zgxh, sl, lrrq from jjgzl where jhdm=:jhdm and pmdm=:pmdm and "
                               "gxdm=:gxdm and gzrq>=:from and gzrq<=:to"),
                q,
                {{QStringLiteral(":jhdm"), header.planCode},
                 {QStringLiteral(":pmdm"), header.productCode},
                 {QStringLiteral(":gxdm"), header.processCode},
                 {QStringLiteral(":from"), QDateTime(day, QTime(0, 0, 0))},
                 {QStringLiteral(":to"), QDateTime(day, QTime(23, 59, 59))}});
        // Entry moments as stored (yyyy-MM-dd hh:mm:ss sorts as it reads),
        // of the employees and quantities the page holds only.
        QHash<QPair<qint32, double>, QStringList> entered;
        for (q.first(); !q.eof(); q.next()) {
            const QPair<qint32, double> key{qint32(q.asInt(0)), q.asDouble(1)};
            if (wanted.contains(key))
                entered[key] << q.asString(2);
        }
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            QStringList found = entered.value(it.key());
            if (found.size() < it.value())
                return std::nullopt;
            // The latest records of the employee and quantity, as many as lines.
            std::sort(found.begin(), found.end(), std::greater<>());
            for (int n = 0; n < it.value(); ++n)
                moments << DateText::toDateTime(found[n]);
        }
    }
    std::sort(moments.begin(), moments.end());
    return moments;
}

QList<bool> SaveSheet(TDataModule1& dm, const SheetHeader& header, const QString& operatorName,
                      QList<SheetLine>& lines, QList<DbError>& problems) {
    QList<bool> saved(lines.size(), false);
    for (SheetLine& line : lines)
        line.result.clear();
    try {
        DbConnection& connection = dm.ADOConnection1;
        Transaction transaction(connection, DbConnection::Lock::Immediate);
        DbQuery savepoint(connection);
        // The header may have been edited after the check; every record of
        // the page carries it, so it must name what the books hold.
        if (const QString fault = headerFault(savepoint, header); !fault.isEmpty()) {
            problems << DbError(fault);
            return saved;
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            SheetLine& line = lines[i];
            TZg employee(dm);
            employee.fbh = line.employeeNumber;
            employee.GetZgxx();
            // A line edited after the check into one without a known
            // employee or a quantity above zero is not written.
            if (employee.fxh == 0 || !line.quantity || *line.quantity <= 0) {
                line.result = kSaveFailed;
                continue;
            }
            ExecSql(QStringLiteral("SAVEPOINT sheet_line"), savepoint);
            try {
                ist_a_jjgz(dm, {employee.fxh, header.planCode, header.productCode, header.processCode,
                                header.workshopCode, operatorName, header.workDate, *line.quantity,
                                header.unitPrice});
                saved[i] = true;
            } catch (const DbError& e) {
                problems << e;
                ExecSql(QStringLiteral("ROLLBACK TO sheet_line"), savepoint);
                line.result = kSaveFailed;
            }
            ExecSql(QStringLiteral("RELEASE sheet_line"), savepoint);
        }
        if (saved.contains(true)) {
            RewritePlanLineFlag(dm, header.planCode, header.productCode);
            transaction.commit();
        }
    } catch (const DbError& e) {
        problems << e;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            saved[i] = false;
            lines[i].result = kSaveFailed;
        }
    }
    return saved;
}

QList<PastedLine> ParsePastedLines(const QString& text) {
    QList<PastedLine> lines;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    bool first = true;
    for (const QString& row : normalised.split(QLatin1Char('\n'))) {
        QStringList cells = row.split(QLatin1Char('\t'));
        for (QString& cell : cells)
            cell = cell.trimmed();
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        if (cells.isEmpty())
            continue;
        PastedLine line{cells.value(0), cells.value(1), {}};
        const std::optional<double> quantity = numberFromText(line.quantity);
        // A title row the clerk copied with the numbers.
        if (first && !quantity &&
            (line.employeeNumber == QStringLiteral("职工编号") || line.quantity == QStringLiteral("数量"))) {
            first = false;
            continue;
        }
        first = false;
        if (line.employeeNumber.isEmpty())
            line.problem = QStringLiteral("缺少职工编号");
        else if (cells.size() > 4)
            line.problem = QStringLiteral("多于4列（职工编号、数量、其中不良数、目标工作量）");
        else if (!quantity)
            line.problem = QStringLiteral("数量不是数字");
        else if (*quantity <= 0)
            line.problem = QStringLiteral("数量必须大于0");
        lines << line;
    }
    return lines;
}
