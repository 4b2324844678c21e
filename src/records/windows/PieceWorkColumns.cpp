/*
 * Creates the workshop and product reference lists once, owned by the given QObject. It turns a
 * code field into a grid column that shows the matching names.
 */
#include "PieceWorkColumns.h"

#include "ReferenceListModel.h"

PieceWorkNameLists::PieceWorkNameLists(WindowContext& context, QObject* owner)
    : workshops(new ReferenceListModel(context, ReferenceList::Workshops, owner)),
      products(new ReferenceListModel(context, ReferenceList::Products, owner)) {}

GridColumn PieceWorkNameLists::workshopName(const QString& field, const QString& title, int width) const {
    return ReferenceNameColumn(workshops, field, title, width);
}

GridColumn PieceWorkNameLists::productName(const QString& field, const QString& title, int width) const {
    return ReferenceNameColumn(products, field, title, width);
}
