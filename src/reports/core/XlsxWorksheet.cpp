/*
 * Reads one worksheet of an .xlsx package into a Worksheet of display texts. readXlsxWorksheet
 * follows the package relationships from the root to the workbook part, picks the n-th sheet
 * element and resolves its relationship id to the sheet part. It then loads the shared strings and
 * the number-format kind of each cell style, and readCells walks the rows and cells, turning each
 * into text through cellText. Failures are thrown as WorkbookError: NotAWorkbook when no workbook
 * part is found, NoSuchWorksheet for a missing sheet number, TooLarge past the Worksheet limits,
 * and Damaged for malformed content.
 */
#include "ExcelValueText.h"
#include "SafeXml.h"
#include "WorkbookError.h"
#include "WorkbookFormats.h"
#include "ZipArchive.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <cmath>
#include <cstring>

namespace {

using ExcelValueText::FormatKind;

// Wraps the given detail in the common Damaged message.
[[noreturn]] void damaged(const QString& what) {
    throw WorkbookError(WorkbookError::Kind::Damaged,
                        QStringLiteral("工作簿已损坏（") + what + QStringLiteral("）"));
}

// Only element nodes match, so text, comment and processing-instruction nodes between elements are
// skipped by the loops that use this.
bool isElement(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(localName(node), name) == 0;
}

// An attribute by local name, whatever its prefix ("r:id" for "id").
pugi::xml_attribute prefixedAttribute(const pugi::xml_node& node, const char* name) {
    // Only prefixed attributes match: a plain "id" is not returned, and a namespace declaration
    // such as "xmlns:r" is excluded even when its local part matches.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* colon = std::strchr(a.name(), ':');
        if (colon && std::strcmp(colon + 1, name) == 0 && std::strncmp(a.name(), "xmlns", 5) != 0)
            return a;
    }
    return {};
}

// A relationship target as a part name: relative to the folder of the part
// that names it, or absolute from the package root; "." and ".." resolved.
QString resolveTarget(const QString& sourceFolder, const QString& target) {
    // For example, folder "xl/" with target "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml", target "/xl/styles.xml" gives "xl/styles.xml", and "../a.xml"
    // gives "a.xml".
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : sourceFolder + target;
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    // "xl/workbook.xml" gives "xl/", with the trailing slash that resolveTarget appends to; a part
    // at the root gives an empty folder.
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString relationshipsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name of the package itself
    // gives "_rels/.rels", because lastIndexOf returns -1 and both pieces are empty.
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship {
    QString type;
    QString target; // as a part name
};

// The relationships of a part by id; none when it has no relationship part.
QHash<QString, Relationship> readRelationships(const ZipArchive& zip, const QString& part) {
    QHash<QString, Relationship> result;
    const QString relsPart = relationshipsOf(part);
    if (!zip.contains(relsPart))
        return result;
    pugi::xml_document doc;
    parseWorkbookXml(zip.read(relsPart), relsPart, doc);
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node rel = root.first_child(); rel; rel = rel.next_sibling()) {
        if (!isElement(rel, "Relationship"))
            continue;
        // External targets point outside the package and name no part, so they are left out.
        if (QString::fromUtf8(rel.attribute("TargetMode").value()) == QLatin1String("External"))
            continue;
        // When two relationships share an Id, the later one overwrites the earlier.
        result.insert(QString::fromUtf8(rel.attribute("Id").value()),
                      {QString::fromUtf8(rel.attribute("Type").value()),
                       resolveTarget(folderOf(part), QString::fromUtf8(rel.attribute("Target").value()))});
    }
    return result;
}

QString targetOfType(const QHash<QString, Relationship>& rels, const QString& typeSuffix) {
    // Only the end of the type URI is compared, so the namespace in front of it does not matter.
    for (const Relationship& rel : rels)
        if (rel.type.endsWith(typeSuffix))
            return rel.target;
    return QString();
}

// Text with the package's escapes of control characters ("_x000D_") undone.
QString unescapedText(const char* text) {
    QString s = QString::fromUtf8(text);
    // Text without "_x" cannot hold an escape, and it is returned without the copy.
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An escape has seven characters, "_x", four hex digits and "_", so index i + 6 must
        // exist. When the four characters are not hex, the underscore is copied as it is and
        // scanning goes on from the next character.
        if (s[i] == QLatin1Char('_') && i + 6 < s.size() && s[i + 1] == QLatin1Char('x') &&
            s[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const uint code = s.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                // Skips the six characters after the underscore; the loop's own ++i then moves
                // past the closing underscore.
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    // An escaped surrogate must be one half of a pair: a lone one is no
    // character at all.
    for (qsizetype i = 0; i < out.size(); ++i) {
        // "_xD83D__xDE00_" unescapes to a high and a low surrogate that form a valid pair, so both
        // are kept; a high surrogate followed by anything else, or a low surrogate on its own, is
        // Damaged.
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            damaged(QStringLiteral("含有无效的字符"));
    }
    return out;
}

// The text of a string item: its own <t>, or the <t> of each rich-text run;
// phonetic runs are not part of the text.
QString stringItemText(const pugi::xml_node& item) {
    QString text;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        // Phonetic runs and any other children are neither "t" nor "r", so they add nothing.
        if (isElement(child, "t"))
            text += unescapedText(child.text().get());
        else if (isElement(child, "r"))
            text += unescapedText(childNamed(child, "t").text().get());
    }
    return text;
}

QList<QString> readSharedStrings(const ZipArchive& zip, const QString& part) {
    QList<QString> strings;
    if (part.isEmpty() || !zip.contains(part))
        return strings;
    pugi::xml_document doc;
    parseWorkbookXml(zip.read(part), part, doc);
    for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling())
        if (isElement(si, "si")) {
            // The check runs before each append, so at most kMaxCells strings are kept and one
            // more item throws.
            if (strings.size() >= Worksheet::kMaxCells)
                throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作簿的字符串太多"));
            strings.append(stringItemText(si));
        }
    return strings;
}

// The kind of number format of each cell style.
QList<FormatKind> readStyleKinds(const ZipArchive& zip, const QString& part) {
    QList<FormatKind> kinds;
    if (part.isEmpty() || !zip.contains(part))
        return kinds;
    pugi::xml_document doc;
    parseWorkbookXml(zip.read(part), part, doc);
    const pugi::xml_node root = doc.document_element();
    QHash<int, QString> codes;
    for (pugi::xml_node f = childNamed(root, "numFmts").first_child(); f; f = f.next_sibling())
        if (isElement(f, "numFmt"))
            codes.insert(f.attribute("numFmtId").as_int(-1),
                         QString::fromUtf8(f.attribute("formatCode").value()));
    for (pugi::xml_node xf = childNamed(root, "cellXfs").first_child(); xf; xf = xf.next_sibling())
        if (isElement(xf, "xf")) {
            // More than 65536 cell formats is refused before the next one is added.
            if (kinds.size() >= 65536)
                throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作簿的单元格格式太多"));
            const int id = xf.attribute("numFmtId").as_int(0);
            // A built-in id has no custom code, so formatKind receives an empty code for it.
            kinds.append(ExcelValueText::formatKind(id, codes.value(id)));
        }
    return kinds;
}

// "BC12" -> column 55, row 12. False for a malformed reference; throws
// TooLarge for one outside the largest sheet.
bool parseReference(const char* ref, int& row, int& column) {
    qint64 c = 0;
    qint64 r = 0;
    const char* p = ref;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        // The letters form bijective base 26, and "| 0x20" folds upper case to lower: "BC" gives 2
        // * 26 + 3 = 55.
        c = c * 26 + ((*p | 0x20) - 'a' + 1);
        // Checking after each letter keeps a long run of letters from overflowing c.
        if (c > Worksheet::kMaxColumns)
            throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作表的行数或列数超出范围"));
    }
    // The row must start with 1 to 9: "A", "A0" and "A01" are all malformed, and so is a reference
    // with no letters.
    if (p == ref || *p < '1' || *p > '9')
        return false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + (*p - '0');
        if (r > Worksheet::kMaxRows)
            throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作表的行数或列数超出范围"));
    }
    // Anything after the digits, as in "A1:B2", makes the reference malformed.
    if (*p != '\0')
        return false;
    row = int(r);
    column = int(c);
    return true;
}

// Holds references to lists owned by readXlsxWorksheet, which must outlive every use of the
// context.
struct SheetContext {
    const QList<QString>& strings;
    const QList<FormatKind>& styles;
    bool date1904;
};

QString cellText(const pugi::xml_node& c, const SheetContext& context) {
    const char* type = c.attribute("t").value();
    const pugi::xml_node v = childNamed(c, "v");
    // An inline string is read from its "is" element, and any "v" is ignored.
    if (std::strcmp(type, "inlineStr") == 0)
        return stringItemText(childNamed(c, "is"));
    if (!v)
        return QString();
    const char* value = v.text().get();
    if (std::strcmp(type, "s") == 0) {
        const auto index = ExcelValueText::parseNumber(value);
        // The index must be a whole number inside the list: with 5 strings, "7", "-1" and "2.5"
        // are all Damaged.
        if (!index || *index < 0 || *index >= context.strings.size() || *index != std::floor(*index))
            damaged(QStringLiteral("工作表引用了不存在的共享字符串"));
        return context.strings[qsizetype(*index)];
    }
    // Formula strings and error values such as "#DIV/0!" are kept as written, with escapes undone.
    if (std::strcmp(type, "str") == 0 || std::strcmp(type, "e") == 0)
        return unescapedText(value);
    // Only "1" and "true" are TRUE; "0", an empty value and anything else are FALSE.
    if (std::strcmp(type, "b") == 0)
        return std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0 ? QStringLiteral("TRUE")
                                                                               : QStringLiteral("FALSE");
    if (std::strcmp(type, "d") == 0) {
        // An ISO 8601 date-time written as such.
        const QString iso = QString::fromUtf8(value);
        // Only the first 19 characters, the date and the time to the second, are parsed, so
        // fractional seconds and a zone suffix are dropped; a time of exactly midnight gives the
        // date alone.
        const QDateTime at = QDateTime::fromString(iso.left(19), Qt::ISODate);
        // A value that does not parse is shown as it was written.
        if (!at.isValid())
            return iso;
        return at.time() == QTime(0, 0) ? at.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // A missing or empty type, or "n", means a number; any other type is Damaged.
    if (*type != '\0' && std::strcmp(type, "n") != 0)
        damaged(QStringLiteral("未知的单元格类型"));
    // An empty number cell gives empty text, not zero.
    if (*value == '\0')
        return QString();
    const auto number = ExcelValueText::parseNumber(value);
    if (!number)
        damaged(QStringLiteral("单元格的数值有误"));
    const int style = c.attribute("s").as_int(0);
    // A style index outside the table, or a kind that serialText does not format, falls back to
    // the general number text.
    if (style >= 0 && style < context.styles.size())
        if (const auto text = ExcelValueText::serialText(*number, context.styles[style], context.date1904))
            return *text;
    return ExcelValueText::general(*number);
}

void readCells(const pugi::xml_node& sheetData, const SheetContext& context, Worksheet& sheet) {
    // Holds the last row number, so a row without "r" gets the previous row's number plus one, and
    // the first such row is row 1.
    int row = 0;
    for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
        if (!isElement(r, "row"))
            continue;
        const pugi::xml_attribute number = r.attribute("r");
        if (number) {
            const auto n = ExcelValueText::parseNumber(number.value());
            // Row numbers must be whole and at least 1: "0", "-3" and "2.5" are Damaged.
            if (!n || *n < 1 || *n != std::floor(*n))
                damaged(QStringLiteral("行号有误"));
            if (*n > Worksheet::kMaxRows)
                throw WorkbookError(WorkbookError::Kind::TooLarge,
                                    QStringLiteral("工作表的行数或列数超出范围"));
            row = int(*n);
        } else {
            ++row;
        }
        // An implicit row number can also pass the limit, which this check catches.
        if (row > Worksheet::kMaxRows)
            throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作表的行数或列数超出范围"));
        // The column restarts for each row. A cell without "r" takes the column after the previous
        // cell, so a reference at C followed by an unreferenced cell puts that cell at D.
        int column = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c, "c"))
                continue;
            // A reference's own row applies to its cell only; the next row without "r" still
            // counts on from the row element's number.
            int cellRow = row;
            if (const pugi::xml_attribute ref = c.attribute("r")) {
                if (!parseReference(ref.value(), cellRow, column))
                    damaged(QStringLiteral("单元格地址有误"));
            } else {
                ++column;
            }
            // Every "c" element is stored, even when its text is empty.
            sheet.setCell(cellRow, column, cellText(c, context));
        }
    }
}

} // namespace

Worksheet readXlsxWorksheet(QByteArray data, int number) {
    const ZipArchive zip(std::move(data));

    // The empty part name reads the package's root relationships.
    QString workbookPart = targetOfType(readRelationships(zip, QString()), QStringLiteral("/officeDocument"));
    if (workbookPart.isEmpty() || !zip.contains(workbookPart))
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (!zip.contains(workbookPart))
        throw WorkbookError(WorkbookError::Kind::NotAWorkbook, QStringLiteral("文件不是Excel工作簿"));

    pugi::xml_document workbook;
    parseWorkbookXml(zip.read(workbookPart), workbookPart, workbook);
    const pugi::xml_node root = workbook.document_element();
    if (!isElement(root, "workbook"))
        throw WorkbookError(WorkbookError::Kind::NotAWorkbook, QStringLiteral("文件不是Excel工作簿"));
    const QString date1904 = QString::fromUtf8(childNamed(root, "workbookPr").attribute("date1904").value());
    // Only "1" and "true" turn on the 1904 date system.
    const bool is1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");

    pugi::xml_node sheetEntry;
    int seen = 0;
    for (pugi::xml_node s = childNamed(root, "sheets").first_child(); s; s = s.next_sibling())
        if (isElement(s, "sheet") && ++seen == number) {
            sheetEntry = s;
            break;
        }
    if (!sheetEntry)
        throw WorkbookError(WorkbookError::Kind::NoSuchWorksheet, QStringLiteral("工作簿中没有第") +
                                                                      QString::number(number) +
                                                                      QStringLiteral("个工作表"));

    const QHash<QString, Relationship> rels = readRelationships(zip, workbookPart);
    const QString sheetPart =
        rels.value(QString::fromUtf8(prefixedAttribute(sheetEntry, "id").value())).target;
    if (sheetPart.isEmpty() || !zip.contains(sheetPart))
        damaged(QStringLiteral("找不到工作表"));

    QString stringsPart = targetOfType(rels, QStringLiteral("/sharedStrings"));
    if (stringsPart.isEmpty())
        stringsPart = folderOf(workbookPart) + QStringLiteral("sharedStrings.xml");
    QString stylesPart = targetOfType(rels, QStringLiteral("/styles"));
    if (stylesPart.isEmpty())
        stylesPart = folderOf(workbookPart) + QStringLiteral("styles.xml");
    const QList<QString> strings = readSharedStrings(zip, stringsPart);
    const QList<FormatKind> styles = readStyleKinds(zip, stylesPart);

    Worksheet sheet;
    sheet.setName(QString::fromUtf8(sheetEntry.attribute("name").value()));
    pugi::xml_document sheetDoc;
    parseWorkbookXml(zip.read(sheetPart), sheetPart, sheetDoc);
    // strings and styles are locals here, so the references held by the context stay valid for the
    // whole call.
    readCells(childNamed(sheetDoc.document_element(), "sheetData"), SheetContext{strings, styles, is1904},
              sheet);
    return sheet;
}
