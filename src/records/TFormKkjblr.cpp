/*
 * Entry window for one deduction or overtime record (扣款加班): employee and workshop boxes, an
 * amount, a date and a remark. save runs the registered checks, builds a KkjbEntry from the boxes
 * and the operator's name, and writes it with ist_a_kkjb. A DbError is shown and marked "保存失败!" in
 * the status, and the form keeps what was typed. On success the status says "保存成功!" and reset
 * clears the employee, amount and remark for the next entry, while the date keeps its value.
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
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormKkjblr::TFormKkjblr(WindowContext& context, QWidget* parent)
    : EntryForm(context.services, QStringLiteral("扣款加班录入"), parent), m_context(context),
      m_boxes(context.dm, context.services, this), m_amount(new QLineEdit(this)),
      m_date(new QDateTimeEdit(QDateTime::currentDateTime(), this)), m_remark(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("TFormKkjblr"));
    QLabel* hint = SetUpDeductionBoxes(m_amount, m_date, m_remark, 5, this);

    auto* save = new QPushButton(QStringLiteral("保存&S"), this);
    save->setObjectName(QStringLiteral("Save"));
    auto* cancel = new QPushButton(QStringLiteral("放弃&C"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* close = new QPushButton(QStringLiteral("返回&X"), this);
    close->setObjectName(QStringLiteral("Close"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("职工编号"), m_boxes.employeeRow());
    form->addRow(QStringLiteral("姓名"), m_boxes.name());
    form->addRow(QStringLiteral("性别"), m_boxes.sex());
    form->addRow(QStringLiteral("车间代码"), m_boxes.workshopRow());
    form->addRow(QStringLiteral("车间名称"), m_boxes.workshopName());
    form->addRow(QStringLiteral("金额"), m_amount);
    form->addRow(QStringLiteral("工作日期"), m_date);
    form->addRow(QStringLiteral("备注"), m_remark);
    form->addRow(QString(), hint);
    LayOutEntryColumn(contentLayout(), form, {save, cancel, close}, this);
    // The tab order runs employee, workshop, amount, date, remark, then the save button.
    setTabOrder(m_boxes.employee(), m_boxes.workshop());
    setTabOrder(m_boxes.workshop(), m_amount);
    setTabOrder(m_amount, m_date);
    setTabOrder(m_date, m_remark);
    setTabOrder(m_remark, save);

    m_boxes.lookUpOnLeaving(*this);
    addSaveCheck([this] { return !m_amount->text().trimmed().isEmpty(); }, QStringLiteral("请录入金额!"),
                 m_amount);
    // An unknown number would store a record no list shows and no wage pays.
    addSaveCheck([this] { return m_boxes.currentSerial() != 0; }, QStringLiteral("不存在您录入的职工编号!"),
                 m_boxes.employee());
    // The record needs a workshop; say so before the database refuses it.
    addSaveCheck([this] { return !m_boxes.workshop()->text().trimmed().isEmpty(); },
                 QStringLiteral("请录入车间代码!"), m_boxes.workshop());
    // save dereferences moneyFromText without testing it, which is valid only because this check
    // must pass first.
    addSaveCheck([this] { return moneyFromText(m_amount->text()).has_value(); },
                 QStringLiteral("金额必须是数字（最多四位小数）!"), m_amount);

    connect(save, &QPushButton::clicked, this, &TFormKkjblr::save);
    connect(cancel, &QPushButton::clicked, this, &TFormKkjblr::reset);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    m_boxes.employee()->setFocus();
    resize(460, 420);
}

void TFormKkjblr::save() {
    if (!checkBeforeSave())
        return;
    Messages& messages = services().messages;
    // The entry is built inside the try block, so a DbError thrown anywhere in the write leaves
    // the form as it was.
    try {
        const KkjbEntry entry{m_boxes.currentSerial(), m_boxes.workshop()->text().trimmed(),
                              m_remark->toPlainText(), m_context.state.operatorName,
                              m_date->dateTime(),      *moneyFromText(m_amount->text())};
        ist_a_kkjb(m_context.dm, entry);
    } catch (const DbError& e) {
        showFailure(messages, QStringLiteral("保存扣款加班记录"), e);
        setStatusText(QStringLiteral("保存失败!"));
        return;
    }
    setStatusText(QStringLiteral("保存成功!"));
    reset();
}

// Also used by the cancel button. The date is not reset, so a run of records for the same day
// needs it set only once.
void TFormKkjblr::reset() {
    m_boxes.clearEmployee();
    m_remark->clear();
    m_amount->clear();
    m_boxes.employee()->setFocus();
}
