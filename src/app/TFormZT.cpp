/*
 * Modal dialog asked at start-up whether to enter the current account set, which it shows
 * read-only. Both buttons accept the dialog, so exec's result does not tell them apart; m_other
 * records that 其它帐套 was pressed. The window flags request a title bar without a close button.
 */
#include "TFormZT.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormZT::TFormZT(const QString& currentAccountName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TFormZT"));
    setWindowTitle(QStringLiteral("帐套选择"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("当前帐套:"), this);
    auto* name = new QLineEdit(currentAccountName, this);
    name->setObjectName(QStringLiteral("EditCurrent"));
    name->setReadOnly(true);
    name->setMinimumWidth(220);
    auto* keep = new QPushButton(QStringLiteral("进入当前帐套"), this);
    keep->setObjectName(QStringLiteral("ButtonKeep"));
    // The default button, so Enter keeps the current set.
    keep->setDefault(true);
    auto* other = new QPushButton(QStringLiteral("其它帐套"), this);
    other->setObjectName(QStringLiteral("ButtonOther"));

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(name, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(keep);
    buttons->addWidget(other);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(14);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(keep, &QPushButton::clicked, this, &QDialog::accept);
    connect(other, &QPushButton::clicked, this, [this] {
        // The flag is set before accept, so it is already true when exec returns to the caller.
        m_other = true;
        accept();
    });
}
