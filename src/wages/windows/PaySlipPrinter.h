#pragma once

#include "MonthlySheet.h"

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

// Paints pay slips onto printer pages, one strip per row of the sheet and as
// many strips as fit on a page: the company and "yyyy年mm月工资条", a
// bordered table of the column titles over the employee's figures (职工编号,
// 姓名, the sheet's amounts, 合计), the total in figures and in capital
// figures, then a dashed line to cut along. The page number is at the foot.
//
// The columns share the page width. A table wider than the page is first
// printed in a smaller type (down to four fifths of the usual size); wider
// still, it continues in further pairs of title and figure rows.
class PaySlipPrinter {
public:
    // The sheet must outlive the printer.
    PaySlipPrinter(const MonthlySheet::Sheet& sheet, const QString& company);

    // Paints onto a device whose page layout is already set (only the pages
    // in its page ranges when it has any); returns the number of pages, 0
    // when painting could not start. A PagePainter of the print kit.
    int print(QPagedPaintDevice* device) const;

    // A4 portrait with 12 mm margins.
    static QPageLayout pageLayout();

private:
    const MonthlySheet::Sheet& m_sheet;
    QString m_company;
};

// Writes the slips as a PDF file; false with a reason in *error when it
// cannot be written.
bool printPaySlipsToPdf(const MonthlySheet::Sheet& sheet, const QString& company, const QString& path,
                        QString* error = nullptr);
