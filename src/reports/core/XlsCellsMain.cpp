// jjgz-xls-cells PATH SHEET: reads one worksheet of a legacy .xls workbook
// with freexl and writes it to standard output for XlsReaderProcess.cpp, as a
// QDataStream: the error kind (-1 for none) and reason, then the sheet name,
// the number of cells and each cell's row, column and text.
#include "FreexlWorksheet.h"
#include "WorkbookError.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 2;
    QDataStream stream(&out);
    try {
        const Worksheet sheet = readWorksheetWithFreexl(args[1], args[2].toInt());
        qint32 cells = 0;
        sheet.forEachCell([&cells](int, int, const QString&) { ++cells; });
        stream << qint32(-1) << QString() << sheet.name() << cells;
        sheet.forEachCell([&stream](int row, int column, const QString& text) {
            stream << qint32(row) << qint32(column) << text;
        });
    } catch (const WorkbookError& error) {
        stream << qint32(error.kind()) << error.reason();
    }
    return stream.status() == QDataStream::Ok ? 0 : 2;
}
