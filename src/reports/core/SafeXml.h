#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

// Parses one XML part of a workbook package. A part that declares a document
// type (and so could declare entities) is refused, never expanded; text that
// is not well-formed UTF-8 XML is refused as damaged. Both throw
// WorkbookError; `part` names the part in the reason.
void parseWorkbookXml(const QByteArray& bytes, const QString& part, pugi::xml_document& document);

// The local name of an element, without its namespace prefix ("x:row" -> "row").
const char* localName(const pugi::xml_node& node);

// The first child element with this local name, or an empty node.
pugi::xml_node childNamed(const pugi::xml_node& parent, const char* name);
