/*
 * A modal dialog asking for the wage year and month. The year box is editable and offers the years
 * around the current one. Key presses on it are filtered to digits, and a validator covers text
 * that arrives some other way. confirm turns the four-digit year and the chosen month into a
 * WageMonth; if that fails it shows a message and keeps the dialog open, otherwise it stores the
 * month and accepts, so callers read wageMonth only after acceptance.
 */
#include "TFormGzyd.h"

#include "Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormGzyd::TFormGzyd(Messages& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_year(new QComboBox(this)), m_month(new QComboBox(this)) {
    setObjectName(QStringLiteral("TFormGzyd"));
    setWindowTitle(QStringLiteral("请选择工资月度"));
    setModal(true);

    const QDate today = QDate::currentDate();
    m_year->setObjectName(QStringLiteral("ComboBoxYear"));
    m_year->setEditable(true);
    m_year->setInsertPolicy(QComboBox::NoInsert);
    // For a current year Y the list runs from Y-10 to Y+11 inclusive, 22 entries.
    for (int year = today.year() - 10; year <= today.year() + 11; ++year)
        m_year->addItem(QString::number(year));
    m_year->setCurrentText(QString::number(today.year()));
    // Only digits reach the box, typed or pasted.
    m_year->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_year));
    // The filter sits on the line edit itself, so eventFilter sees each key press before the edit
    // does.
    m_year->lineEdit()->installEventFilter(this);

    m_month->setObjectName(QStringLiteral("ComboBoxMonth"));
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(QString::number(month));
    m_month->setCurrentIndex(today.month() - 1);

    auto* ok = new QPushButton(QStringLiteral("确定&S"), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消&C"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("年度"), m_year);
    form->addRow(QStringLiteral("月份"), m_month);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TFormGzyd::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGzyd::confirm() {
    const QString year = m_year->currentText().trimmed();
    // Only a trimmed text of exactly four characters reaches WageMonth::of. The month is the box
    // index plus one, so index 0 gives month 1.
    const std::optional<WageMonth> month =
        year.size() == 4 ? WageMonth::of(year.toInt(), m_month->currentIndex() + 1) : std::nullopt;
    if (!month) {
        m_messages.show(QStringLiteral("年度录入错误"));
        m_year->setFocus();
        return;
    }
    m_wageMonth = month;
    accept();
}

bool TFormGzyd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_year->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys with no printable text, such as Backspace or the arrows, pass through. A printable
        // key other than a single digit beeps and is swallowed by returning true.
        const bool typing = !text.isEmpty() && text.at(0).isPrint();
        if (typing &&
            !(text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
