/*
 * Builds the employee and workshop boxes that entry windows share, together with the deduction
 * hint and deduction fields. The constructor makes every widget a child of the form. It opens the
 * employee query and the workshop list, gives each code box a pick list and its button, and wraps
 * each pair in a row widget. fields() hands those rows to an EntryForm, and lookUpOnLeaving makes
 * the form call the lookups, which fill the disabled name boxes. lookUpEmployee ends by calling
 * lookUpWorkshop, so the workshop name follows whatever workshop code the employee lookup leaves.
 */
#include "RecordEntryBoxes.h"

#include "EnterMovesFocus.h"
#include "EntryForm.h"
#include "QueryModel.h"
#include "ReferenceListModel.h"
#include "ShowErrors.h"
#include "TCj.h"
#include "TDataModule1.h"
#include "TZg.h"
#include "UiServices.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

// A pick list under `box` over the first `shownColumns` columns of `model`
// (all when -1), whose first column is the code: it narrows to the codes
// typed so far, and the button shows all of it.
void attachPickList(QLineEdit* box, QToolButton* button, QAbstractItemModel* model, int shownColumns = -1) {
    // The completer is a child of the box, so it goes when the box goes; matching is done on the
    // code column only.
    auto* completer = new QCompleter(model, box);
    completer->setCompletionColumn(0);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // A table popup shows several columns of each candidate row instead of the single completion
    // column that a list popup would show.
    auto* popup = new QTableView;
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup->verticalHeader()->hide();
    popup->horizontalHeader()->setStretchLastSection(true);
    popup->setMinimumWidth(560);
    completer->setPopup(popup);
    // Columns from shownColumns onward are hidden; with the workshop list and 2, only its code and
    // name show.
    if (shownColumns >= 0)
        for (int c = shownColumns; c < model->columnCount(); ++c)
            popup->setColumnHidden(c, true);
    box->setCompleter(completer);
    EnterMovesFocus::followCompleter(box);
    // Clearing the prefix makes every row match, so the button lists the whole model whatever has
    // been typed.
    QObject::connect(button, &QToolButton::clicked, box, [box, completer] {
        box->setFocus();
        completer->setCompletionPrefix(QString());
        completer->complete();
    });
}

// Zero margins keep the row level with plain boxes in the form; the box gets stretch 1, so extra
// width goes to it and not to the button.
QWidget* row(QWidget* parent, QLineEdit* box, QToolButton* button) {
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(box, 1);
    layout->addWidget(button);
    return widget;
}

// A disabled box only shows what the lookups put in it, and the user cannot type into it.
QLineEdit* shownBox(QWidget* parent, const char* objectName) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEnabled(false);
    return box;
}

} // namespace

RecordEntryBoxes::RecordEntryBoxes(TDataModule1& dm, UiServices& services, QWidget* form)
    : m_dm(dm), m_employee(new QLineEdit(form)), m_pickEmployee(new QToolButton(form)),
      m_name(shownBox(form, "EditXm")), m_sex(shownBox(form, "EditXb")), m_serial(shownBox(form, "EditXh")),
      m_workshop(new QLineEdit(form)), m_pickWorkshop(new QToolButton(form)),
      m_workshopName(shownBox(form, "EditCjmc")) {
    m_employee->setObjectName(QStringLiteral("EditBh"));
    m_workshop->setObjectName(QStringLiteral("EditCjdm"));
    m_pickEmployee->setObjectName(QStringLiteral("PickBh"));
    m_pickWorkshop->setObjectName(QStringLiteral("PickCjdm"));
    m_pickEmployee->setText(QStringLiteral("…"));
    m_pickWorkshop->setText(QStringLiteral("…"));
    // With no focus on the buttons, tabbing goes from a code box straight to the next field.
    m_pickEmployee->setFocusPolicy(Qt::NoFocus);
    m_pickWorkshop->setFocusPolicy(Qt::NoFocus);
    // The serial box is hidden but still gets its text from lookUpEmployee.
    m_serial->hide();
    auto* employees = new QueryModel(dm.ADOConnection1, form);
    runShowingErrors(services.messages, [&] {
        // The ":left" parameter is bound to "离职", so employees with that status never appear in
        // the pick list.
        employees->open(
            QStringLiteral(
                "select z.bh as 编号, z.xm as 姓名, z.xb as 性别, substr(z.sr, 1, 10) as 出生日期, "
                "z.sfzh as 身份证, z.jtzz as 家庭住址, z.gddh as 电话, z.yddh as 移动电话, "
                "z.yb as 邮政编码, substr(z.gzsj, 1, 10) as 入厂日期, m.name as 民族, "
                "z.zt as 状态, z.bz as 备注 "
                "from zgqk as z left join mz as m on m.id = z.mz "
                "where z.zt <> :left order by z.bh"),
            {{QStringLiteral(":left"), QStringLiteral("离职")}});
        // Every row is fetched up front, so the completer can match any code and not only the
        // first batch the model has read.
        employees->fetchAll();
    });
    auto* workshops = new ReferenceListModel(
        dm.ADOConnection1, services.messages, ReferenceList::Workshops, form,
        {{QStringLiteral("dm"), QStringLiteral("代码")}, {QStringLiteral("mc"), QStringLiteral("名称")}});
    attachPickList(m_employee, m_pickEmployee, employees);
    // Only code and name show for workshops, because of the 2.
    attachPickList(m_workshop, m_pickWorkshop, workshops, 2);
    m_employeeRow = row(form, m_employee, m_pickEmployee);
    m_workshopRow = row(form, m_workshop, m_pickWorkshop);
}

void RecordEntryBoxes::lookUpEmployee() {
    TZg zg(m_dm);
    zg.fbh = m_employee->text().trimmed();
    zg.GetZgxx();
    m_name->setText(zg.fxm);
    m_sex->setText(zg.fxb);
    // A serial of 0 is taken as no employee: the serial box empties and the workshop box keeps
    // what was typed there instead of taking the employee's code.
    m_serial->setText(zg.fxh == 0 ? QString() : QString::number(zg.fxh));
    m_workshop->setText(zg.fxh == 0 ? m_workshop->text() : zg.fcjdm);
    // The workshop name is refreshed in both cases, for the employee's workshop or for the code
    // that was kept.
    lookUpWorkshop();
}

void RecordEntryBoxes::lookUpWorkshop() {
    TCj cj(m_dm);
    cj.fDm = m_workshop->text().trimmed();
    cj.GetCjxx();
    m_workshopName->setText(cj.fMc);
}

// Reads the number that is in the box now, so the result is right even when the box has not been
// left since it changed.
qint32 RecordEntryBoxes::currentSerial() {
    TZg zg(m_dm);
    zg.fbh = m_employee->text().trimmed();
    // An empty number gives 0 without querying.
    if (zg.fbh.isEmpty())
        return 0;
    zg.GetZgxx();
    return zg.fxh;
}

// The workshop code and name are left as they are, so the next entry can keep them.
void RecordEntryBoxes::clearEmployee() {
    m_employee->clear();
    m_name->clear();
    m_sex->clear();
    m_serial->clear();
}

QLabel* DeductionHint(QWidget* form) {
    auto* hint = new QLabel(QStringLiteral("*提示：扣款请录入负值。"), form);
    hint->setObjectName(QStringLiteral("Hint"));
    hint->setStyleSheet(QStringLiteral("color: red;"));
    return hint;
}

QList<EntryField> DeductionFields(const QString& amountCaption, int remarkLines) {
    using Kind = EntryField::Kind;
    // Members not named here keep the defaults of EntryField.
    return {
        {.caption = amountCaption,
         .objectName = QStringLiteral("EditJe"),
         .kind = Kind::Number,
         .pattern = kDeductionAmountPattern},
        {.caption = QStringLiteral("工作日期"), .objectName = QStringLiteral("DateGzrq"), .kind = Kind::Date},
        {.caption = QStringLiteral("备注"),
         .objectName = QStringLiteral("MemoBz"),
         .kind = Kind::Remark,
         .size = remarkLines}};
}

QList<EntryField> RecordEntryBoxes::fields() const {
    using Kind = EntryField::Kind;
    // The employee and workshop rows pass the row widget for layout and the code box as focus,
    // because the row holds both the box and its button.
    return {{.caption = QStringLiteral("职工编号"),
             .kind = Kind::Own,
             .widget = m_employeeRow,
             .focus = m_employee},
            {.caption = QStringLiteral("姓名"), .kind = Kind::Own, .widget = m_name},
            {.caption = QStringLiteral("性别"), .kind = Kind::Own, .widget = m_sex},
            {.caption = QStringLiteral("车间代码"),
             .kind = Kind::Own,
             .widget = m_workshopRow,
             .focus = m_workshop},
            {.caption = QStringLiteral("车间名称"), .kind = Kind::Own, .widget = m_workshopName}};
}

void RecordEntryBoxes::lookUpOnLeaving(EntryForm& form) {
    // Both callbacks ignore the text they are given, read the boxes directly and return an empty
    // string; they capture this, so this object must outlive the form's use of them.
    form.setLookUp(m_employee, [this](const QString&) {
        lookUpEmployee();
        return QString();
    });
    form.setLookUp(m_workshop, [this](const QString&) {
        lookUpWorkshop();
        return QString();
    });
}
