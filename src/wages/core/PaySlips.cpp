/*
 * Builds pay slips from a monthly sheet. capitalAmount spells a total in capital figures through
 * yuanText and groupText, choose filters the sheet's rows, and title, heading, columnTitles and
 * values give the texts every strip shares. writeXlsx has buildXlsx lay those texts out with
 * libxlsxwriter in a file inside a temporary folder, then reads that file back and hands its bytes
 * to writeWholeFile for the target path. Only choose touches the database, when it looks up a
 * workshop's employees.
 */
#include "PaySlips.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "TextMeasure.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>

namespace PaySlips {

namespace {

// ---- Capital figures -----------------------------------------------------

const std::array<QChar, 10> kDigits{u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};
const QChar kZero = kDigits[0];

// 1..9999 with 仟佰拾; zeros inside become one 零, trailing zeros nothing.
QString groupText(int value) {
    static const std::array<QString, 4> places{QString(), QStringLiteral("拾"), QStringLiteral("佰"),
                                               QStringLiteral("仟")};
    static const std::array<int, 4> powers{1, 10, 100, 1000};
    QString text;
    bool started = false;
    bool zero = false;
    // `zero` turns true only after a digit has been written, so leading zeros add nothing and a
    // zero run becomes 零 only when a later digit follows. For example, 1005 writes 壹仟, skips two
    // zeros, then writes 零伍; 1500 stops at 壹仟伍佰; 0 gives an empty text.
    for (int place = 3; place >= 0; --place) {
        const int digit = value / powers[place] % 10;
        if (digit == 0) {
            zero = started;
            continue;
        }
        if (zero)
            text += kZero;
        zero = false;
        started = true;
        text += kDigits[digit] + places[place];
    }
    return text;
}

// Whole yuan above 0 in groups of four digits: units, 万, 亿 and 万亿. A run
// of zeros between written digits becomes one 零, also across groups.
QString yuanText(qint64 yuan) {
    static const std::array<QString, 4> groupNames{QString(), QStringLiteral("万"), QStringLiteral("亿"),
                                                   QStringLiteral("万")};
    std::array<int, 4> groups{};
    for (int& group : groups) {
        group = int(yuan % 10000);
        yuan /= 10000;
    }
    QString text;
    bool zero = false;
    for (int g = 3; g >= 0; --g) {
        const int value = groups[g];
        if (value == 0) {
            if (!text.isEmpty()) {
                zero = true;
                // 壹万亿: the 亿 of the 万亿 group when the 亿 group is empty.
                if (g == 2)
                    text += QStringLiteral("亿");
            }
            continue;
        }
        // A group under 1000 starts with a zero, so it needs 零 after a higher group. 100005 is
        // groups 10 and 5, giving 壹拾万零伍; 10005000 is groups 1000 and 5000, giving 壹仟万伍仟 with no 零.
        if (!text.isEmpty() && (zero || value < 1000))
            text += kZero;
        zero = false;
        text += groupText(value) + groupNames[g];
    }
    return text;
}

// ---- Choosing ------------------------------------------------------------

QSet<QString> workshopEmployees(DbConnection& connection, const QString& workshop) {
    // Reads zgqk as it stands at call time, not as it was when the sheet was made.
    QSet<QString> numbers;
    DbQuery q(connection);
    OpenSql(QStringLiteral("select bh from zgqk where cjdm = :cjdm"), q,
            {{QStringLiteral(":cjdm"), workshop}});
    for (; !q.eof(); q.next())
        numbers.insert(q.asString(0));
    return numbers;
}

// ---- Workbook ------------------------------------------------------------

constexpr int kMaxColumnWidth = 40;

// The four cell formats, added to the book once and shared by every cell that uses them; amounts
// show two decimals.
struct Formats {
    explicit Formats(lxw_workbook* book) {
        heading = workbook_add_format(book);
        format_set_bold(heading);
        format_set_font_size(heading, 14);
        format_set_align(heading, LXW_ALIGN_LEFT);
        format_set_align(heading, LXW_ALIGN_VERTICAL_CENTER);

        title = workbook_add_format(book);
        format_set_bold(title);
        format_set_border(title, LXW_BORDER_THIN);
        format_set_align(title, LXW_ALIGN_CENTER);
        format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
        format_set_bg_color(title, 0xE7E6E6);

        text = workbook_add_format(book);
        format_set_border(text, LXW_BORDER_THIN);
        format_set_align(text, LXW_ALIGN_LEFT);
        format_set_align(text, LXW_ALIGN_VERTICAL_CENTER);
        format_set_num_format(text, "@");

        amount = workbook_add_format(book);
        format_set_border(amount, LXW_BORDER_THIN);
        format_set_align(amount, LXW_ALIGN_VERTICAL_CENTER);
        format_set_num_format(amount, "0.00");
    }
    lxw_format* heading;
    lxw_format* title;
    lxw_format* text;
    lxw_format* amount;
};

// Keeps writing after a call fails and keeps only the first error through `keep`. The book is
// closed on every path after it was created. The reason is given after closing, and a write error
// wins over a close error.
bool buildXlsx(const MonthlySheet::Sheet& sheet, const QString& company, const QByteArray& file,
               QString* error) {
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // options.tmpdir points into `temporary`, which stays alive until the book is closed.
    const QByteArray temporary = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(temporary.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        return fail(QStringLiteral("无法创建工作簿"));
    const QByteArray sheetName = title(sheet.month).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(book, sheetName.constData());
    if (!ws) {
        workbook_close(book);
        return fail(QStringLiteral("无法创建工作表"));
    }
    const Formats formats(book);
    lxw_error result = LXW_NO_ERROR;
    auto keep = [&result](lxw_error e) {
        if (result == LXW_NO_ERROR)
            result = e;
    };

    const QStringList titles = columnTitles(sheet);
    const QList<QByteArray> titleTexts = [&] {
        QList<QByteArray> texts;
        for (const QString& t : titles)
            texts << t.toUtf8();
        return texts;
    }();
    // The titles always hold 职工编号, 姓名 and 合计, so lastColumn is at least 2. Amounts go in columns 2
    // onwards and the total in lastColumn, so each row's amounts must match the sheet's columns.
    const auto lastColumn = lxw_col_t(titles.size() - 1);
    QList<int> widths;
    for (const QString& t : titles)
        widths << displayWidth(t);

    const QByteArray headingText = heading(company, sheet.month).toUtf8();
    keep(worksheet_merge_range(ws, 0, 0, 0, lastColumn, headingText.constData(), formats.heading));
    keep(worksheet_set_row(ws, 0, 24, nullptr));

    // Row 0 holds the heading merged across every column; each employee then takes three rows from
    // r.
    lxw_row_t r = 1;
    for (const MonthlySheet::Row& row : sheet.rows) {
        for (lxw_col_t c = 0; c <= lastColumn; ++c)
            keep(worksheet_write_string(ws, r, c, titleTexts.at(c).constData(), formats.title));
        ++r;
        const QStringList texts = values(row);
        keep(worksheet_write_string(ws, r, 0, row.bh.toUtf8().constData(), formats.text));
        keep(worksheet_write_string(ws, r, 1, row.xm.toUtf8().constData(), formats.text));
        for (qsizetype i = 0; i < row.amounts.size(); ++i)
            keep(worksheet_write_number(ws, r, lxw_col_t(2 + i), row.amounts.at(i).toDouble(),
                                        formats.amount));
        keep(worksheet_write_number(ws, r, lastColumn, row.total.toDouble(), formats.amount));
        for (qsizetype c = 0; c < texts.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], displayWidth(texts.at(c)));
        r += 2; // the amounts, then the blank row the strips are cut along
    }

    // Each column is its widest title or value plus 2, at most 40: a title of width 8 with values
    // up to 10 gives 12. When the widths add up to more than 100, the sheet prints landscape.
    int totalWidth = 0;
    for (lxw_col_t c = 0; c <= lastColumn; ++c) {
        const int width = std::min(widths.at(c) + 2, kMaxColumnWidth);
        keep(worksheet_set_column(ws, c, c, width, nullptr));
        totalWidth += width;
    }
    // Printing from the spreadsheet program: A4, one page wide.
    worksheet_set_paper(ws, 9);
    if (totalWidth > 100)
        worksheet_set_landscape(ws);
    worksheet_set_margins(ws, 0.4, 0.4, 0.6, 0.6);
    worksheet_fit_to_pages(ws, 1, 0);
    keep(worksheet_set_footer(ws, "&C第 &P 页，共 &N 页"));

    // properties.title takes a non-const pointer, so a modifiable copy of the heading is used.
    QByteArray documentTitle = headingText;
    lxw_doc_properties properties{};
    properties.title = documentTitle.data();
    keep(workbook_set_properties(book, &properties));

    const lxw_error closed = workbook_close(book);
    if (result != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(result)));
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    return true;
}

} // namespace

QString capitalAmount(Money amount) {
    // fen is the rounded amount in hundredths of a yuan; its sign becomes 负 and it is split up, so
    // 1001.05 gives yuan 1001, jiao 0 and cents 5.
    const qint64 fen = amount.rounded(2).units() / (Money::kScale / 100);
    const qint64 whole = fen < 0 ? -fen : fen;
    const qint64 yuan = whole / 100;
    const int jiao = int(whole / 10 % 10);
    const int cents = int(whole % 10);

    QString text = fen < 0 ? QStringLiteral("负") : QString();
    if (yuan > 0)
        text += yuanText(yuan) + QStringLiteral("元");
    else if (jiao == 0 && cents == 0)
        return text + QStringLiteral("零元整");
    // A zero jiao between yuan and fen is written as 零, so 1001.05 gives 壹仟零壹元零伍分. With no yuan,
    // 0.05 is just 伍分. An amount with no fen ends in 整.
    if (jiao > 0)
        text += kDigits[jiao] + QStringLiteral("角");
    else if (cents > 0 && yuan > 0)
        text += kZero;
    if (cents > 0)
        text += kDigits[cents] + QStringLiteral("分");
    else
        text += QStringLiteral("整");
    return text;
}

MonthlySheet::Sheet choose(DbConnection& connection, const MonthlySheet::Sheet& sheet, const Choice& choice) {
    if (choice.kind == Choice::Kind::All)
        return sheet;
    // The filter walks the sheet's rows, so they keep the sheet's order whatever order `employees`
    // has.
    const QSet<QString> chosen = choice.kind == Choice::Kind::Workshop
                                     ? workshopEmployees(connection, choice.workshop)
                                     : QSet<QString>(choice.employees.begin(), choice.employees.end());
    MonthlySheet::Sheet out;
    out.month = sheet.month;
    out.columns = sheet.columns;
    for (const MonthlySheet::Row& row : sheet.rows) {
        if (chosen.contains(row.bh))
            out.rows.append(row);
    }
    return out;
}

QString title(const WageMonth& month) {
    return month.yearText() + QStringLiteral("年") + month.monthText() + QStringLiteral("月工资条");
}

QString heading(const QString& company, const WageMonth& month) {
    // Trimmed, so a company name made only of blanks counts as none.
    const QString name = company.trimmed();
    return name.isEmpty() ? title(month) : name + QStringLiteral("  ") + title(month);
}

QStringList columnTitles(const MonthlySheet::Sheet& sheet) {
    QStringList titles{QStringLiteral("职工编号"), QStringLiteral("姓名")};
    for (const MonthlySheet::Column& column : sheet.columns)
        titles << column.title;
    titles << MonthlySheet::kTotalField;
    return titles;
}

// Lines up with columnTitles when the row's amounts match the sheet's columns; buildXlsx uses
// these texts only to size the columns.
QStringList values(const MonthlySheet::Row& row) {
    QStringList texts{row.bh, row.xm};
    for (const Money& amount : row.amounts)
        texts << amount.toString(2);
    texts << row.total.toString(2);
    return texts;
}

QString totalLine(const MonthlySheet::Row& row) {
    return QStringLiteral("合计：%1 元（大写：%2）").arg(row.total.toString(2), capitalAmount(row.total));
}

bool writeXlsx(const MonthlySheet::Sheet& sheet, const QString& company, const QString& path,
               QString* error) {
    // The library writes straight to a named file: the workbook is built in a
    // private folder and then takes the target's place whole.
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error)
            *error = QStringLiteral("无法创建临时文件夹：%1").arg(work.errorString());
        return false;
    }
    // The built file lives inside `work`, which is removed when the function returns. The whole
    // file is read into memory and handed to writeWholeFile only after buildXlsx reported no
    // error.
    const QString built = work.filePath(QStringLiteral("slips.xlsx"));
    if (!buildXlsx(sheet, company, QFile::encodeName(built), error))
        return false;
    QFile in(built);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    return writeWholeFile(path, in.readAll(), error);
}

} // namespace PaySlips
