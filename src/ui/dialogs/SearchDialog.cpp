/*
 * Moves a view's current index, row by row, to the first row whose cell in the chosen column
 * starts with the typed text. The field combo and text edit both feed search(), which scans from
 * row 0 on every change. m_original is taken before any move, so clearing the text or cancelling
 * can go back to it. run() builds the dialog, applies an optional title and shows it modally.
 */
#include "SearchDialog.h"

#include "FilterExpression.h"
#include "LazyRows.h"
#include "LocateDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The current index is captured before any search moves it; being persistent, it keeps pointing at
// the same item if rows are inserted or removed meanwhile.
SearchDialog::SearchDialog(QAbstractItemView& view, QWidget* parent)
    : QDialog(parent), m_view(view), m_original(view.currentIndex()) {
    setObjectName(QStringLiteral("searchDialog"));
    setWindowTitle(kDefaultTitle);

    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("fieldCombo"));
    m_field->setMaxVisibleItems(20);
    for (const ViewField& field : visibleFields(view)) {
        // Each item keeps its model column as data, so search() reads the right column whatever
        // the combo order. An invalid original has column -1, matches nothing, and the first item
        // stays chosen.
        m_field->addItem(field.title, field.column);
        if (field.column == m_original.column())
            m_field->setCurrentIndex(m_field->count() - 1);
    }

    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("searchEdit"));
    m_text->setMinimumWidth(fontMetrics().averageCharWidth() * 30);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setMinimumHeight(fontMetrics().height());

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* fieldLabel = new QLabel(QStringLiteral("搜索字段(&D)："));
    fieldLabel->setBuddy(m_field);
    auto* textLabel = new QLabel(QStringLiteral("搜索内容(&V)："));
    textLabel->setBuddy(m_text);
    form->addRow(fieldLabel, m_field);
    form->addRow(textLabel, m_text);
    form->addRow(QString(), m_status);

    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &SearchDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SearchDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("提示：边输入边定位到以所输内容开头的记录，不区分大小写。")));
    layout->addLayout(buttons);

    // These are connected only after the combo is filled, so adding the first item does not start
    // a search during construction.
    connect(m_text, &QLineEdit::textChanged, this, &SearchDialog::search);
    connect(m_field, &QComboBox::currentIndexChanged, this, &SearchDialog::search);
    m_text->setFocus();
}

void SearchDialog::search() {
    QAbstractItemModel* model = m_view.model();
    const QString text = m_text->text();
    // With no model or no visible field there is nothing to search.
    if (!model || m_field->currentIndex() < 0)
        return;
    // Emptying the text undoes any move made while typing.
    if (text.isEmpty()) {
        m_status->clear();
        if (m_original.isValid())
            m_view.setCurrentIndex(m_original);
        return;
    }
    const int column = m_field->currentData().toInt();
    // A lazy list is read on as far as the search needs.
    for (int row = 0; ensureRow(*model, row); ++row) {
        // Only the first match counts, so a longer text can move only to the same row or a later
        // one.
        if (CellValue::read(*model, row, column).startsWith(text)) {
            const QModelIndex index = model->index(row, column);
            m_view.setCurrentIndex(index);
            m_view.scrollTo(index);
            m_status->clear();
            return;
        }
    }
    // With no match, the current row stays wherever the last successful search left it.
    m_status->setText(QStringLiteral("没有以此开头的记录。"));
}

void SearchDialog::reject() {
    if (m_original.isValid()) {
        m_view.setCurrentIndex(m_original);
        m_view.scrollTo(m_original);
    } else if (m_view.selectionModel()) {
        m_view.selectionModel()->clearCurrentIndex();
    }
    QDialog::reject();
}

bool SearchDialog::run(QAbstractItemView& view, QWidget* parent, const QString& title) {
    SearchDialog dialog(view, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}
