#pragma once

#include "GridColumn.h"

class ReferenceListModel;
struct WindowContext;
class QObject;

// The workshop and product lists the piece-work lists show names through:
// each code column gets a drop-down of every workshop or product that shows
// the name for the code.
struct PieceWorkNameLists {
    PieceWorkNameLists(WindowContext& context, QObject* owner);
    ReferenceListModel* workshops;
    ReferenceListModel* products;

    GridColumn workshopName(const QString& field, const QString& title, int width) const;
    GridColumn productName(const QString& field, const QString& title, int width) const;
};
