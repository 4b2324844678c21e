/*
 * Produces bank transfer files for the payees of a monthly sheet, following a layout stored in the
 * dfmb and dfmbl tables. layouts() reads every layout with its columns, and refusal() checks one
 * layout; save() and writeFile() both run that check first. writeFile() turns the sheet into
 * payees through payees(), which leaves out rows that cannot be paid. It then builds one Line per
 * output row (optional header, the payees, optional totals), encodes the lines as delimited text
 * or as a one-sheet workbook, and writes the bytes to the chosen path. The checks and build steps
 * report failure as a message in the Outcome's error.
 */
#include "BankTransfer.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace BankTransfer {

namespace {

// Values of dfmb.lx and dfmb.bm; layouts() maps any lx other than kTextKind to Xlsx and any bm
// other than kUtf8 to Gbk.
const QString kXlsxKind = QStringLiteral("xlsx");
const QString kTextKind = QStringLiteral("text");
const QString kGbk = QStringLiteral("GBK");
const QString kUtf8 = QStringLiteral("UTF-8");

// An empty text as a value: the columns hold '' rather than null.
QString stored(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

qsizetype characters(const QString& text) {
    // Counts code points, so a character outside the Basic Multilingual Plane counts once where
    // QString::size counts two; the length limits in refusal() use this count.
    return text.toUcs4().size();
}

// Columns of a spreadsheet are as wide as their longest text, Chinese
// characters counting twice.
int displayWidth(const QString& text) {
    int width = 0;
    for (char32_t c : text.toUcs4())
        width += c >= 0x1100 ? 2 : 1;
    return width;
}

// The texts of one line of the file, by column; amounts stay numbers.
struct Cell {
    QString text;
    std::optional<Money> amount;
};
using Line = QList<Cell>;

// One cell per layout column, in layout order; the amount cell keeps its Money value beside the
// two-decimal text, so a workbook can store it as a number.
Line payeeLine(const Layout& layout, const Payee& payee) {
    Line line;
    for (const Column& column : layout.columns) {
        switch (column.field) {
        case Field::CardNumber:
            line.append({payee.cardNumber, {}});
            break;
        case Field::Name:
            line.append({payee.xm, {}});
            break;
        case Field::Amount:
            line.append({payee.amount.toString(2), payee.amount});
            break;
        case Field::IdNumber:
            line.append({payee.idNumber, {}});
            break;
        case Field::EmployeeNumber:
            line.append({payee.bh, {}});
            break;
        case Field::BankName:
            line.append({payee.bankName, {}});
            break;
        case Field::FixedText:
            line.append({column.text, {}});
            break;
        }
    }
    return line;
}

Line headerLine(const Layout& layout) {
    Line line;
    for (const Column& column : layout.columns)
        line.append({column.title, {}});
    return line;
}

// The totals line: the total under every amount column, "合计" in the first
// other column and the number of employees in the next one.
Line totalsLine(const Layout& layout, int count, Money total) {
    Line line;
    int labels = 0;
    for (const Column& column : layout.columns) {
        if (column.field == Field::Amount) {
            // Amount columns take the total and do not advance the label counter, so columns Name,
            // Amount, CardNumber, FixedText give 合计, the total, 共N笔 and then an empty cell.
            line.append({total.toString(2), total});
            continue;
        }
        if (labels == 0)
            line.append({QStringLiteral("合计"), {}});
        else if (labels == 1)
            line.append({QStringLiteral("共%1笔").arg(count), {}});
        else
            line.append(Cell{});
        ++labels;
    }
    return line;
}

// A value holding the separator, a quote or a line break goes in quotes,
// its quotes doubled.
QString quoted(const QString& value, const QString& separator) {
    // With separator ",", the value 1,200 becomes "1,200" and a"b becomes "a""b"; a value holding
    // none of these four characters is written unchanged.
    if (!value.contains(separator) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString inner = value;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

struct Built {
    QByteArray bytes;
    QString error;
};

// The lines of a text file, each ended by CR LF, in the layout's encoding.
// `owners` names the employee of each line (empty for the header and totals).
Built textFile(const Layout& layout, const QList<Line>& lines, const QStringList& owners) {
    // owners needs one entry per line, because it is indexed by the line's index when encoding
    // fails.
    const bool gbk = layout.encoding == Encoding::Gbk;
    Built built;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringList fields;
        for (const Cell& cell : lines.at(i))
            fields << quoted(cell.text, layout.separator);
        const QString text = fields.join(layout.separator) + QStringLiteral("\r\n");
        // Each line is encoded on its own, so a text the encoding cannot
        // hold is found with its employee.
        QStringEncoder encoder(gbk ? "GBK" : "UTF-8");
        // Any error ends the build, and writeFile() checks error before it uses bytes, so the
        // bytes of earlier lines are never written.
        if (!encoder.isValid()) {
            built.error = QStringLiteral("本机无法使用GBK编码写出文件。");
            return built;
        }
        const QByteArray bytes = encoder.encode(text);
        if (encoder.hasError()) {
            built.error = owners.at(i).isEmpty()
                              ? QStringLiteral("第%1行有%2编码无法表示的字符，请改用UTF-8编码或修改列标题。")
                                    .arg(i + 1)
                                    .arg(gbk ? kGbk : kUtf8)
                              : QStringLiteral("职工%1的资料中有%2编码无法表示的字符，请改用UTF-8编码或修改"
                                               "该职工的资料。")
                                    .arg(owners.at(i), gbk ? kGbk : kUtf8);
            return built;
        }
        built.bytes += bytes;
    }
    return built;
}

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// A workbook of one sheet: texts as text cells (card and id numbers keep
// every digit), amounts as numbers shown with two decimals.
Built xlsxFile(const QString& sheetName, const QList<Line>& lines, bool header) {
    // workbook_new takes a file name, so the book is made inside a QTemporaryDir and read back
    // into memory; the directory is removed when work goes out of scope.
    Built built;
    QTemporaryDir work;
    if (!work.isValid()) {
        built.error = QStringLiteral("无法创建临时文件夹。");
        return built;
    }
    const QString path = work.filePath(QStringLiteral("bank.xlsx"));
    // The C library takes a char path, so the name is encoded with QFile::encodeName.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        built.error = QStringLiteral("无法创建工作簿。");
        return built;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, utf8(sheetName).constData());
    lxw_format* textFormat = workbook_add_format(book);
    // The text format "@" makes a spreadsheet keep long digit strings such as card numbers as
    // text.
    format_set_num_format(textFormat, "@");
    lxw_format* titleFormat = workbook_add_format(book);
    format_set_num_format(titleFormat, "@");
    format_set_bold(titleFormat);
    lxw_format* amountFormat = workbook_add_format(book);
    format_set_num_format(amountFormat, "0.00");

    // A missing sheet is recorded as a memory failure and skips both loops; keep() stores only the
    // first error, so later calls cannot hide it.
    lxw_error result = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    auto keep = [&result](lxw_error e) {
        if (result == LXW_NO_ERROR)
            result = e;
    };
    QList<int> widths;
    for (qsizetype r = 0; sheet && r < lines.size(); ++r) {
        const Line& line = lines.at(r);
        for (qsizetype c = 0; c < line.size(); ++c) {
            const Cell& cell = line.at(c);
            // A column starts at width 8 and grows to its widest display width plus 2, capped at
            // 60 in the next loop: a 19-digit card number gives 21 and the title 银行卡号 gives 10, so
            // that column is 21 wide.
            if (widths.size() <= c)
                widths.append(8);
            widths[c] = std::max(widths[c], displayWidth(cell.text) + 2);
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            // Amounts are written as doubles with the 0.00 format; every other cell is text, and
            // only row 0 gets the bold title format, when the layout has a header line.
            if (cell.amount)
                keep(worksheet_write_number(sheet, row, col, cell.amount->toDouble(), amountFormat));
            else
                keep(worksheet_write_string(sheet, row, col, utf8(cell.text).constData(),
                                            header && r == 0 ? titleFormat : textFormat));
        }
    }
    for (qsizetype c = 0; sheet && c < widths.size(); ++c)
        keep(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths.at(c), 60), nullptr));
    // The book is closed even after an earlier error, so it is always released; the close's own
    // error counts only when nothing failed before.
    const lxw_error closed = workbook_close(book);
    if (result == LXW_NO_ERROR)
        result = closed;
    if (result != LXW_NO_ERROR) {
        built.error = QStringLiteral("无法生成工作簿（%1）。").arg(QString::fromUtf8(lxw_strerror(result)));
        return built;
    }
    QFile made(path);
    if (!made.open(QIODevice::ReadOnly)) {
        built.error = QStringLiteral("无法读取生成的工作簿。");
        return built;
    }
    built.bytes = made.readAll();
    return built;
}

// Why a file cannot be put at `path`, in Chinese.
QString placeError(const QString& path) {
    // Checks in order: the path is a folder, its parent folder does not exist, and otherwise a
    // general write failure; each message shows the path with native separators.
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("“%1”是一个文件夹。").arg(QDir::toNativeSeparators(path));
    if (!target.absoluteDir().exists())
        return QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(target.absolutePath()));
    return QStringLiteral("无法写入文件“%1”：没有写入权限、磁盘已满或文件正被其他程序使用。")
        .arg(QDir::toNativeSeparators(path));
}

// Writes `bytes` under a temporary name beside `path` and renames it over
// `path` once complete; on failure the temporary file goes.
QString place(const QString& path, const QByteArray& bytes) {
    // A folder at path is refused before any write is tried, and any write failure is explained by
    // placeError().
    if (QFileInfo(path).isDir())
        return placeError(path);
    if (!writeWholeFile(path, bytes))
        return placeError(path);
    return {};
}

} // namespace

QString fieldCode(Field field) {
    switch (field) {
    case Field::CardNumber:
        return QStringLiteral("xykh");
    case Field::Name:
        return QStringLiteral("xm");
    case Field::Amount:
        return QStringLiteral("je");
    case Field::IdNumber:
        return QStringLiteral("sfzh");
    case Field::EmployeeNumber:
        return QStringLiteral("bh");
    case Field::BankName:
        return QStringLiteral("bank");
    case Field::FixedText:
        return QStringLiteral("text");
    }
    return {};
}

// Linear search over kFields comparing codes; an unknown code gives nothing.
std::optional<Field> fieldFromCode(const QString& code) {
    for (Field field : kFields)
        if (fieldCode(field) == code)
            return field;
    return std::nullopt;
}

QString fieldName(Field field) {
    switch (field) {
    case Field::CardNumber:
        return QStringLiteral("银行卡号");
    case Field::Name:
        return QStringLiteral("姓名");
    case Field::Amount:
        return QStringLiteral("金额");
    case Field::IdNumber:
        return QStringLiteral("身份证号");
    case Field::EmployeeNumber:
        return QStringLiteral("职工编号");
    case Field::BankName:
        return QStringLiteral("开户银行");
    case Field::FixedText:
        return QStringLiteral("固定文字");
    }
    return {};
}

QList<Layout> layouts(DbConnection& connection) {
    QList<Layout> result;
    // Maps each layout id to its index in result, so the column rows from dfmbl attach without a
    // search.
    QHash<qint64, qsizetype> byId;
    DbQuery q(connection);
    OpenSql(QStringLiteral("select id, mc, lx, fgf, bm, btsh, hjh from dfmb order by id"), q);
    for (; !q.eof(); q.next()) {
        Layout layout;
        layout.id = q.asInt(0);
        layout.name = q.asString(1);
        layout.kind = q.asString(2) == kTextKind ? FileKind::Text : FileKind::Xlsx;
        layout.separator = q.asString(3);
        layout.encoding = q.asString(4) == kUtf8 ? Encoding::Utf8 : Encoding::Gbk;
        layout.headerLine = q.asInt(5) != 0;
        layout.totalsLine = q.asInt(6) != 0;
        byId.insert(layout.id, result.size());
        result.append(layout);
    }
    // Columns come ordered by mbid and then xh, so each layout's columns are appended in their
    // stored order; rows with an unknown layout id or field code are dropped.
    OpenSql(QStringLiteral("select mbid, zd, bt, wb from dfmbl order by mbid, xh"), q);
    for (; !q.eof(); q.next()) {
        const auto at = byId.constFind(q.asInt(0));
        const std::optional<Field> field = fieldFromCode(q.asString(1));
        if (at == byId.constEnd() || !field)
            continue;
        result[*at].columns.append({*field, q.asString(2), q.asString(3)});
    }
    return result;
}

std::optional<QString> refusal(DbConnection& connection, const Layout& layout) {
    // Stops at the first problem and returns its message; nothing means the layout passes. The
    // name is checked trimmed, which is how save() stores it.
    const QString name = layout.name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("请输入格式名称。");
    if (characters(name) > kNameWidth)
        return QStringLiteral("格式名称不能超过%1个字。").arg(kNameWidth);
    DbQuery q(connection);
    // id <> :id leaves out the layout itself, so saving it again under its own name is allowed; a
    // new layout with id 0 is compared with every row whose id is not 0.
    OpenSql(QStringLiteral("select count(*) from dfmb where mc = :mc and id <> :id"), q,
            {{QStringLiteral(":mc"), name}, {QStringLiteral(":id"), layout.id}});
    if (q.asInt(0) > 0)
        return QStringLiteral("已经有名为“%1”的格式，请换一个名称。").arg(name);
    // Separator rules apply only to text files, since quoted() relies on quotes and line breaks
    // never being part of the separator.
    if (layout.kind == FileKind::Text) {
        if (layout.separator.isEmpty())
            return QStringLiteral("文本文件的分隔符不能为空。");
        if (characters(layout.separator) > kSeparatorWidth)
            return QStringLiteral("分隔符不能超过%1个字符。").arg(kSeparatorWidth);
        if (layout.separator.contains(QLatin1Char('"')) || layout.separator.contains(QLatin1Char('\r')) ||
            layout.separator.contains(QLatin1Char('\n')))
            return QStringLiteral("分隔符不能含有双引号或换行。");
    }
    if (layout.columns.isEmpty())
        return QStringLiteral("格式中还没有列，请至少添加一列。");
    // Every layout needs at least one amount column; the name and column-count checks come before
    // this one.
    if (std::none_of(layout.columns.begin(), layout.columns.end(),
                     [](const Column& c) { return c.field == Field::Amount; }))
        return QStringLiteral("格式中必须有一列金额。");
    // Titles and fixed texts are measured in code points, and the first over-long column is named
    // by its 1-based position.
    for (qsizetype i = 0; i < layout.columns.size(); ++i) {
        const Column& column = layout.columns.at(i);
        if (characters(column.title) > kTitleWidth)
            return QStringLiteral("第%1列的列标题不能超过%2个字。").arg(i + 1).arg(kTitleWidth);
        if (characters(column.text) > kTextWidth)
            return QStringLiteral("第%1列的固定文字不能超过%2个字。").arg(i + 1).arg(kTextWidth);
    }
    return std::nullopt;
}

qint64 save(DbConnection& connection, const Layout& layout) {
    // The refusal check runs inside the same immediate transaction as the writes that follow it.
    Transaction transaction(connection, DbConnection::Lock::Immediate);
    if (const std::optional<QString> refused = refusal(connection, layout))
        throw DbError(*refused);
    // A layout without a separator, such as a workbook layout, is stored with "," as its
    // separator.
    const SqlParams values = {
        {QStringLiteral(":mc"), layout.name.trimmed()},
        {QStringLiteral(":lx"), layout.kind == FileKind::Text ? kTextKind : kXlsxKind},
        {QStringLiteral(":fgf"), layout.separator.isEmpty() ? QStringLiteral(",") : layout.separator},
        {QStringLiteral(":bm"), layout.encoding == Encoding::Utf8 ? kUtf8 : kGbk},
        {QStringLiteral(":btsh"), layout.headerLine ? 1 : 0},
        {QStringLiteral(":hjh"), layout.totalsLine ? 1 : 0}};
    DbQuery q(connection);
    qint64 id = layout.id;
    // Id 0 means a new layout: it is inserted and its new id is returned. Otherwise the row must
    // still exist, and its old columns are deleted so the loop below rewrites them all.
    if (id == 0) {
        ExecSql(QStringLiteral("insert into dfmb(mc, lx, fgf, bm, btsh, hjh) "
                               "values(:mc, :lx, :fgf, :bm, :btsh, :hjh)"),
                q, values);
        id = q.lastInsertId();
    } else {
        OpenSql(QStringLiteral("select count(*) from dfmb where id = :id"), q, {{QStringLiteral(":id"), id}});
        if (q.asInt(0) == 0)
            throw DbError(QStringLiteral("格式“%1”已被删除，无法保存。").arg(layout.name));
        ExecSql(QStringLiteral("update dfmb set mc = :mc, lx = :lx, fgf = :fgf, bm = :bm, btsh = :btsh, "
                               "hjh = :hjh where id = :id"),
                q, values + SqlParams{{QStringLiteral(":id"), id}});
        ExecSql(QStringLiteral("delete from dfmbl where mbid = :id"), q, {{QStringLiteral(":id"), id}});
    }
    // xh numbers the columns from 1, which layouts() orders by; wb keeps the fixed text only for
    // FixedText columns and '' for all others.
    for (qsizetype i = 0; i < layout.columns.size(); ++i) {
        const Column& column = layout.columns.at(i);
        ExecSql(
            QStringLiteral("insert into dfmbl(mbid, xh, zd, bt, wb) values(:id, :xh, :zd, :bt, :wb)"), q,
            {{QStringLiteral(":id"), id},
             {QStringLiteral(":xh"), i + 1},
             {QStringLiteral(":zd"), fieldCode(column.field)},
             {QStringLiteral(":bt"), stored(column.title)},
             {QStringLiteral(":wb"), stored(column.field == Field::FixedText ? column.text : QString())}});
    }
    transaction.commit();
    return id;
}

void remove(DbConnection& connection, qint64 id) {
    DbQuery q(connection);
    ExecSql(QStringLiteral("delete from dfmb where id = :id"), q, {{QStringLiteral(":id"), id}});
}

Payees payees(DbConnection& connection, const MonthlySheet::Sheet& sheet) {
    struct Details {
        QString xm, card, id, bank;
    };
    // Employee details keyed by bh and read in one query; the left join also keeps employees whose
    // bank matches no bank row.
    QHash<QString, Details> details;
    DbQuery q(connection);
    OpenSql(QStringLiteral("select z.bh, z.xm, z.xykh, z.sfzh, b.name from zgqk as z "
                           "left join bank as b on b.id = z.bank"),
            q);
    static const QRegularExpression space(QStringLiteral("\\s"));
    for (; !q.eof(); q.next()) {
        // Card numbers are often keyed in groups of four; the bank wants
        // the digits alone.
        QString card = q.asString(2);
        // For example, 6222 0200 1234 5678 is kept as 6222020012345678.
        card.remove(space);
        details.insert(q.asString(0),
                       {q.asString(1), card, q.asString(3).trimmed(), q.asString(4).trimmed()});
    }

    Payees result;
    for (const MonthlySheet::Row& row : sheet.rows) {
        const auto found = details.constFind(row.bh);
        // A sheet row whose bh is not in zgqk gets the sheet's name and an empty card, so it is
        // left out for having no card number.
        const Details own = found == details.constEnd() ? Details{row.xm, {}, {}, {}} : *found;
        const QString xm = own.xm.isEmpty() ? row.xm : own.xm;
        // Every reason is collected before the decision, so one left-out entry can list several,
        // joined by a full-width semicolon.
        QStringList reasons;
        if (own.card.isEmpty())
            reasons << kNoCardNumber;
        // A total of zero or less is not paid, and a positive total with more than two decimals,
        // such as 12.345, is refused rather than rounded.
        if (row.total <= Money())
            reasons << kNothingToPay;
        else if (row.total.rounded(2) != row.total)
            reasons << kNotWholeFen;
        if (!reasons.isEmpty()) {
            result.leftOut.append({row.bh, xm, reasons.join(QStringLiteral("；"))});
            continue;
        }
        result.paid.append({row.bh, xm, own.card, own.id, own.bank, row.total});
        // The total covers only paid rows, so it equals the sum of the amounts written.
        result.total += row.total;
    }
    return result;
}

Outcome writeFile(DbConnection& connection, const MonthlySheet::Sheet& sheet, const Layout& layout,
                  const QString& path) {
    Outcome outcome;
    // An invalid layout gives no file and an empty leftOut list.
    if (const std::optional<QString> refused = refusal(connection, layout)) {
        outcome.error = *refused;
        return outcome;
    }
    const Payees who = payees(connection, sheet);
    // leftOut is filled before the no-payee check, so even when nobody can be paid the caller can
    // show why each employee was left out.
    outcome.leftOut = who.leftOut;
    if (who.paid.isEmpty()) {
        outcome.error = QStringLiteral("工资表中没有可以代发的职工，没有生成文件。");
        return outcome;
    }

    QList<Line> lines;
    // owners runs parallel to lines, one entry per line and empty for the header and totals;
    // textFile() uses it to name an employee whose data cannot be encoded.
    QStringList owners;
    if (layout.headerLine) {
        lines.append(headerLine(layout));
        owners.append(QString());
    }
    for (const Payee& payee : who.paid) {
        lines.append(payeeLine(layout, payee));
        owners.append(payee.bh + QLatin1Char(' ') + payee.xm);
    }
    if (layout.totalsLine) {
        lines.append(totalsLine(layout, int(who.paid.size()), who.total));
        owners.append(QString());
    }

    // The workbook's sheet is named from the month's text plus a fixed suffix; a text file uses
    // the layout's separator and encoding instead.
    const Built built =
        layout.kind == FileKind::Text
            ? textFile(layout, lines, owners)
            : xlsxFile(sheet.month.text() + QStringLiteral("代发工资"), lines, layout.headerLine);
    if (!built.error.isEmpty()) {
        outcome.error = built.error;
        return outcome;
    }
    const QString placed = place(path, built.bytes);
    if (!placed.isEmpty()) {
        outcome.error = placed;
        return outcome;
    }
    // Written, count and total are set only once the file is in place; every earlier return leaves
    // written false.
    outcome.written = true;
    outcome.count = int(who.paid.size());
    outcome.total = who.total;
    return outcome;
}

} // namespace BankTransfer
