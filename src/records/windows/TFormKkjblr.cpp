/*
 * Builds the single deduction and overtime entry form from the shared employee and workshop boxes,
 * the amount, date and remark fields, and save, cancel and close buttons. save() runs the
 * registered checks and confirms the work date, then writes one KkjbEntry through ist_a_kkjb. A
 * DbError is shown and reported through saveFailed(); otherwise saveSucceeded() follows. reset()
 * clears only the employee, remark and amount, so the workshop and date carry over to the next
 * record.
 */
#include "TFormKkjblr.h"

#include "AppState.h"
#include "DbError.h"
#include "KkjbRecord.h"
#include "Messages.h"
#include "RecordInput.h"
#include "ShowErrors.h"
#include "TDataModule1.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormKkjblr::TFormKkjblr(WindowContext& context, QWidget* parent)
    : EntryForm(context.services, QStringLiteral("扣款加班录入"), parent), m_context(context),
      m_boxes(context.dm, context.services, this) {
    setObjectName(QStringLiteral("TFormKkjblr"));
    auto* save = new QPushButton(QStringLiteral("保存&S"), this);
    save->setObjectName(QStringLiteral("Save"));
    auto* cancel = new QPushButton(QStringLiteral("放弃&C"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* close = new QPushButton(QStringLiteral("返回&X"), this);
    close->setObjectName(QStringLiteral("Close"));

    using Kind = EntryField::Kind;
    // The fields are the employee boxes, then the amount fields from DeductionFields, then a hint
    // widget of the form's own. The amount, date and remark boxes are fetched by object name
    // below, so that can only happen after this call.
    setFields(m_boxes.fields() + DeductionFields(QStringLiteral("金额"), 5) +
                  QList<EntryField>{{.kind = Kind::Own, .widget = DeductionHint(this)}},
              {save, cancel, close});
    m_amount = lineBox(QStringLiteral("EditJe"));
    m_date = dateBox(QStringLiteral("DateGzrq"));
    m_remark = remarkBox(QStringLiteral("MemoBz"));

    m_boxes.lookUpOnLeaving(*this);
    // This check is added before the numeric check on the same box, so an empty amount is reported
    // as missing rather than as malformed.
    addSaveCheck([this] { return !m_amount->text().trimmed().isEmpty(); }, QStringLiteral("请录入金额!"),
                 m_amount);
    // An unknown number would store a record no list shows and no wage pays.
    addSaveCheck([this] { return m_boxes.currentSerial() != 0; }, QStringLiteral("不存在您录入的职工编号!"),
                 m_boxes.employee());
    // The record needs a workshop; say so before the database refuses it.
    addSaveCheck([this] { return !m_boxes.workshop()->text().trimmed().isEmpty(); },
                 QStringLiteral("请录入车间代码!"), m_boxes.workshop());
    // moneyFromText gives no value for text it cannot read as money. save() dereferences its
    // result, relying on this check having passed.
    addSaveCheck([this] { return moneyFromText(m_amount->text()).has_value(); },
                 QStringLiteral("金额必须是数字（最多四位小数）!"), m_amount);

    connect(save, &QPushButton::clicked, this, &TFormKkjblr::save);
    connect(cancel, &QPushButton::clicked, this, &TFormKkjblr::reset);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(460, 420);
}

void TFormKkjblr::save() {
    // A failed field check or a declined work date stops the save before anything is written.
    if (!checkBeforeSave() || !confirmWorkDate(m_date->date()))
        return;
    Messages& messages = services().messages;
    try {
        // The employee is stored by its serial rather than by the typed number. The workshop is
        // trimmed, and the operator comes from the application state.
        const KkjbEntry entry{m_boxes.currentSerial(), m_boxes.workshop()->text().trimmed(),
                              m_remark->toPlainText(), m_context.state.operatorName,
                              m_date->dateTime(),      *moneyFromText(m_amount->text())};
        ist_a_kkjb(m_context.dm, entry);
    } catch (const DbError& e) {
        showFailure(messages, QStringLiteral("保存扣款加班记录"), e);
        saveFailed();
        return;
    }
    saveSucceeded();
}

// The workshop box and the date are left untouched, so the next record reuses them.
void TFormKkjblr::reset() {
    m_boxes.clearEmployee();
    m_remark->clear();
    m_amount->clear();
    m_boxes.employee()->setFocus();
}
