#include "SafeXml.h"

#include "WorkbookError.h"

#include <cstring>

namespace {

// Is `bytes` well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, no surrogates and nothing past U+10FFFF?
bool isValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // past U+10FFFF
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += more + 1;
    }
    return true;
}

} // namespace

void parseWorkbookXml(const QByteArray& bytes, const QString& part, pugi::xml_document& document) {
    // pugixml never expands entities other than the five predefined ones, but
    // a document type has no place in a workbook part: refuse it outright,
    // before parsing, so that its internal subset is never even scanned.
    if (bytes.contains("<!DOCTYPE") || bytes.contains("<!ENTITY"))
        throw WorkbookError(WorkbookError::Kind::Damaged, QStringLiteral("工作簿的部件 ") + part +
                                                              QStringLiteral(" 含有文档类型声明，已拒绝"));
    // Text that is not UTF-8 would be read as replacement characters and
    // stored as if it were what the workbook says.
    if (!isValidUtf8(bytes))
        throw WorkbookError(WorkbookError::Kind::Damaged, QStringLiteral("工作簿已损坏（部件 ") + part +
                                                              QStringLiteral(" 含有无效的UTF-8文字）"));
    // Whitespace alone in a text element (a cell of one space) is kept.
    const unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_doctype;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.constData(), size_t(bytes.size()), options, pugi::encoding_utf8);
    if (!result)
        throw WorkbookError(WorkbookError::Kind::Damaged, QStringLiteral("工作簿已损坏（部件 ") + part +
                                                              QStringLiteral(" 不是有效的XML）"));
}

const char* localName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node childNamed(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && std::strcmp(localName(child), name) == 0)
            return child;
    return {};
}
