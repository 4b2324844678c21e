/*
 * Implements ZipArchive over a byte array held in memory. The constructor finds the
 * end-of-directory record and walks the central directory into m_entries and a lower-case name
 * index. read() finds an entry, checks its local header and passes the packed bytes to inflate(),
 * which decompresses into a buffer bounded by the limits and then checks the size and the CRC. All
 * numbers in the format are little-endian, entries are inflated only when read, and every failure
 * throws WorkbookError.
 */
#include "ZipArchive.h"

#include "WorkbookError.h"

#include <zlib.h>

#include <algorithm>

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr int kEndOfDirectorySize = 22;
constexpr int kCentralHeaderSize = 46;
constexpr int kLocalHeaderSize = 30;

// Little-endian: bytes 0x34 0x12 give 0x1234.
quint16 u16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint16(b[0] | (b[1] << 8));
}

quint32 u32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

[[noreturn]] void damaged(const QString& what) {
    throw WorkbookError(WorkbookError::Kind::Damaged,
                        QStringLiteral("工作簿已损坏（") + what + QStringLiteral("）"));
}

} // namespace

ZipArchive::ZipArchive(QByteArray data, ZipLimits limits) : m_data(std::move(data)), m_limits(limits) {
    readDirectory();
}

bool ZipArchive::looksLikeZip(const QByteArray& data) {
    // Only a local header at offset 0 is accepted, so data placed in front of the archive makes
    // this false.
    return data.size() >= 4 && u32(data.constData()) == kLocalHeader;
}

void ZipArchive::readDirectory() {
    const qint64 size = m_data.size();
    const char* base = m_data.constData();
    if (size < kEndOfDirectorySize)
        damaged(QStringLiteral("压缩包不完整"));
    // The end record sits in the last 22 bytes plus at most a 64 KB comment.
    qint64 end = -1;
    // The search runs backward from the last place the record fits and goes no further than the
    // largest comment allows; in a 100-byte file it starts at offset 78.
    const qint64 lowest = std::max<qint64>(0, size - kEndOfDirectorySize - 0xFFFF);
    for (qint64 p = size - kEndOfDirectorySize; p >= lowest; --p) {
        // A signature counts only when the record and the comment length it declares fit inside
        // the file, so a match that runs past the end is passed over.
        if (u32(base + p) == kEndOfDirectory && p + kEndOfDirectorySize + u16(base + p + 20) <= size) {
            end = p;
            break;
        }
    }
    if (end < 0)
        damaged(QStringLiteral("找不到压缩包目录"));
    const quint16 count = u16(base + end + 10);
    const quint32 directorySize = u32(base + end + 12);
    const quint32 directoryOffset = u32(base + end + 16);
    // All-ones values mean the real values are kept in a Zip64 record; such archives are reported
    // as TooLarge.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作簿太大"));
    if (count > m_limits.maxEntries)
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作簿包含的部件太多"));
    // The directory must end before the end record, which also keeps every header read below
    // inside the data.
    if (qint64(directoryOffset) + directorySize > end)
        damaged(QStringLiteral("压缩包目录超出文件范围"));

    qint64 p = directoryOffset;
    const qint64 directoryEnd = qint64(directoryOffset) + directorySize;
    m_entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Each header needs its fixed 46 bytes inside the declared directory and must start with
        // the header signature.
        if (p + kCentralHeaderSize > directoryEnd || u32(base + p) != kCentralHeader)
            damaged(QStringLiteral("压缩包目录有误"));
        Entry entry;
        entry.flags = u16(base + p + 8);
        entry.method = u16(base + p + 10);
        entry.crc = u32(base + p + 16);
        entry.packedSize = u32(base + p + 20);
        entry.size = u32(base + p + 24);
        const quint16 nameLength = u16(base + p + 28);
        const quint16 extraLength = u16(base + p + 30);
        const quint16 commentLength = u16(base + p + 32);
        entry.localOffset = u32(base + p + 42);
        // The name, extra field and comment follow the fixed part, and all three must end inside
        // the directory.
        const qint64 next = p + kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (next > directoryEnd)
            damaged(QStringLiteral("压缩包目录有误"));
        const QByteArray rawName(base + p + kCentralHeaderSize, nameLength);
        entry.name = QString::fromUtf8(rawName);
        const QString key = entry.name.toLower();
        // Names that differ only in case share one key, and the first entry keeps it; later ones
        // stay in m_entries and names() but cannot be read by name.
        if (!m_byName.contains(key))
            m_byName.insert(key, int(m_entries.size()));
        m_entries.append(entry);
        p = next;
    }
}

QList<QString> ZipArchive::names() const {
    QList<QString> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        result.append(entry.name);
    return result;
}

bool ZipArchive::contains(const QString& name) const {
    return find(name) != nullptr;
}

const ZipArchive::Entry* ZipArchive::find(const QString& name) const {
    const auto it = m_byName.constFind(name.toLower());
    // The pointer points into m_entries, which is not changed after the constructor, so it stays
    // valid as long as the archive does.
    return it == m_byName.constEnd() ? nullptr : &m_entries[*it];
}

QByteArray ZipArchive::read(const QString& name) const {
    const Entry* entry = find(name);
    if (!entry)
        damaged(QStringLiteral("缺少部件 ") + name);
    // Bit 0 of the flags marks an encrypted entry.
    if (entry->flags & 0x0001)
        throw WorkbookError(WorkbookError::Kind::PasswordProtected, QStringLiteral("工作簿有密码保护"));
    const qint64 size = m_data.size();
    const char* base = m_data.constData();
    const qint64 local = entry->localOffset;
    if (local + kLocalHeaderSize > size || u32(base + local) != kLocalHeader)
        damaged(QStringLiteral("压缩包部件头有误"));
    // The data starts after the local header's own name and extra field, whose lengths can differ
    // from those in the central directory.
    const qint64 start = local + kLocalHeaderSize + u16(base + local + 26) + u16(base + local + 28);
    if (start + qint64(entry->packedSize) > size)
        damaged(QStringLiteral("压缩包部件超出文件范围"));
    return inflate(*entry, base + start);
}

QByteArray ZipArchive::inflate(const Entry& entry, const char* packed) const {
    // The most this entry may inflate to; the declared size is only a hint.
    const qint64 allowed = std::min(
        m_limits.maxEntrySize, std::max(m_limits.ratioFloor, qint64(entry.packedSize) * m_limits.maxRatio));
    const auto tooLarge = [] {
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作簿的内容解压后太大"));
    };
    // A declared size above the bound is refused before any data is inflated.
    if (qint64(entry.size) > allowed)
        tooLarge();

    QByteArray out;
    if (entry.method == 0) {
        // Stored data is copied as it is, so its packed and unpacked sizes must be equal.
        if (entry.packedSize != entry.size)
            damaged(QStringLiteral("压缩包部件长度有误"));
        out = QByteArray(packed, entry.packedSize);
    } else if (entry.method == 8) {
        z_stream stream{};
        // Negative window bits select raw deflate without a zlib header, which is how zip stores
        // deflated data.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            damaged(QStringLiteral("无法解压"));
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed));
        stream.avail_in = entry.packedSize;
        // The first buffer is the declared size, at least 4096 bytes and at most allowed; a
        // declared size of 0 starts at 4096.
        out.resize(std::min<qint64>(allowed, std::max<qint64>(entry.size, 4096)));
        qint64 produced = 0;
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            // When the buffer is full, it doubles up to allowed (4096, 8192, and so on); a full
            // buffer that has already reached allowed is TooLarge.
            if (produced == out.size()) {
                if (produced >= allowed) {
                    inflateEnd(&stream);
                    tooLarge();
                }
                out.resize(std::min<qint64>(allowed, std::max<qint64>(produced * 2, 4096)));
            }
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
            stream.avail_out = uInt(out.size() - produced);
            status = ::inflate(&stream, Z_NO_FLUSH);
            // produced is the buffer length minus the space that inflate left free.
            produced = out.size() - stream.avail_out;
            // With input left, Z_BUF_ERROR only means the output was full and the loop grows the
            // buffer; with no input left, the stream ended before its end marker.
            if (status == Z_BUF_ERROR && stream.avail_in == 0) {
                inflateEnd(&stream);
                damaged(QStringLiteral("压缩数据不完整"));
            }
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                inflateEnd(&stream);
                damaged(QStringLiteral("压缩数据有误"));
            }
        }
        inflateEnd(&stream);
        out.resize(produced);
    } else {
        damaged(QStringLiteral("不支持的压缩方式"));
    }
    // The inflated length must equal the declared size exactly, in either direction.
    if (quint32(out.size()) != entry.size)
        damaged(QStringLiteral("压缩包部件长度有误：") + entry.name);
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // The fuzzing build skips the checksum so that changed XML reaches the parser.
    if (crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())) != entry.crc)
        damaged(QStringLiteral("校验失败：") + entry.name);
#endif
    return out;
}
