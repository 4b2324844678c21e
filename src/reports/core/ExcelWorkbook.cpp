#include "ExcelWorkbook.h"

#include "WorkbookFormats.h"
#include "ZipArchive.h"

#include <QFile>
#include <QTemporaryFile>

namespace ExcelWorkbook {

namespace {

// The compound-file signature of legacy workbooks (and of encrypted .xlsx).
const QByteArray kCompoundFile = QByteArray::fromHex("d0cf11e0a1b11ae1");

bool isCompoundFile(const QByteArray& head) {
    return head.startsWith(kCompoundFile);
}

// An encrypted Office Open XML workbook is a compound file that holds the
// package as a stream named "EncryptedPackage" (UTF-16 in the directory).
bool isEncryptedPackage(const QByteArray& content) {
    static const QByteArray name = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    return content.contains(name);
}

[[noreturn]] void notAWorkbook() {
    throw WorkbookError(WorkbookError::Kind::NotAWorkbook, QStringLiteral("文件不是Excel工作簿"));
}

void checkNumber(int number) {
    if (number < 1)
        throw WorkbookError(WorkbookError::Kind::NoSuchWorksheet, QStringLiteral("工作簿中没有第") +
                                                                      QString::number(number) +
                                                                      QStringLiteral("个工作表"));
}

} // namespace

Worksheet readWorksheet(const QString& path, int number) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取文件 ") + path);
    if (file.size() > kMaxFileSize)
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作簿太大"));
    const QByteArray content = file.readAll();
    if (content.size() != file.size())
        throw WorkbookError(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取文件 ") + path);
    checkNumber(number);
    if (isCompoundFile(content)) {
        if (isEncryptedPackage(content))
            throw WorkbookError(WorkbookError::Kind::PasswordProtected, QStringLiteral("工作簿有密码保护"));
        return readXlsWorksheet(path, number);
    }
    return readWorksheet(content, number);
}

Worksheet readWorksheet(const QByteArray& content, int number) {
    if (content.size() > kMaxFileSize)
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作簿太大"));
    checkNumber(number);
    if (ZipArchive::looksLikeZip(content))
        return readXlsxWorksheet(content, number);
    if (!isCompoundFile(content))
        notAWorkbook();
    if (isEncryptedPackage(content))
        throw WorkbookError(WorkbookError::Kind::PasswordProtected, QStringLiteral("工作簿有密码保护"));
    // freexl reads only files.
    QTemporaryFile file;
    if (!file.open() || file.write(content) != content.size() || !file.flush())
        throw WorkbookError(WorkbookError::Kind::Unreadable, QStringLiteral("无法写入临时文件"));
    return readXlsWorksheet(file.fileName(), number);
}

QString failureText(const WorkbookError& error) {
    return QStringLiteral("打开Excel失败：") + error.reason();
}

} // namespace ExcelWorkbook
