/*
 * Reads the workshop (chejian) and product (pinming) code-and-name lists once and builds look-up
 * columns over them for the piece-work grids. The constructor fetches both lists to the end,
 * reports any failure, and gives the models to owner. workshopName and productName then return
 * columns that show the mc name for a stored dm code.
 */
#include "PieceWorkColumns.h"

#include "QueryModel.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WindowContext.h"

PieceWorkNameLists::PieceWorkNameLists(WindowContext& context, QObject* owner)
    : workshops(new QueryModel(context.dm.ADOConnection1, owner)),
      products(new QueryModel(context.dm.ADOConnection1, owner)) {
    runShowingErrors(context.services.messages, [this] {
        workshops->open(QStringLiteral("select dm, mc from chejian"));
        workshops->fetchAll();
        products->open(QStringLiteral("select dm, mc from pinming"));
        products->fetchAll();
    });
}

namespace {

GridColumn named(QueryModel* list, const QString& field, const QString& title, int width) {
    // The fourth value true is the same one the computed name columns in the plan window carry.
    GridColumn column(field, title, width, true);
    column.lookup.model = list;
    column.lookup.codeField = QStringLiteral("dm");
    column.lookup.showField = QStringLiteral("mc");
    // The pick list shows the name first, then the code.
    column.lookup.listFields = {{QStringLiteral("mc"), QStringLiteral("名称"), 16},
                                {QStringLiteral("dm"), QStringLiteral("代码"), 8}};
    return column;
}

} // namespace

GridColumn PieceWorkNameLists::workshopName(const QString& field, const QString& title, int width) const {
    return named(workshops, field, title, width);
}

GridColumn PieceWorkNameLists::productName(const QString& field, const QString& title, int width) const {
    return named(products, field, title, width);
}
