#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAbstractItemModel;

// A drop-down over another model: the cell stores the value of `codeField`
// and, when `showField` is set, shows that field's value instead of the code.
// The list shows `listFields` with their titles and widths in characters.
struct GridLookup {
    QAbstractItemModel* model = nullptr;
    QString codeField;
    QString showField;
    struct ListColumn {
        QString field;
        QString title;
        int widthChars = 10;
    };
    QList<ListColumn> listFields;
};

// One column of a data grid: the field it shows, its title, its width in
// characters, and how it may be edited.
struct GridColumn {
    GridColumn() = default;
    GridColumn(QString f, QString t, int width = 10, bool readOnlyColumn = false)
        : field(std::move(f)), title(std::move(t)), widthChars(width), readOnly(readOnlyColumn) {}

    QString field;
    QString title;
    int widthChars = 10;
    bool readOnly = false;
    bool hidden = false;
    // A day, typed (2024-05-06, 20240506) or picked from a calendar, stored
    // as that day at 00:00:00.
    bool date = false;
    GridLookup lookup; // lookup.model null: no drop-down
};
