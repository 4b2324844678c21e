#pragma once

#include "ModelRoles.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

class QCheckBox;
class QComboBox;
class OptionalDateEdit;
class QDateEdit;
class QLineEdit;
class QWidget;
class TableModel;

// Binds controls to fields of the current row of an editable table: load()
// fills them, and what the user changes is written into the row's edit
// buffer. Line edits hold text, number boxes only numbers of their kind, code
// boxes show a name and store its code, date pickers store the date, check
// boxes store 1 or 0.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(TableModel& table, QObject* parent);
    void bind(QLineEdit* edit, const QString& field);
    void bindNumber(QLineEdit* edit, const QString& field, NumberKind kind);
    // `choices` are (code, name) pairs; a stored code not among them shows
    // no selection.
    void bind(QComboBox* combo, const QString& field, const QList<QPair<QVariant, QString>>& choices);
    void bind(QDateEdit* edit, const QString& field);
    // A date the record need not have: an empty box stores no date.
    void bind(OptionalDateEdit* edit, const QString& field);
    void bind(QCheckBox* box, const QString& field);
    // Fills every bound control from the current row.
    void load();

signals:
    // A change could not be taken into the row (its table is not open, or a
    // pending change elsewhere was refused); the text says why.
    void failed(const QString& text);

private:
    void write(const QString& field, const QVariant& value);

    TableModel& m_table;
    // How each control is filled from its field's value.
    QList<std::function<void()>> m_loaders;
    bool m_loading = false;
};
