#include "WorkbookError.h"
#include "WorkbookFormats.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QProcess>

namespace {

// Time the reader process has for one sheet before it counts as hanging.
constexpr int kReaderTimeoutMs = 10000;

[[noreturn]] void damaged() {
    throw WorkbookError(WorkbookError::Kind::Damaged,
                        QStringLiteral("工作簿已损坏（无法读取Excel 97-2003格式的内容）"));
}

// The reader beside the running program, or the one of the build tree.
QString readerProgram() {
    const QString name = QStringLiteral("jjgz-xls-cells");
    const QString environment = qEnvironmentVariable("JJGZ_XLS_READER");
    if (!environment.isEmpty())
        return environment;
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
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(readerProgram(), {path, QString::number(number)});
    if (!reader.waitForStarted())
        throw WorkbookError(WorkbookError::Kind::Unreadable,
                            QStringLiteral("找不到Excel 97-2003格式的读取程序"));
    QByteArray output;
    while (reader.state() != QProcess::NotRunning) {
        if (!reader.waitForReadyRead(kReaderTimeoutMs) && reader.state() != QProcess::NotRunning) {
            reader.kill();
            reader.waitForFinished();
            damaged();
        }
        output += reader.readAllStandardOutput();
    }
    output += reader.readAllStandardOutput();
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        damaged();

    QDataStream stream(output);
    qint32 kind = 0;
    QString reason;
    stream >> kind >> reason;
    if (stream.status() != QDataStream::Ok)
        damaged();
    if (kind >= 0) {
        if (kind > qint32(WorkbookError::Kind::TooLarge))
            damaged();
        throw WorkbookError(WorkbookError::Kind(kind), reason);
    }
    Worksheet sheet;
    QString name;
    qint32 cells = 0;
    stream >> name >> cells;
    sheet.setName(name);
    for (qint32 i = 0; i < cells && stream.status() == QDataStream::Ok; ++i) {
        qint32 row = 0;
        qint32 column = 0;
        QString text;
        stream >> row >> column >> text;
        if (stream.status() == QDataStream::Ok)
            sheet.setCell(row, column, text);
    }
    if (stream.status() != QDataStream::Ok)
        damaged();
    return sheet;
}
