/*
 * Two-way binding between controls and fields of a TableModel's current row. Each bind connects a
 * control's change signal to write, which sets the field and reports any DbError through failed,
 * and appends a loader that fills the control from the field's value. load runs the loaders in
 * bind order with m_loading set, so the change signals fired while controls are filled are not
 * written back into the row.
 */
#include "FieldBinder.h"

#include "OptionalDateEdit.h"

#include "DateText.h"
#include "DbError.h"
#include "EntryForm.h"
#include "TableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

FieldBinder::FieldBinder(TableModel& table, QObject* parent) : QObject(parent), m_table(table) {}

void FieldBinder::write(const QString& field, const QVariant& value) {
    // Changes emitted while load is filling the controls are dropped here.
    if (m_loading)
        return;
    try {
        m_table.setValue(field, value);
    } catch (const DbError& e) {
        emit failed(e.text());
    }
}

void FieldBinder::bind(QLineEdit* edit, const QString& field) {
    // textEdited fires only for user edits, not for setText in the loader; empty text is stored as
    // a null value.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        write(field, text.isEmpty() ? QVariant() : QVariant(text));
    });
    m_loaders << [this, edit, field] { edit->setText(m_table.value(field).toString()); };
}

void FieldBinder::bindNumber(QLineEdit* edit, const QString& field, NumberKind kind) {
    // The validator is installed before binding, so only accepted text reaches write.
    EntryForm::makeNumberBox(edit, kind);
    bind(edit, field);
}

void FieldBinder::bind(QComboBox* combo, const QString& field,
                       const QList<QPair<QVariant, QString>>& choices) {
    combo->clear();
    for (const auto& [code, name] : choices)
        combo->addItem(name, code);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, field](int index) {
        // Index -1, meaning no selection or a cleared combo, stores a null value.
        write(field, index < 0 ? QVariant() : combo->itemData(index));
    });
    m_loaders << [this, combo, field] {
        const QVariant code = m_table.value(field);
        int at = -1;
        // Codes are compared as text, so a stored integer 3 matches an item code "3". When codes
        // repeat, the last match wins; a null stored code leaves no selection.
        for (int i = 0; i < combo->count() && !code.isNull(); ++i)
            if (combo->itemData(i).toString() == code.toString())
                at = i;
        combo->setCurrentIndex(at);
    };
}

void FieldBinder::bind(QDateEdit* edit, const QString& field) {
    connect(edit, &QDateEdit::dateChanged, this,
            [this, field](const QDate& date) { write(field, DateText::fromDate(date)); });
    m_loaders << [this, edit, field] {
        const QDateTime stored = DateText::toDateTime(m_table.value(field).toString());
        // An empty or unparsable stored value shows the minimum date; the dateChanged this fires
        // is ignored because load is running.
        edit->setDate(stored.isValid() ? stored.date() : edit->minimumDate());
    };
}

void FieldBinder::bind(OptionalDateEdit* edit, const QString& field) {
    connect(edit, &OptionalDateEdit::dateChanged, this, [this, field](const QDate& date) {
        write(field, date.isValid() ? QVariant(DateText::fromDate(date)) : QVariant());
    });
    m_loaders << [this, edit, field] {
        const QDateTime stored = DateText::toDateTime(m_table.value(field).toString());
        edit->setDate(stored.isValid() ? stored.date() : QDate());
    };
}

void FieldBinder::bind(QCheckBox* box, const QString& field) {
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) { write(field, on ? 1 : 0); });
    // Any nonzero stored value shows as checked, while a toggle always stores exactly 1 or 0.
    m_loaders << [this, box, field] { box->setChecked(m_table.value(field).toInt() != 0); };
}

void FieldBinder::load() {
    m_loading = true;
    for (const auto& fill : m_loaders)
        fill();
    m_loading = false;
}
