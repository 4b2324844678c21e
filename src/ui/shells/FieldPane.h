#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QScrollArea;
class QWidget;

// One row of a field pane: the field's name (for object names), its title and
// its editor.
struct PaneField {
    QString fieldName;
    QString title;
    QLineEdit* edit;
};

// Lays out titled editors in one column, or two when there are more than ten,
// inside a scroll area that shows every row when the screen allows and scrolls
// beyond that. Labels are named "label_" + field name. `sizing` gives the screen.
QScrollArea* makeFieldPane(const QList<PaneField>& fields, const QString& paneName, int columnGapChars,
                           const QWidget* sizing);
