/*
 * Builds a grid column whose lookup is a two-row in-memory list, so a stored 1 or 0 is shown and
 * picked as 是 or 否.
 */
#include "YesNoColumn.h"

#include "MemTable.h"

GridColumn YesNoColumn(const QString& field, const QString& title, int widthChars, QObject* owner,
                       bool readOnly) {
    auto* list = new MemTable(
        {{QStringLiteral("v"), QStringLiteral("值"), NumberKind::Integer}, {QStringLiteral("t"), title}},
        owner);
    list->appendRow({1, QStringLiteral("是")});
    list->appendRow({0, QStringLiteral("否")});
    GridColumn column(field, title, widthChars, readOnly);
    column.lookup.model = list;
    column.lookup.codeField = QStringLiteral("v");
    column.lookup.showField = QStringLiteral("t");
    // The drop-down lists only the caption field, at the column's own width.
    column.lookup.listFields = {{QStringLiteral("t"), title, widthChars}};
    return column;
}
