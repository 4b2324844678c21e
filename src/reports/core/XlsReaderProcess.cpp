/*
 * Runs the reader program as a child process on one sheet of a legacy workbook, collects its
 * standard output within a time limit and a size limit, and rebuilds a Worksheet from that stream.
 * The stream starts with an error kind and a reason. A kind of zero or more is thrown again as the
 * same WorkbookError. Otherwise the sheet name, a table of distinct texts and the cell triples
 * follow, and each triple's index is looked up in the table. A failed start gives Unreadable, too
 * much output gives TooLarge, and every other failure of the process or the stream gives Damaged.
 */
#include "WorkbookError.h"
#include "WorkbookFormats.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>

namespace {

// Time the reader process has for one sheet in all: a large sheet of a
// legitimate workbook takes a few seconds; a file that makes freexl loop
// is stopped.
constexpr int kReaderTimeoutMs = 120000;
// The most output taken from the reader: its texts are written once each, so
// a sheet within the worksheet's limits stays far below it.
constexpr qsizetype kMaxOutputBytes = 256 * 1024 * 1024;

// Timeouts, crashes, nonzero exits and malformed streams all end here as one Damaged error, so a
// caller cannot tell them apart.
[[noreturn]] void damaged() {
    throw WorkbookError(WorkbookError::Kind::Damaged,
                        QStringLiteral("工作簿已损坏（无法读取Excel 97-2003格式的内容）"));
}

// The reader beside the running program, or the one of the build tree.
QString readerProgram() {
    const QString name = QStringLiteral("jjgz-xls-cells");
    // When set and non-empty, this variable overrides both the reader beside the program and the
    // build-tree reader.
    const QString environment = qEnvironmentVariable("JJGZ_XLS_READER");
    if (!environment.isEmpty())
        return environment;
    // applicationDirPath needs an application object; without one, only the build-tree path is
    // left.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QStringLiteral(JJGZ_XLS_READER_BUILD_PATH);
}

} // namespace

Worksheet readXlsWorksheet(const QString& path, int number) {
    QProcess reader;
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard error goes to the null device, so only standard output is buffered and parsed.
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(readerProgram(), {path, QString::number(number)});
    if (!reader.waitForStarted())
        throw WorkbookError(WorkbookError::Kind::Unreadable,
                            QStringLiteral("找不到Excel 97-2003格式的读取程序"));
    QByteArray output;
    QElapsedTimer elapsed;
    elapsed.start();
    // Kills the reader and waits for it, so no reader is left running when an error is thrown.
    const auto stop = [&reader] {
        reader.kill();
        reader.waitForFinished();
    };
    while (reader.state() != QProcess::NotRunning) {
        // The limit covers the whole run, not each wait: after 119.5 s have passed, the next wait
        // lasts at most 500 ms.
        const qint64 left = kReaderTimeoutMs - elapsed.elapsed();
        if (left <= 0) {
            stop();
            damaged();
        }
        // Capping each wait at one second makes the timeout checked at least once a second, even
        // when the reader writes nothing.
        reader.waitForReadyRead(int(std::min<qint64>(left, 1000)));
        output += reader.readAllStandardOutput();
        if (output.size() > kMaxOutputBytes) {
            stop();
            throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作表的文字太多"));
        }
    }
    // Output written just before the reader exits can still be unread after the last pass of the
    // loop.
    output += reader.readAllStandardOutput();
    if (output.size() > kMaxOutputBytes)
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作表的文字太多"));
    // The reader exits with 2 when its arguments or its output stream fail, so any nonzero exit or
    // a crash counts as damage.
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        damaged();

    QDataStream stream(output);
    qint32 kind = 0;
    QString reason;
    stream >> kind >> reason;
    if (stream.status() != QDataStream::Ok)
        damaged();
    // -1 means no error. A value above TooLarge is refused as Damaged and is never cast to the
    // enum.
    if (kind >= 0) {
        if (kind > qint32(WorkbookError::Kind::TooLarge))
            damaged();
        throw WorkbookError(WorkbookError::Kind(kind), reason);
    }
    Worksheet sheet;
    QString name;
    qint32 textCount = 0;
    stream >> name >> textCount;
    // Each distinct text stands in at least one cell, so a count above kMaxCells, or a negative
    // one, can only come from a broken stream; the check also bounds the reserve below.
    if (textCount < 0 || textCount > Worksheet::kMaxCells)
        damaged();
    sheet.setName(name);
    QStringList texts;
    texts.reserve(textCount);
    for (qint32 i = 0; i < textCount && stream.status() == QDataStream::Ok; ++i) {
        QString text;
        stream >> text;
        texts << text;
    }
    qint32 cells = 0;
    stream >> cells;
    for (qint32 i = 0; i < cells && stream.status() == QDataStream::Ok; ++i) {
        qint32 row = 0;
        qint32 column = 0;
        qint32 index = 0;
        stream >> row >> column >> index;
        if (stream.status() != QDataStream::Ok)
            break;
        // The index must name a text read above: with 3 texts, index 3 is Damaged.
        if (index < 0 || index >= texts.size())
            damaged();
        sheet.setCell(row, column, texts.at(index));
    }
    // A stream that runs short anywhere, in the texts, the cell count or the cells, stops the
    // loops early and ends here.
    if (stream.status() != QDataStream::Ok)
        damaged();
    return sheet;
}
