/*
 * Edits one valid piece-work record, identified by xh, in a dialog. The constructor loads the
 * record through LoadValidPieceWork and fills the boxes with their signals blocked, then fetches
 * the workshop, product and process names itself. After that, editing drives lookups. Leaving the
 * employee or plan box looks it up, a workshop or process code change refreshes its name, and
 * quantity with unit price gives the amount. save() checks the looked-up names and the quantity,
 * asks before exceeding the plan, writes through UpdatePieceWork, and accepts only when no error
 * text comes back.
 */
#include "TFormXgJjgzl.h"

#include "CellText.h"
#include "CheckedSql.h"
#include "DbQuery.h"
#include "EnterMovesFocus.h"
#include "Messages.h"
#include "NumberText.h"
#include "NumberValidator.h"
#include "PieceWorkAmount.h"
#include "TChanPin.h"
#include "TCj.h"
#include "TDataModule1.h"
#include "TGx.h"
#include "TWorkPlan.h"
#include "TZg.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The 'g' format with 15 significant digits prints 2.5 as "2.5" and 3.0 as "3", without trailing
// zeros.
QString plain(double value) {
    return QString::number(value, 'g', 15);
}

// Leaving a box runs `action`.
class LeaveWatcher : public QObject {
public:
    // The watcher is parented to the box, so it is deleted with it.
    LeaveWatcher(QLineEdit* box, std::function<void()> action) : QObject(box), m_action(std::move(action)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            m_action();
        // The event is never consumed, so the box still handles its own focus loss.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

TFormXgJjgzl::TFormXgJjgzl(WindowContext& context, qint64 xh, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("TFormXgJjgzl"));
    setWindowTitle(QStringLiteral("计件工作量修改"));
    // xh is set before the load, so a record that fails to load still carries it into save.
    m_record.xh = xh;
    m_zgbh = box(QStringLiteral("EditZgbh"), false);
    m_xm = box(QStringLiteral("EditXm"), true);
    m_zgxh = box(QStringLiteral("EditZgxh"), true);
    // This hidden box holds the employee serial, which save reads back with toInt.
    m_zgxh->hide();
    m_cjdm = box(QStringLiteral("EditCjdm"), false);
    m_cjmc = box(QStringLiteral("EditCjmc"), true);
    m_plan = box(QStringLiteral("EditJhdm"), false);
    m_pmdm = box(QStringLiteral("EditPmdm"), true);
    m_pm = box(QStringLiteral("EditPm"), true);
    m_gxdm = box(QStringLiteral("EditGxdm"), false);
    m_gxmc = box(QStringLiteral("EditGxmc"), true);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("DateGzrq"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_sl = box(QStringLiteral("EditSl"), false);
    m_sl->setValidator(new NumberValidator(NumberKind::Decimal, m_sl));
    m_dj = box(QStringLiteral("EditDj"), true);
    m_je = box(QStringLiteral("EditJe"), true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("职工编号"), m_zgbh);
    form->addRow(QStringLiteral("姓名"), m_xm);
    form->addRow(QStringLiteral("工作地点"), m_cjdm);
    form->addRow(QStringLiteral("工作地点名称"), m_cjmc);
    form->addRow(QStringLiteral("生产计划代码"), m_plan);
    form->addRow(QStringLiteral("品名代码"), m_pmdm);
    form->addRow(QStringLiteral("品名"), m_pm);
    form->addRow(QStringLiteral("工序代码"), m_gxdm);
    form->addRow(QStringLiteral("工序名称"), m_gxmc);
    form->addRow(QStringLiteral("工作日期"), m_date);
    form->addRow(QStringLiteral("数量"), m_sl);
    form->addRow(QStringLiteral("单价"), m_dj);
    form->addRow(QStringLiteral("金额"), m_je);
    auto* ok = new QPushButton(QStringLiteral("确定&S"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消&C"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    EnterMovesFocus::install(this);

    // The employee and the plan are looked up only when their box loses focus. Workshop, process
    // and quantity react to every text change.
    new LeaveWatcher(m_zgbh, [this] { lookUpEmployee(); });
    new LeaveWatcher(m_plan, [this] { lookUpPlan(); });
    connect(m_cjdm, &QLineEdit::textChanged, this, &TFormXgJjgzl::workshopChanged);
    connect(m_gxdm, &QLineEdit::textChanged, this, &TFormXgJjgzl::processChanged);
    connect(m_sl, &QLineEdit::textChanged, this, &TFormXgJjgzl::showAmount);
    connect(ok, &QPushButton::clicked, this, &TFormXgJjgzl::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A record that is no longer valid loads nothing; the save then stops at
    // its first check.
    if (const auto record = LoadValidPieceWork(context.dm, xh)) {
        m_record = *record;
        // Signals are blocked while filling, so processChanged cannot replace the stored unit
        // price with the process's current one. The amount and the workshop name are then
        // refreshed by direct calls.
        const QSignalBlocker b1(m_gxdm), b2(m_sl), b3(m_cjdm);
        m_zgxh->setText(QString::number(record->zgxh));
        m_zgbh->setText(record->bh);
        m_xm->setText(record->xm);
        m_plan->setText(record->jhdm);
        m_pmdm->setText(record->pmdm);
        m_gxdm->setText(record->gxdm);
        m_cjdm->setText(record->cjdm);
        m_sl->setText(plain(record->sl));
        m_dj->setText(plain(record->dj));
        m_date->setDate(record->gzrq.date());
        showAmount();
        workshopChanged();
        // The product and process names are fetched directly rather than through lookUpPlan, which
        // could switch to a different product.
        TChanPin product(context.dm);
        product.fDm = record->pmdm;
        product.GetCPxx();
        m_pm->setText(product.fMc);
        TGx process(context.dm);
        process.fpmdm = record->pmdm;
        process.fgxdm = record->gxdm;
        process.GetGxxx();
        m_gxmc->setText(process.fgxmc);
    }
}

QLineEdit* TFormXgJjgzl::box(const QString& name, bool readOnly) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    // Read-only boxes also refuse focus, so Tab passes over them.
    if (readOnly)
        edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QString TFormXgJjgzl::statusText() const {
    return m_status->text();
}

void TFormXgJjgzl::lookUpEmployee() {
    TZg employee(m_context.dm);
    employee.fbh = m_zgbh->text();
    employee.GetZgxx();
    m_xm->setText(employee.fxm);
    m_zgxh->setText(QString::number(employee.fxh));
    // The workshop is filled from the employee only when the box is empty, so a workshop already
    // set for the record is kept.
    if (m_cjdm->text().isEmpty())
        m_cjdm->setText(employee.fcjdm);
}

void TFormXgJjgzl::workshopChanged() {
    TCj workshop(m_context.dm);
    workshop.fDm = m_cjdm->text();
    workshop.GetCjxx();
    m_cjmc->setText(workshop.fMc);
}

void TFormXgJjgzl::lookUpPlan() {
    // The product stays when the plan has an unfinished line for it;
    // otherwise the plan's first unfinished line is taken.
    DbQuery q(m_context.dm.ADOConnection1);
    QString product;
    // "pmdm<>:pmdm" is false for the current product, so those rows sort ahead of the others, and
    // xh orders the rest. For example, if plan lines with xh 1 and 2 have products B and A, and A
    // is current, the row for A comes first.
    if (OpenSqlChecked(m_context.services.messages,
                       QStringLiteral("select pmdm from workplan where finished=0 and id=:id "
                                      "order by pmdm<>:pmdm, xh"),
                       q,
                       {{QStringLiteral(":id"), m_plan->text()},
                        {QStringLiteral(":pmdm"), m_pmdm->text()}}) == kSuccess &&
        !q.isEmpty()) {
        q.first();
        product = q.asString(0);
    }
    TWorkPlan line(m_context.dm);
    line.fID = m_plan->text();
    line.fPmdm = product;
    line.GetJhxx();
    TChanPin chanPin(m_context.dm);
    chanPin.fDm = line.fPmdm;
    // With no product the name lookup is skipped and the name cleared, so save refuses with the
    // plan message.
    if (!line.fPmdm.isEmpty())
        chanPin.GetCPxx();
    m_pmdm->setText(line.fPmdm);
    m_pm->setText(line.fPmdm.isEmpty() ? QString() : chanPin.fMc);
    // The process name and price are refreshed for the product that may just have changed.
    processChanged();
}

void TFormXgJjgzl::processChanged() {
    TGx process(m_context.dm);
    process.fpmdm = m_pmdm->text();
    process.fgxdm = m_gxdm->text();
    process.GetGxxx();
    m_gxmc->setText(process.fgxmc);
    // A process with no name gets price 0, so the price of an earlier process never remains.
    m_dj->setText(plain(process.fgxmc.isEmpty() ? 0 : process.fdj));
    showAmount();
}

void TFormXgJjgzl::showAmount() {
    // When PieceAmountText gives no value, as with a quantity it cannot read, the amount box keeps
    // its previous text.
    if (const auto amount = PieceAmountText(m_sl->text(), m_dj->text()))
        m_je->setText(moneyText(*amount));
}

void TFormXgJjgzl::save() {
    m_status->clear();
    Messages& messages = m_context.services.messages;
    const auto refuse = [&messages](const QString& text, QWidget* focus) {
        messages.show(text);
        focus->setFocus();
    };
    // A blank name means the employee lookup found nothing. It is also the first check to fail
    // when no valid record was loaded.
    if (m_xm->text().isEmpty())
        return refuse(QStringLiteral("不存在您录入的职工编号!"), m_zgbh);
    const auto quantity = numberFromText(m_sl->text());
    // A negative or unreadable quantity is refused; zero passes.
    if (!quantity || *quantity < 0)
        return refuse(QStringLiteral("请录入数量!"), m_sl);
    if (m_pm->text().trimmed().isEmpty())
        return refuse(QStringLiteral("请正确选择生产计划代码！您选择的代码并不存在！"), m_plan);
    if (m_gxmc->text().trimmed().isEmpty())
        return refuse(QStringLiteral("请正确选择工序，您录入的工序不存在于当前产品中"), m_gxdm);
    // Starting from the loaded record carries over every field the form does not show.
    PieceWorkRecord changed = m_record;
    changed.zgxh = m_zgxh->text().toInt();
    changed.bh = m_zgbh->text();
    changed.xm = m_xm->text();
    changed.jhdm = m_plan->text();
    changed.pmdm = m_pmdm->text();
    changed.gxdm = m_gxdm->text();
    changed.cjdm = m_cjdm->text();
    changed.sl = *quantity;
    changed.dj = numberFromText(m_dj->text()).value_or(0);
    // Only the date is editable. The stored time of day is kept, or midnight when the stored value
    // is invalid, so a stored 08:30 stays 08:30 on the new date.
    const QTime time = m_record.gzrq.isValid() ? m_record.gzrq.time() : QTime(0, 0);
    changed.gzrq = QDateTime(m_date->date(), time);
    // If the user declines, nothing is written and focus goes back to the quantity.
    if (CorrectionExceedsPlan(m_context.dm, changed) &&
        !messages.ask(QStringLiteral("您录入的数量已经超过了当前生产计划数量,继续吗?"))) {
        m_status->setText(QStringLiteral("没有保存!"));
        m_sl->setFocus();
        return;
    }
    // An empty string from UpdatePieceWork means success. Any other text is shown, and the dialog
    // stays open for another try.
    const QString error = UpdatePieceWork(m_context.dm, changed);
    if (!error.isEmpty()) {
        messages.show(error);
        return;
    }
    accept();
}
