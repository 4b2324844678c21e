#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QLineEdit;
class TableModel;

// Binds line edits to fields of the current row of an editable table: load()
// fills them, and what the user types is written into the row's edit buffer.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(TableModel& table, QObject* parent);
    void bind(QLineEdit* edit, const QString& field);
    // Fills every bound control from the current row.
    void load();

signals:
    // Typing could not be taken into the row (its table is not open, or a
    // pending change elsewhere was refused); the text says why.
    void failed(const QString& text);

private:
    TableModel& m_table;
    QList<QPair<QLineEdit*, QString>> m_edits;
    bool m_loading = false;
};
