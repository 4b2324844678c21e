#include "SafeXml.h"

#include "WorkbookError.h"

#include <cstring>

void parseWorkbookXml(const QByteArray& bytes, const QString& part, pugi::xml_document& document) {
    // pugixml never expands entities other than the five predefined ones, but
    // a document type has no place in a workbook part: refuse it outright,
    // before parsing, so that its internal subset is never even scanned.
    if (bytes.contains("<!DOCTYPE") || bytes.contains("<!ENTITY"))
        throw WorkbookError(WorkbookError::Kind::Damaged, QStringLiteral("工作簿的部件 ") + part +
                                                              QStringLiteral(" 含有文档类型声明，已拒绝"));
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
