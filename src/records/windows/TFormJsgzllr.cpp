/*
 * Builds the time-work entry form: the employee boxes from m_boxes, then work date, remark, hours,
 * hourly wage and a read-only amount that follows hours and wage. Saving runs the save checks, a
 * work-date confirmation and readJsgzInput, then stores one record with ist_a_jsgz. 放弃 clears only
 * the employee, hours and amount, so date, remark and wage carry over to the next entry. 当日录入浏览
 * opens TFormJsgzlxg modally in today mode.
 */
#include "TFormJsgzllr.h"

#include "AppState.h"
#include "CellText.h"
#include "DbError.h"
#include "JsgzRecord.h"
#include "Messages.h"
#include "ShowErrors.h"
#include "TDataModule1.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TFormJsgzllr::TFormJsgzllr(WindowContext& context, QWidget* parent)
    : EntryForm(context.services, QStringLiteral("计时工作量录入"), parent), m_context(context),
      m_boxes(context.dm, context.services, this), m_save(new QPushButton(QStringLiteral("保存&S"), this)) {
    setObjectName(QStringLiteral("TFormJsgzllr"));
    m_save->setObjectName(QStringLiteral("Save"));
    auto* cancel = new QPushButton(QStringLiteral("放弃&C"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* browse = new QPushButton(QStringLiteral("当日录入浏览&L"), this);
    browse->setObjectName(QStringLiteral("BrowseToday"));
    auto* close = new QPushButton(QStringLiteral("返回&X"), this);
    close->setObjectName(QStringLiteral("Close"));

    using Kind = EntryField::Kind;
    // Hours take digits and a decimal point only.
    const QString hoursPattern = QStringLiteral("[0-9]*\\.?[0-9]*");
    // The employee boxes come first in field order, then the five fields below; each box is then
    // fetched back by its objectName.
    setFields(m_boxes.fields() + QList<EntryField>{{.caption = QStringLiteral("工作日期"),
                                                    .objectName = QStringLiteral("DateGzrq"),
                                                    .kind = Kind::Date},
                                                   {.caption = QStringLiteral("备注："),
                                                    .objectName = QStringLiteral("EditBz"),
                                                    .size = 50},
                                                   {.caption = QStringLiteral("工作时间(小时)"),
                                                    .objectName = QStringLiteral("EditGzsj"),
                                                    .kind = Kind::Number,
                                                    .pattern = hoursPattern},
                                                   {.caption = QStringLiteral("每小时工资"),
                                                    .objectName = QStringLiteral("EditXsgz"),
                                                    .kind = Kind::Number,
                                                    .number = NumberKind::None},
                                                   {.caption = QStringLiteral("金额"),
                                                    .objectName = QStringLiteral("EditJe"),
                                                    .kind = Kind::Number,
                                                    .readOnly = true,
                                                    .number = NumberKind::None}},
              {m_save, cancel, browse, close});
    m_date = dateBox(QStringLiteral("DateGzrq"));
    m_remark = lineBox(QStringLiteral("EditBz"));
    m_hours = lineBox(QStringLiteral("EditGzsj"));
    m_wage = lineBox(QStringLiteral("EditXsgz"));
    m_amount = lineBox(QStringLiteral("EditJe"));

    // m_boxes looks the codes up as their boxes are left. A currentSerial() of 0 is taken below,
    // by the third check, as an unknown employee.
    m_boxes.lookUpOnLeaving(*this);
    addSaveCheck([this] { return !m_hours->text().trimmed().isEmpty(); }, QStringLiteral("请录入工作时间!"),
                 m_hours);
    addSaveCheck([this] { return !m_wage->text().trimmed().isEmpty(); }, QStringLiteral("请录入每小时工资!"),
                 m_wage);
    // An unknown number would store a record no list shows and no wage pays.
    addSaveCheck([this] { return m_boxes.currentSerial() != 0; }, QStringLiteral("不存在您录入的职工编号!"),
                 m_boxes.employee());
    // The form filters the wage box's keys itself in eventFilter.
    m_wage->installEventFilter(this);

    // A change in either box recomputes the amount.
    connect(m_hours, &QLineEdit::textChanged, this, &TFormJsgzllr::showAmount);
    connect(m_wage, &QLineEdit::textChanged, this, &TFormJsgzllr::showAmount);
    connect(m_save, &QPushButton::clicked, this, &TFormJsgzllr::save);
    connect(cancel, &QPushButton::clicked, this, &TFormJsgzllr::reset);
    connect(browse, &QPushButton::clicked, this, &TFormJsgzllr::browseToday);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(460, 420);
}

bool TFormJsgzllr::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the hourly wage with Enter goes straight to the save button.
    if (watched == m_wage && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true swallows the key, so EntryForm's own handling of Enter in this box never
        // runs.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_save->setFocus();
            return true;
        }
    }
    return EntryForm::eventFilter(watched, event);
}

void TFormJsgzllr::showAmount() {
    // Text that is not a number yet leaves the last amount shown.
    if (const std::optional<QString> amount = jsgzAmountText(m_hours->text(), m_wage->text()))
        m_amount->setText(moneyText(*amount));
}

void TFormJsgzllr::save() {
    // Nothing is read or written unless every save check passes and the user confirms the work
    // date.
    if (!checkBeforeSave() || !confirmWorkDate(m_date->date()))
        return;
    Messages& messages = services().messages;
    try {
        const qint32 zgxh = m_boxes.currentSerial();
        const JsgzInput input =
            readJsgzInput(m_context.dm.ADOConnection1, zgxh, m_date->date(), m_hours->text(), m_wage->text());
        // A non-empty message means the hours or wage were refused. Focus goes to the wage box
        // when aboutWage is set, otherwise to hours, and nothing is stored.
        if (!input.message.isEmpty()) {
            messages.show(input.message);
            (input.aboutWage ? m_wage : m_hours)->setFocus();
            return;
        }
        // The workshop code is trimmed, the operator is the one held in the app state, and the
        // work date goes in as a full date-time.
        const JsgzEntry entry{zgxh,
                              m_boxes.workshop()->text().trimmed(),
                              m_context.state.operatorName,
                              m_remark->text(),
                              m_date->dateTime(),
                              input.hours,
                              input.wage};
        ist_a_jsgz(m_context.dm, entry);
    } catch (const DbError& e) {
        showFailure(messages, QStringLiteral("保存计时记录"), e);
        saveFailed();
        return;
    }
    saveSucceeded();
}

void TFormJsgzllr::reset() {
    m_boxes.clearEmployee();
    m_hours->clear();
    m_amount->clear();
    // Focus returns to the employee code, ready for the next person.
    m_boxes.employee()->setFocus();
}

// Returns the window m_context.open gives back, asked to show modally over this form.
QWidget* TFormJsgzllr::browseToday() {
    return m_context.open(QStringLiteral("TFormJsgzlxg"), Presentation::Modal, this,
                          {{QStringLiteral("mode"), QStringLiteral("today")}});
}
