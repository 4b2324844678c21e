/*
 * Builds sample grids for the export and print tests and reads back the files those tests write by
 * running outside programs. The wage grid mixes ordinary rows with awkward cells (a thousands
 * separator, a non-numeric wage, a tab and line break, a leading quote, markup characters, a long
 * text) and keeps running sums so its footer agrees with the rows. The employee grid is wide, with
 * eighteen plain text columns and a count footer. runTool starts a program, waits for it without a
 * time limit and collects its exit code and both outputs; pdfPages uses it to run pdftotext and
 * cut the text into pages.
 */
#include "GridTestData.h"

#include <QProcess>

GridSnapshot wageSnapshot(int rowCount) {
    GridSnapshot grid;
    // The third value is true only for 计件工资 and 数量, the two numeric columns the header describes.
    grid.columns = {{QStringLiteral("职工编号"), 8, false},  {QStringLiteral("姓名"), 8, false},
                    {QStringLiteral("车间名称"), 10, false}, {QStringLiteral("计件工资"), 10, true},
                    {QStringLiteral("数量"), 6, true},       {QStringLiteral("备注"), 12, false}};
    const QStringList names{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王小五"),
                            QStringLiteral("欧阳建国")};
    const QStringList workshops{QStringLiteral("一车间"), QStringLiteral("二车间"), QStringLiteral("包装班")};
    double wageSum = 0;
    int quantitySum = 0;
    for (int i = 0; i < rowCount; ++i) {
        // Wages rise by 12.5 per row, so row 2 gets 125 and the text "125.00".
        const double wage = 100 + i * 12.5;
        const int quantity = 10 + i;
        QString wageText = QString::number(wage, 'f', 2);
        if (i == 5)
            wageText = QStringLiteral("12,345.67");
        if (i == 7)
            wageText = QStringLiteral("暂无");
        // The sum counts row 5 as the number its separated text shows and row 7's "暂无" as zero, so
        // the footer holds the total a reader of the cells would get.
        wageSum += i == 5 ? 12345.67 : i == 7 ? 0 : wage;
        quantitySum += quantity;
        QString remark;
        // Each special row appears only when rowCount is larger than its index; with rowCount 5,
        // for example, only rows 3 and 4 are special.
        if (i == 3)
            remark = QStringLiteral("含\t制表符\n和换行");
        if (i == 6)
            remark = QStringLiteral("\"引号\"开头");
        if (i == 9)
            remark = QStringLiteral("A&B<C>");
        if (i == 10)
            remark = kLongRemark;
        // Numbers are row + 1 padded to four digits ("0001" for row 0), and names and workshops
        // cycle by modulo, so row 5 gets 李四 and 包装班.
        grid.rows.append({QStringLiteral("%1").arg(i + 1, 4, 10, QChar(u'0')), names.at(i % names.size()),
                          workshops.at(i % workshops.size()), wageText, QString::number(quantity), remark});
        // Every other row gets an invalid QColor, which leaves only row 4 coloured.
        grid.rowColours.append(i == 4 ? kMarkedRowColour : QColor());
    }
    // The footer has one entry per column: the count with 人 under 姓名, and the two sums under their
    // numeric columns.
    grid.footer = {QStringLiteral("合计"),           QStringLiteral("%1人").arg(rowCount), QString(),
                   QString::number(wageSum, 'f', 2), QString::number(quantitySum),         QString()};
    return grid;
}

QString employeeNumber(int row) {
    // Row 11 gives "ZG0012".
    return QStringLiteral("ZG%1").arg(row + 1, 4, 10, QChar(u'0'));
}

GridSnapshot employeeSnapshot(int rowCount) {
    GridSnapshot grid;
    const QList<std::pair<QString, int>> columns{
        {QStringLiteral("职工编号"), 8},      {QStringLiteral("姓名"), 8},
        {QStringLiteral("性别"), 4},          {QStringLiteral("出生日期"), 10},
        {QStringLiteral("身份证号"), 18},     {QStringLiteral("车间名称"), 10},
        {QStringLiteral("状态"), 4},          {QStringLiteral("电话"), 12},
        {QStringLiteral("手机"), 11},         {QStringLiteral("家庭住址"), 30},
        {QStringLiteral("邮编"), 6},          {QStringLiteral("聘用时间"), 10},
        {QStringLiteral("社会保险号码"), 14}, {QStringLiteral("开户银行"), 12},
        {QStringLiteral("信用卡号"), 19},     {QStringLiteral("岗位工种"), 10},
        {QStringLiteral("民族"), 4},          {QStringLiteral("籍贯"), 8}};
    for (const auto& [title, width] : columns)
        grid.columns.append({title, width, false});
    for (int i = 0; i < rowCount; ++i) {
        // Name and sex alternate with the row's parity. The ID suffix uses i % 10000 so it stays
        // four digits, e.g. row 12345 gives "2345".
        grid.rows.append({employeeNumber(i), i % 2 ? QStringLiteral("李秀英") : QStringLiteral("王建国"),
                          i % 2 ? QStringLiteral("女") : QStringLiteral("男"), QStringLiteral("1985-03-12"),
                          QStringLiteral("33010619850312%1").arg(i % 10000, 4, 10, QChar(u'0')),
                          QStringLiteral("裁剪车间"), QStringLiteral("在职"), QStringLiteral("0571-88886666"),
                          QStringLiteral("13800138000"),
                          QStringLiteral("浙江省杭州市西湖区文三路%1号").arg(i + 1), QStringLiteral("310012"),
                          QStringLiteral("2010-07-01"), QStringLiteral("3301061985031200"),
                          QStringLiteral("中国工商银行"), QStringLiteral("6222021202000000000"),
                          QStringLiteral("缝纫工"), QStringLiteral("汉族"), QStringLiteral("浙江杭州")});
    }
    // Sizing the footer to the column count keeps the writes to entries 0 and 1 in range and
    // leaves every other footer cell empty.
    grid.footer = QStringList(grid.columns.size(), QString());
    grid.footer[0] = QStringLiteral("合计");
    // Unlike the wage footer, the count here has no 人 suffix.
    grid.footer[1] = QString::number(rowCount);
    return grid;
}

ToolOutput runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolOutput result;
    // A wait of -1 means no timeout. If the program cannot start, for example because it is not
    // installed, err holds Qt's error text and exitCode keeps its default of -1.
    if (!process.waitForStarted(-1)) {
        result.err = process.errorString().toUtf8();
        return result;
    }
    process.waitForFinished(-1);
    // A crash reports -1 rather than whatever exit code Qt holds for a process that did not exit
    // normally.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both outputs are read only after the program has ended, from what QProcess has buffered.
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QStringList pdfPages(const QString& pdfPath) {
    const ToolOutput text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    // Any failure, including a tool that did not start, gives an empty list, so a caller checking
    // pages sees none.
    if (text.exitCode != 0)
        return {};
    // pdftotext ends each page with a form feed, so the split leaves an empty or blank last piece,
    // which the next step drops.
    QStringList pages = QString::fromUtf8(text.out).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
