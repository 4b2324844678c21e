/*
 * A dialog with one text box per filter field; the texts become a RowFilter predicate on a
 * RowFilterProxy. The conditions applied are also stored as a dynamic property on the proxy, so a
 * dialog opened later on the same proxy starts with them. "确定" applies the texts, "清除条件" removes
 * the filter and closes as accepted, and "取消" leaves the proxy untouched. The static apply, clear
 * and appliedConditions let other code set and read a proxy's filter without showing the dialog.
 */
#include "FilterDialog.h"

#include "FieldPane.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The dynamic property of a proxy that holds the conditions last applied to it.
constexpr char kConditionsProperty[] = "jjgz_filterConditions";

// Up to this many fields stand in one column; more are laid out in two.
constexpr int kFieldsInOneColumn = 10;

} // namespace

FilterDialog::FilterDialog(RowFilterProxy& proxy, const QList<FilterField>& fields, QWidget* parent)
    : QDialog(parent), m_proxy(proxy), m_fields(fields) {
    setObjectName(QStringLiteral("filterDialog"));
    setWindowTitle(kDefaultTitle);

    const int count = int(fields.size());
    QList<PaneField> pane;
    for (const FilterField& field : fields) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("condition_") + field.fieldName);
        // More than ten fields are laid out in two columns, so each box is narrowed from 32 to 24
        // average characters.
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * (count > kFieldsInOneColumn ? 24 : 32));
        edit->setClearButtonEnabled(true);
        pane.append({field.fieldName, field.title, edit});
        m_edits.append(edit);
    }
    QScrollArea* scroll = makeFieldPane(pane, QStringLiteral("conditionsPane"), 12, parent);
    scroll->setObjectName(QStringLiteral("conditionsScroll"));

    auto* hint = new QLabel(kHint);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setForegroundRole(QPalette::PlaceholderText);

    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("okButton"));
    // Enter in any box applies the filter; the other buttons have auto-default off so that focus
    // does not take Enter away from "确定".
    ok->setDefault(true);
    auto* clear = new QPushButton(QStringLiteral("清除条件"));
    clear->setObjectName(QStringLiteral("clearButton"));
    clear->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &FilterDialog::accept);
    connect(clear, &QPushButton::clicked, this, &FilterDialog::clearConditions);
    connect(cancel, &QPushButton::clicked, this, &FilterDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(clear);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    // The boxes are prefilled from the conditions last applied to this proxy.
    setConditions(appliedConditions(proxy));
    if (!m_edits.isEmpty())
        m_edits.first()->setFocus();
}

void FilterDialog::changeEvent(QEvent* event) {
    // The minimum width follows the title so that a long title set by run is not cut. For example,
    // with a 7-pixel average character, a 300-pixel title and a 16-pixel line height, the width is
    // max(420, 300 + 128) = 428.
    if (event->type() == QEvent::WindowTitleChange)
        setMinimumWidth(qMax(fontMetrics().averageCharWidth() * 60,
                             fontMetrics().horizontalAdvance(windowTitle()) + fontMetrics().height() * 8));
    QDialog::changeEvent(event);
}

QList<FieldCondition> FilterDialog::conditions() const {
    QList<FieldCondition> result;
    // m_edits runs parallel to m_fields by index, because both were filled in the same loop.
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        result.append({m_fields.at(i).fieldName, m_edits.at(i)->text()});
    return result;
}

void FilterDialog::setConditions(const QList<FieldCondition>& conditions) {
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        QString text;
        // When a field has several conditions, the last one wins; a field with none gets an empty
        // box.
        for (const FieldCondition& condition : conditions)
            if (condition.fieldName == m_fields.at(i).fieldName)
                text = condition.condition;
        m_edits.at(i)->setText(text);
    }
}

void FilterDialog::accept() {
    apply(m_proxy, conditions());
    QDialog::accept();
}

void FilterDialog::clearConditions() {
    for (QLineEdit* edit : std::as_const(m_edits))
        edit->clear();
    clear(m_proxy);
    // Clearing closes as accepted, so run reports a change and callers refresh their footers.
    QDialog::accept();
}

void FilterDialog::apply(RowFilterProxy& proxy, const QList<FieldCondition>& conditions) {
    QVariantList kept;
    for (const FieldCondition& condition : conditions)
        if (!condition.condition.trimmed().isEmpty())
            kept.append(QVariant(QStringList{condition.fieldName, condition.condition}));
    const RowFilter filter(conditions);
    if (filter.isEmpty()) {
        // An empty filter removes both the stored conditions and the predicate, so isFiltered
        // turns false.
        proxy.setProperty(kConditionsProperty, QVariant());
        proxy.clearRowPredicate();
        return;
    }
    proxy.setProperty(kConditionsProperty, kept);
    proxy.setRowPredicate(filter.predicate());
}

void FilterDialog::clear(RowFilterProxy& proxy) {
    apply(proxy, {});
}

QList<FieldCondition> FilterDialog::appliedConditions(const RowFilterProxy& proxy) {
    QList<FieldCondition> result;
    // An unfiltered proxy gives no conditions, even if an old property were still on it.
    if (!proxy.isFiltered())
        return result;
    const QVariantList kept = proxy.property(kConditionsProperty).toList();
    for (const QVariant& item : kept) {
        const QStringList pair = item.toStringList();
        // Items that are not field-and-text pairs are skipped.
        if (pair.size() == 2)
            result.append({pair.at(0), pair.at(1)});
    }
    return result;
}

bool FilterDialog::run(QWidget* parent, RowFilterProxy& proxy, const QList<FilterField>& fields,
                       const QString& title) {
    FilterDialog dialog(proxy, fields, parent);
    // An empty title keeps the default title.
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // True for "确定" and for "清除条件"; false for "取消" or when the dialog is closed.
    return dialog.exec() == QDialog::Accepted;
}
