#pragma once

#include "TableModel.h"

#include <QString>

// The first row of a table model whose field shows this text; -1 when none.
inline int rowOf(TableModel* model, const QString& field, const QString& value) {
    for (int r = 0; r < model->recordCount(); ++r)
        if (model->rowValue(r, field).toString() == value)
            return r;
    return -1;
}
