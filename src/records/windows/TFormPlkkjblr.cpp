/*
 * Builds the batch deduction and overtime window: an EmployeeSelectionPanel over the window's own
 * BatchSelection, a details group with amount, date and remark, and a column of buttons. reset()
 * clears the fields, closes the panel's lists, prepares the selection afresh and reopens the
 * lists. save() needs open lists and a confirmed work date. It then reads the chosen employees and
 * passes them with one KkjbBatch to run(), which reports each saved employee through a callback.
 * After success the window resets, and closing the window closes the lists first.
 */
#include "TFormPlkkjblr.h"

#include "AppState.h"
#include "DbError.h"
#include "EmployeeSelectionPanel.h"
#include "KkjbRecord.h"
#include "Messages.h"
#include "RecordEntryBoxes.h"
#include "ShowErrors.h"
#include "TDataModule1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPlkkjblr::TFormPlkkjblr(WindowContext& context, QWidget* parent)
    : EntryForm(context.services, QStringLiteral("批量扣款加班录入"), parent), m_context(context),
      m_selection(context.dm),
      m_panel(new EmployeeSelectionPanel(context.services.messages, m_selection, this)) {
    setObjectName(QStringLiteral("TFormPlkkjblr"));
    m_panel->setObjectName(QStringLiteral("SelectionPanel"));
    m_panel->setHeadings(QStringLiteral("待选择的职工"), QStringLiteral("已选择的参与本次录入的职工"));
    m_panel->setHints(QStringLiteral("提示：双击鼠标可以选择职工。"),
                      QStringLiteral("提示:双击鼠标可以删除已经选择的职工."));
    m_panel->setButtons(EmployeeSelectionPanel::SelectOne | EmployeeSelectionPanel::UnselectOne |
                        EmployeeSelectionPanel::SelectAll | EmployeeSelectionPanel::SelectNone |
                        EmployeeSelectionPanel::ByWorkshop | EmployeeSelectionPanel::ByNumber);

    auto* details = new QGroupBox(QStringLiteral("本次扣款加班录入详情"), this);
    details->setObjectName(QStringLiteral("GroupDetails"));
    auto* form = new QFormLayout(details);
    // Each field is created with this window as owner, which is what lets findChild locate the
    // boxes below by object name.
    for (const EntryField& field : DeductionFields(QStringLiteral("扣款或加班金额"), 4))
        form->addRow(field.caption, EntryForm::makeField(field, this));
    form->addRow(QString(), DeductionHint(this));
    // The three boxes are found by the object names DeductionFields gives them. A name with no
    // match would leave the pointer null.
    m_amount = findChild<QLineEdit*>(QStringLiteral("EditJe"));
    m_date = findChild<QDateTimeEdit*>(QStringLiteral("DateGzrq"));
    m_remark = findChild<QPlainTextEdit*>(QStringLiteral("MemoBz"));

    auto* save = new QPushButton(QStringLiteral("确定&S"), this);
    save->setObjectName(QStringLiteral("Save"));
    auto* cancel = new QPushButton(QStringLiteral("放弃&C"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* close = new QPushButton(QStringLiteral("退出&X"), this);
    close->setObjectName(QStringLiteral("Close"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {save, cancel, close}) {
        // Auto-default is switched off on all three buttons, so none of them becomes a default
        // button that Enter would press.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(details, 1);
    bottom->addLayout(buttons);
    contentLayout()->addWidget(m_panel, 1);
    contentLayout()->addLayout(bottom);
    setStatusText(QStringLiteral(
        "提示:批量扣款加班操作要求每个职工都有明确的所在车间，否则会出现错误，无法批量录入！"));

    connect(save, &QPushButton::clicked, this, &TFormPlkkjblr::save);
    connect(cancel, &QPushButton::clicked, this, &TFormPlkkjblr::reset);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(820, 600);
    // Running reset() here opens the lists with nobody chosen. Its false result is ignored, so
    // after a failure the lists simply stay closed.
    reset();
}

bool TFormPlkkjblr::reset() {
    m_amount->clear();
    m_remark->clear();
    // The lists are closed first and reopened only after prepare() succeeds. On a DbError they
    // stay closed and false is returned.
    m_panel->closeLists();
    try {
        m_selection.selection().prepare();
    } catch (const DbError& e) {
        showFailure(services().messages, QStringLiteral("准备职工名单"), e);
        services().messages.show(QStringLiteral("系统错误!"));
        return false;
    }
    return m_panel->openLists();
}

void TFormPlkkjblr::save() {
    Messages& messages = services().messages;
    // With the lists closed, as after a failed reset, the save stops without a message.
    if (!m_panel->listsOpen() || !confirmWorkDate(m_date->date()))
        return;
    QList<SelectionEntry> chosen;
    try {
        // Reading the selection can itself raise a DbError, which is shown and ends the save.
        chosen = m_selection.selection().selected();
    } catch (const DbError& e) {
        messages.show(failureText(QStringLiteral("批量录入扣款加班"), e));
        return;
    }
    if (chosen.isEmpty()) {
        messages.show(QStringLiteral("请选择参与本次录入的职工!"));
        return;
    }
    // Only emptiness is checked here. The amount goes to KkjbBatch as the raw, untrimmed text.
    if (m_amount->text().trimmed().isEmpty()) {
        messages.show(QStringLiteral("请录入扣款或加班金额!"));
        m_amount->setFocus();
        return;
    }
    const KkjbBatch batch{m_amount->text(), m_date->dateTime(), m_remark->toPlainText(),
                          m_context.state.operatorName};
    // The callback receives each employee number as it is saved and shows it in the status bar.
    const KkjbBatch::Result result = batch.run(m_context.dm, chosen, [this](const QString& bh) {
        setStatusText(bh + QStringLiteral("保存成功!"));
        // Long batches keep the window painted.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!result.ok) {
        // A database error is told as every window tells one.
        const QString message = result.failure
                                    ? failureText(QStringLiteral("批量录入扣款加班"), *result.failure) +
                                          QStringLiteral("\r\n") + KkjbBatch::kFailed
                                    : result.message;
        // When the failing employee is known, the status bar names that employee and says nothing
        // was entered, while the dialog still shows the full message.
        setStatusText(result.failedBh.isEmpty()
                          ? message
                          : QStringLiteral("在职工%1处失败，本次没有录入任何记录。").arg(result.failedBh));
        messages.show(message);
        return;
    }
    setStatusText(KkjbBatch::kSucceeded);
    messages.show(KkjbBatch::kSucceeded);
    // The reset after success clears the amount and remark and prepares a fresh selection, so the
    // next batch starts with nobody chosen.
    reset();
}

void TFormPlkkjblr::closeEvent(QCloseEvent* event) {
    // The lists are closed before the base class handles the close.
    m_panel->closeLists();
    EntryForm::closeEvent(event);
}
