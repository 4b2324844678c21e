/*
 * Pairs line edits with field names: typing in an edit writes into the table's current row and
 * reports a DbError through failed(), and load() refills every edit while m_loading is set.
 */
#include "FieldBinder.h"

#include "DbError.h"
#include "TableModel.h"

#include <QLineEdit>

FieldBinder::FieldBinder(TableModel& table, QObject* parent) : QObject(parent), m_table(table) {}

void FieldBinder::bind(QLineEdit* edit, const QString& field) {
    m_edits.append({edit, field});
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        if (m_loading)
            return;
        try {
            // Empty text is stored as a null QVariant, so clearing a box clears the field.
            m_table.setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
        } catch (const DbError& e) {
            emit failed(e.text());
        }
    });
}

void FieldBinder::load() {
    m_loading = true;
    for (const auto& [edit, field] : m_edits)
        edit->setText(m_table.value(field).toString());
    m_loading = false;
}
