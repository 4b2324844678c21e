// jjgz-xls-cells PATH SHEET: reads one worksheet of a legacy .xls workbook
// with freexl and writes it to standard output for XlsReaderProcess.cpp, as a
// QDataStream: the error kind (-1 for none) and reason, then the sheet name,
// the number of different texts and each text once, then the number of cells
// and each cell's row, column and the index of its text. A text standing in
// many cells is written once.
#include "FreexlWorksheet.h"
#include "WorkbookError.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QStringList>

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
        QHash<QString, qint32> indexOf;
        QStringList texts;
        sheet.forEachCell([&](int, int, const QString& text) {
            ++cells;
            if (!indexOf.contains(text)) {
                indexOf.insert(text, qint32(texts.size()));
                texts << text;
            }
        });
        stream << qint32(-1) << QString() << sheet.name() << qint32(texts.size());
        for (const QString& text : std::as_const(texts))
            stream << text;
        stream << cells;
        sheet.forEachCell([&](int row, int column, const QString& text) {
            stream << qint32(row) << qint32(column) << indexOf.value(text);
        });
    } catch (const WorkbookError& error) {
        stream << qint32(error.kind()) << error.reason();
    }
    return stream.status() == QDataStream::Ok ? 0 : 2;
}
