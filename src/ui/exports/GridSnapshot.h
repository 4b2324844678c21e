#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// What a grid shows, as text, for exports and printing: the visible columns
// in order with their titles and widths, every row, and the footer.
struct GridSnapshot {
    struct Column {
        QString title;
        int widthChars = 10;
        bool numeric = false; // right-aligned, written as a number where the format allows
    };
    QList<Column> columns;
    QList<QStringList> rows;  // display texts, one per column
    QList<QColor> rowColours; // optional background per row (invalid = none)
    QStringList footer;       // empty when the grid has no footer
    bool alternatingColours = true;
};
