#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

struct ZipLimits {
    qint64 maxEntrySize = 100 * 1024 * 1024;
    // An entry may inflate to at most this many times its packed size,
    // once it is larger than `ratioFloor` (small XML parts compress far
    // better than a large sheet).
    qint64 maxRatio = 100;
    qint64 ratioFloor = 1024 * 1024;
    int maxEntries = 10000;
};

// A zip package held in memory, read entry by entry: the container of .xlsx
// workbooks. Nothing is trusted: every offset and size is checked against the
// data, an entry's inflated size is counted while it inflates and refused
// past the limits (a zip bomb is stopped after at most `maxEntrySize` bytes),
// and checksums are verified. Failures throw WorkbookError (Damaged,
// TooLarge or PasswordProtected).
class ZipArchive {
public:
    explicit ZipArchive(QByteArray data, ZipLimits limits = ZipLimits());
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Whether `data` starts like a zip file.
    static bool looksLikeZip(const QByteArray& data);

    QList<QString> names() const;
    // Entry names compare case-insensitively, as package part names do.
    bool contains(const QString& name) const;
    // The inflated content of an entry. Throws WorkbookError.
    QByteArray read(const QString& name) const;

private:
    struct Entry {
        QString name;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        quint32 packedSize = 0;
        quint32 size = 0;
        quint32 localOffset = 0;
    };

    void readDirectory();
    const Entry* find(const QString& name) const;
    QByteArray inflate(const Entry& entry, const char* packed) const;

    QByteArray m_data;
    ZipLimits m_limits;
    QList<Entry> m_entries;
    QHash<QString, int> m_byName; // lower-case name -> index of the first entry so named
};
