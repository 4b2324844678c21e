/*
 * Enters one piece-work record per save. The employee, workshop, plan, product and process codes
 * are typed or picked, and each lookup fills the read-only boxes beside it. Any change of process
 * or product rereads the process name and price, the amount and the plan progress through
 * processChanged. Save bundles the boxes into a PieceWorkEntry for SavePieceWork and then either
 * reports a refusal with focus on the named box, reports a failure, or completes the save and
 * refreshes the day's tally and plan progress. The work date takes its time of day from when the
 * window opened.
 */
#include "TFormJjgzllr.h"

#include "AppState.h"
#include "CellText.h"
#include "DayTally.h"
#include "EntryPickLists.h"
#include "Messages.h"
#include "PieceWorkAmount.h"
#include "PieceWorkSave.h"
#include "ReferenceListModel.h"
#include "ShowErrors.h"
#include "StatusPanels.h"
#include "TChanPin.h"
#include "TCj.h"
#include "TDataModule1.h"
#include "TPlan.h"
#include "TZg.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Numbers as the boxes show them: plain decimal text, up to 15 significant
// digits.
QString plain(double value) {
    // 'g' with 15 significant digits drops trailing zeros: 12.50 shows as 12.5 and 3.0 as 3, while
    // values of 1e15 and above switch to exponent form.
    return QString::number(value, 'g', 15);
}

} // namespace

TFormJjgzllr::TFormJjgzllr(WindowContext& context, QWidget* parent)
    : EntryForm(context.services, QStringLiteral("计件工作量录入"), parent), m_context(context),
      m_openedAt(QTime::currentTime()) {
    setObjectName(QStringLiteral("TFormJjgzllr"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    auto* modes = new QGroupBox(QStringLiteral("录入方式选择"), this);
    modes->setObjectName(QStringLiteral("RadioGroup1"));
    m_byEmployee = new QRadioButton(QStringLiteral("按职工录入"), modes);
    m_byProcess = new QRadioButton(QStringLiteral("按工序录入"), modes);
    m_mixed = new QRadioButton(QStringLiteral("混合录入"), modes);
    m_byEmployee->setObjectName(QStringLiteral("RadioByEmployee"));
    m_byProcess->setObjectName(QStringLiteral("RadioByProcess"));
    m_mixed->setObjectName(QStringLiteral("RadioMixed"));
    m_byEmployee->setChecked(true);
    auto* modeLayout = new QHBoxLayout(modes);
    modeLayout->addWidget(m_byEmployee);
    modeLayout->addWidget(m_byProcess);
    modeLayout->addWidget(m_mixed);
    modeLayout->addStretch(1);
    contentLayout()->addWidget(modes);

    m_zgbh = box(QStringLiteral("wwDBLookupComboDlgZgbh"), false);
    m_xm = box(QStringLiteral("EditXm"), true);
    m_xb = box(QStringLiteral("EditXb"), true);
    m_xh = box(QStringLiteral("EditXh"), true);
    // The serial box is shown but disabled and frameless; entry() still reads it as
    // employeeSerial.
    m_xh->setEnabled(false);
    m_xh->setFrame(false);
    m_cjdm = box(QStringLiteral("wwDBLookupComboDlgCjdm"), true);
    m_cjmc = box(QStringLiteral("EditCjmc"), true);
    m_plan = box(QStringLiteral("wwDBLookupComboDlgPlaID"), false);
    m_pmdm = box(QStringLiteral("EditPmdm"), false);
    m_pm = box(QStringLiteral("EditPm"), true);
    m_jldw = box(QStringLiteral("EditJldw"), true);
    m_gxdm = box(QStringLiteral("wwDBLookupComboDlgGxdm"), false);
    m_gxmc = box(QStringLiteral("EditGxmc"), true);
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("DateTimePicker"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    m_planAmount = box(QStringLiteral("EditPlanAmount"), true);
    m_finishAmount = box(QStringLiteral("EditFinishAmount"), true);
    m_sysl = box(QStringLiteral("EditSysl"), true);
    m_sl = box(QStringLiteral("EditSl"), false);
    m_dj = box(QStringLiteral("EditDj"), true);
    m_je = box(QStringLiteral("EditJe"), true);
    for (QLineEdit* number : {m_planAmount, m_finishAmount, m_sysl, m_sl, m_dj, m_je})
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The filter turns Enter in the quantity box into a move to the save button and limits what
    // can be typed there.
    m_sl->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Cells are laid out as label and widget pairs: cell k takes columns 2k and 2k+1, and an empty
    // caption leaves its label column empty, as for m_xh in row 1.
    const auto row = [grid](int r, const QList<QPair<QString, QWidget*>>& cells) {
        int c = 0;
        for (const auto& [caption, widget] : cells) {
            if (!caption.isEmpty())
                grid->addWidget(new QLabel(caption), r, c, Qt::AlignRight);
            grid->addWidget(widget, r, c + 1);
            c += 2;
        }
    };
    // Each pick button writes the chosen code and calls the lookup itself, rather than waiting for
    // the box to lose focus.
    QWidget* zgbh = WithPickButton(m_zgbh, [this] {
        if (const auto code = PickEmployee(m_context, this)) {
            m_zgbh->setText(*code);
            lookUpEmployee(*code);
        }
    });
    QWidget* cjdm = WithPickButton(m_cjdm, [this] {
        if (const auto code = PickWorkshop(m_context, this)) {
            m_cjdm->setText(*code);
            lookUpWorkshop(*code);
        }
    });
    QWidget* plan = WithPickButton(m_plan, [this] {
        if (const auto code = m_planBox.pick(m_context, this, QStringLiteral("计划ID"))) {
            m_plan->setText(*code);
            lookUpPlan(*code);
        }
    });
    QWidget* pmdm = WithPickButton(m_pmdm, [this] {
        // The product list comes from workplan rows whose id equals the text currently in m_plan,
        // bound as :id.
        if (const auto row = PickRow(m_context, this, QStringLiteral("选择产品"),
                                     QStringLiteral("select * from workplan where id=:id"),
                                     {{QStringLiteral(":id"), m_plan->text()}},
                                     {{QStringLiteral("pmdm"), QStringLiteral("品名代码"), 12},
                                      {QStringLiteral("amount"), QStringLiteral("计划数量"), 10}})) {
            m_pmdm->setText(row->value(QStringLiteral("pmdm")).toString());
            lookUpProduct(m_pmdm->text());
        }
    });
    QWidget* gxdm = WithPickButton(m_gxdm, [this] {
        // The process list is narrowed by the product code in m_pmdm. Only the code is written
        // back, and m_gxdm's textChanged then runs processChanged to fill the name and price.
        if (const auto row =
                PickReference(m_context, this, QStringLiteral("选择工序"), ReferenceList::Processes,
                              {{QStringLiteral("gxdm"), QStringLiteral("工序代码"), 8},
                               {QStringLiteral("gxmc"), QStringLiteral("工序名称"), 14},
                               {QStringLiteral("dj"), QStringLiteral("单价"), 8}},
                              m_pmdm->text()))
            m_gxdm->setText(row->value(QStringLiteral("gxdm")).toString());
    });
    row(0,
        {{QStringLiteral("职工编号"), zgbh}, {QStringLiteral("姓名"), m_xm}, {QStringLiteral("性别"), m_xb}});
    row(1, {{QStringLiteral("车间代码"), cjdm}, {QStringLiteral("车间名称"), m_cjmc}, {QString(), m_xh}});
    row(2, {{QStringLiteral("生产计划代码"), plan}, {QStringLiteral("工作日期"), m_date}});
    row(3, {{QStringLiteral("品名代码"), pmdm},
            {QStringLiteral("品名"), m_pm},
            {QStringLiteral("计量单位"), m_jldw}});
    row(4, {{QStringLiteral("工序代码"), gxdm}, {QStringLiteral("工序名称"), m_gxmc}});
    row(5, {{QStringLiteral("计划数量"), m_planAmount},
            {QStringLiteral("已录入数量"), m_finishAmount},
            {QStringLiteral("剩余数量"), m_sysl}});
    row(6, {{QStringLiteral("数量"), m_sl}, {QStringLiteral("单价"), m_dj}, {QStringLiteral("金额"), m_je}});
    contentLayout()->addLayout(grid);

    m_save = new QPushButton(QStringLiteral("保存&S"), this);
    m_save->setObjectName(QStringLiteral("Save"));
    auto* cancel = new QPushButton(QStringLiteral("放弃&C"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    auto* browse = new QPushButton(QStringLiteral("浏览当日录入&B"), this);
    browse->setObjectName(QStringLiteral("BitBtn1"));
    auto* back = new QPushButton(QStringLiteral("返回&X"), this);
    back->setObjectName(QStringLiteral("BitBtnBack"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_save, cancel, browse, back})
        buttons->addWidget(b);
    contentLayout()->addLayout(buttons);
    contentLayout()->addStretch(1);

    // Enter follows the order of entry; the quantity leads to the save button.
    QWidget* order[] = {m_zgbh, m_cjdm, m_plan, m_pmdm, m_gxdm, m_date, m_sl, m_save, cancel, browse, back};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Display-only boxes take no focus, so Tab and Enter skip them.
    for (QLineEdit* shown :
         {m_xm, m_xb, m_cjmc, m_pm, m_jldw, m_gxmc, m_planAmount, m_finishAmount, m_sysl, m_dj, m_je})
        shown->setFocusPolicy(Qt::NoFocus);

    // The tally panel is filled by ShowDayTotal at the end of construction and again after each
    // save.
    m_tally = addStatusPanel(QString());

    // Every lookup in this window returns an empty string.
    setLookUp(m_zgbh, [this](const QString& t) { return lookUpEmployee(t); });
    setLookUp(m_cjdm, [this](const QString& t) {
        lookUpWorkshop(t);
        // Entering by process, the employee and workshop lead to the quantity.
        if (mode() == Mode::ByProcess)
            QMetaObject::invokeMethod(
                m_sl, [this] { m_sl->setFocus(); }, Qt::QueuedConnection);
        return QString();
    });
    setLookUp(m_plan, [this](const QString& t) { return lookUpPlan(t); });
    setLookUp(m_pmdm, [this](const QString& t) { return lookUpProduct(t); });
    // processChanged runs on every change of the process box's text, so the name, price, amount
    // and plan progress follow each character typed.
    connect(m_gxdm, &QLineEdit::textChanged, this, &TFormJjgzllr::processChanged);
    // Typing a quantity recomputes only the amount; plan progress is not reread.
    connect(m_sl, &QLineEdit::textChanged, this, &TFormJjgzllr::showAmount);
    connect(m_save, &QPushButton::clicked, this, &TFormJjgzllr::Save);
    connect(cancel, &QPushButton::clicked, this, &TFormJjgzllr::ResetEntry);
    connect(browse, &QPushButton::clicked, this, &TFormJjgzllr::openTodaysEntries);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    ShowDayTotal();
}

QLineEdit* TFormJjgzllr::box(const QString& name, bool readOnly) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

// The checked radio button decides. ByEmployee is the fallback and is also checked initially.
TFormJjgzllr::Mode TFormJjgzllr::mode() const {
    if (m_byProcess->isChecked())
        return Mode::ByProcess;
    if (m_mixed->isChecked())
        return Mode::Mixed;
    return Mode::ByEmployee;
}

QDateTime TFormJjgzllr::workDate() const {
    // Seconds are kept and milliseconds dropped: a window opened at 09:15:42.600 gives the chosen
    // date at 09:15:42.
    return QDateTime(m_date->date(), QTime(m_openedAt.hour(), m_openedAt.minute(), m_openedAt.second()));
}

QString TFormJjgzllr::lookUpEmployee(const QString& number) {
    // The employee's record fills name, sex and serial. A workshop or process code stored with the
    // employee is carried into those boxes when it is not blank.
    TZg employee(m_context.dm);
    employee.fbh = number;
    employee.GetZgxx();
    m_xm->setText(employee.fxm);
    m_xb->setText(employee.fxb);
    m_xh->setText(QString::number(employee.fxh));
    if (!employee.fcjdm.trimmed().isEmpty()) {
        m_cjdm->setText(employee.fcjdm);
        lookUpWorkshop(employee.fcjdm);
    }
    if (!employee.fgxdm.trimmed().isEmpty()) {
        // Setting the same code again still looks it up for this product.
        if (m_gxdm->text() == employee.fgxdm)
            processChanged();
        // When the code differs, this setText fires textChanged and thereby processChanged.
        m_gxdm->setText(employee.fgxdm);
    }
    return {};
}

QString TFormJjgzllr::lookUpWorkshop(const QString& code) {
    TCj workshop(m_context.dm);
    workshop.fDm = code;
    workshop.GetCjxx();
    m_cjmc->setText(workshop.fMc);
    return {};
}

QString TFormJjgzllr::lookUpPlan(const QString& code) {
    // Fills product code, name and unit, then refreshes the process data, because LookUpProcess is
    // keyed by product as well as process.
    const PlanLineBox::Line line = m_planBox.lookUp(m_context.dm, code);
    m_pmdm->setText(line.productCode);
    m_pm->setText(line.productName);
    m_jldw->setText(line.unit);
    processChanged();
    return {};
}

QString TFormJjgzllr::lookUpProduct(const QString& code) {
    // A blank product code leaves the name, unit and process data as they are.
    if (code.trimmed().isEmpty())
        return {};
    TChanPin chanPin(m_context.dm);
    chanPin.fDm = code;
    chanPin.GetCPxx();
    m_pm->setText(chanPin.fMc);
    m_jldw->setText(chanPin.fjldw);
    processChanged();
    return {};
}

void TFormJjgzllr::processChanged() {
    // The price comes back as text and is shown without reformatting.
    const ProcessPrice process = LookUpProcess(m_context.dm, m_pmdm->text(), m_gxdm->text());
    m_gxmc->setText(process.name);
    m_dj->setText(process.price);
    showAmount();
    ShowPlanProgress();
}

void TFormJjgzllr::showAmount() {
    // When PieceAmountText yields nothing, 金额 keeps its previous text rather than being cleared.
    if (const auto amount = PieceAmountText(m_sl->text(), m_dj->text()))
        m_je->setText(moneyText(*amount));
}

void TFormJjgzllr::ShowPlanProgress() {
    // Progress is keyed by plan, product and process together; TPlan::GetAmount supplies the
    // planned, entered and remaining quantities.
    TPlan plan(m_context.dm);
    plan.fID = m_plan->text();
    plan.fPmdm = m_pmdm->text();
    plan.fGxdm = m_gxdm->text();
    plan.GetAmount();
    m_planAmount->setText(plain(plan.fJhsl));
    m_finishAmount->setText(plain(plan.fWcsl));
    m_sysl->setText(plain(plan.fSysl));
    QPalette palette = m_finishAmount->palette();
    // 已录入数量 turns red only when it exceeds the plan, for example 120 entered against 100 planned;
    // equal values keep the application's normal text colour.
    palette.setColor(QPalette::Text, plan.fWcsl > plan.fJhsl ? QColor(Qt::red)
                                                             : QApplication::palette().color(QPalette::Text));
    m_finishAmount->setPalette(palette);
}

void TFormJjgzllr::ShowDayTotal() {
    const QString name = m_context.state.operatorName;
    const QDate today = QDate::currentDate();
    // The read runs inside runShowingErrors with this caption, so m_tally changes only if the
    // lambda runs to its end.
    runShowingErrors(services().messages, QStringLiteral("统计当日录入"), [&] {
        m_tally->setText(DayTallyText(name, today, ReadDayTally(m_context.dm, name, today)));
    });
}

PieceWorkEntry TFormJjgzllr::entry() const {
    PieceWorkEntry e;
    e.employeeName = m_xm->text();
    // toInt gives 0 when the serial box is empty or holds no number.
    e.employeeSerial = m_xh->text().toInt();
    e.planCode = m_plan->text();
    e.productCode = m_pmdm->text();
    e.productName = m_pm->text();
    e.processCode = m_gxdm->text();
    e.processName = m_gxmc->text();
    e.workshopCode = m_cjdm->text();
    // Quantity and price go to SavePieceWork as text, unparsed.
    e.quantity = m_sl->text();
    e.unitPrice = m_dj->text();
    e.operatorName = m_context.state.operatorName;
    e.workDate = workDate();
    return e;
}

void TFormJjgzllr::Save() {
    setStatusText(QString());
    // A declined date stops here, having only cleared the status text.
    if (!confirmWorkDate(m_date->date()))
        return;
    const PieceWorkSaveResult result = SavePieceWork(m_context.dm, entry());
    switch (result.outcome) {
    case PieceWorkSaveResult::Refused: {
        services().messages.show(result.refusal.message);
        // Only an over-plan refusal also marks the status bar; other refusals show just the
        // message.
        if (result.refusal.overPlan)
            setStatusText(QStringLiteral("没有保存!"));
        // Focus defaults to the quantity box unless the refusal names another box.
        QWidget* focus = m_sl;
        switch (result.refusal.focus) {
        case EntryBox::Employee:
            focus = m_zgbh;
            break;
        case EntryBox::Plan:
            focus = m_plan;
            break;
        case EntryBox::Process:
            focus = m_gxdm;
            break;
        case EntryBox::Quantity:
            break;
        }
        focus->setFocus();
        return;
    }
    case PieceWorkSaveResult::Failed:
        // The detailed failure is shown only when one came back; the short notice follows in every
        // failed case.
        if (result.failure)
            showFailure(services().messages, QStringLiteral("保存计件记录"), *result.failure);
        services().messages.show(QStringLiteral("保存失败!"));
        return;
    case PieceWorkSaveResult::Saved:
        break;
    }
    // The tally and plan progress are reread so they include the record just saved.
    saveSucceeded();
    ShowDayTotal();
    ShowPlanProgress();
}

void TFormJjgzllr::ResetEntry() {
    // Quantity and amount are cleared in every mode. By employee keeps the employee and returns to
    // the plan, by process clears the employee for the next one, and mixed keeps the rest and
    // starts again at the employee.
    m_sl->clear();
    m_je->clear();
    switch (mode()) {
    case Mode::ByEmployee:
        m_plan->setFocus();
        break;
    case Mode::ByProcess:
        m_zgbh->clear();
        m_xm->clear();
        m_xb->clear();
        m_zgbh->setFocus();
        break;
    case Mode::Mixed:
        m_zgbh->setFocus();
        break;
    }
}

void TFormJjgzllr::openTodaysEntries() {
    // Beside the entry window in the main window's client area.
    m_context.open(QStringLiteral("TFormJjgzldrll"), Presentation::Docked, this);
}

bool TFormJjgzllr::eventFilter(QObject* watched, QEvent* event) {
    // Enter moves to the save button and is consumed, so it never reaches the quantity box.
    if (watched == m_sl && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_save->setFocus();
            return true;
        }
        // Only digits, the point and backspace may be typed; editing keys
        // (arrows, delete, shortcuts) pass.
        const QString text = key->text();
        // Only printable text counts as typing. Arrows, Delete and Ctrl shortcuts carry empty or
        // control text and fall through, and Backspace's text is a control character, so it passes
        // too.
        const bool typing = !text.isEmpty() && text.at(0).isPrint();
        // A typed key is refused with a beep unless it is a single digit or '.', so '-' and ','
        // are rejected.
        if (typing &&
            !(text.size() == 1 && ((text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) ||
                                   text.at(0) == QLatin1Char('.')))) {
            QApplication::beep();
            return true;
        }
    }
    // Other keys and other watched objects go on to EntryForm's filter.
    return EntryForm::eventFilter(watched, event);
}
