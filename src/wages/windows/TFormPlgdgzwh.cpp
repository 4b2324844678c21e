/*
 * A batch window that applies one arithmetic change to one fixed wage item for a chosen set of
 * employees. The constructor builds the employee selection panel on the left and the item,
 * operator and amount form on the right. It then prepares the selection, opens the panel lists and
 * fills the item box from gzdmb. Picking an item shows its name. adjust checks the amount, the
 * divisor, the item and the selection, asks for confirmation, reads the item again and hands the
 * change to FixedWageBatch::run, reporting a DbError as a failure.
 */
#include "TFormPlgdgzwh.h"

#include "DbError.h"
#include "DbQuery.h"
#include "EmployeeSelectionPanel.h"
#include "FixedWageBatch.h"
#include "Messages.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WaitCursor.h"
#include "WindowContext.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ties each operator to the sign shown in the operator box and to the phrase used in the
// confirmation question. Each phrase opens with the closing quote for the item name that the
// question quotes.
struct OperatorText {
    FixedWageBatch::Operator op;
    const char* sign;
    const char* phrase;
};
const OperatorText kOperators[] = {
    {FixedWageBatch::Operator::Set, "=", "”工资项金额全部改为:"},
    {FixedWageBatch::Operator::Add, "+", "”在原金额上加上："},
    {FixedWageBatch::Operator::Subtract, "-", "”在原金额上减去："},
    {FixedWageBatch::Operator::Multiply, "*", "”在原金额上乘以："},
    {FixedWageBatch::Operator::Divide, "/", "”在原金额上除以："},
};

} // namespace

TFormPlgdgzwh::TFormPlgdgzwh(WindowContext& context, QWidget* parent)
    : EntryForm(context.services, QStringLiteral("固定工资批量维护"), parent), m_context(context),
      m_selection(context.dm),
      m_panel(new EmployeeSelectionPanel(context.services.messages, m_selection, this)),
      m_item(new QComboBox(this)), m_name(new QLineEdit(this)), m_operator(new QComboBox(this)),
      m_amount(new QLineEdit(QStringLiteral("0"), this)),
      m_ok(new QPushButton(QStringLiteral("确定&S"), this)) {
    setObjectName(QStringLiteral("TFormPlgdgzwh"));
    m_panel->setObjectName(QStringLiteral("SelectionPanel"));
    m_panel->setButtons(EmployeeSelectionPanel::SelectOne | EmployeeSelectionPanel::UnselectOne |
                        EmployeeSelectionPanel::SelectAll | EmployeeSelectionPanel::SelectNone |
                        EmployeeSelectionPanel::ByWorkshop | EmployeeSelectionPanel::ByNumber);
    m_panel->setHints(QStringLiteral("双击可以选择职工"), QStringLiteral("双击可以反向选择职工"));

    m_item->setObjectName(QStringLiteral("ItemBox"));
    m_name->setObjectName(QStringLiteral("ItemName"));
    m_name->setReadOnly(true);
    m_operator->setObjectName(QStringLiteral("OperatorBox"));
    // The box is filled in table order, so its index i stands for kOperators[i], which adjust
    // relies on.
    for (const OperatorText& o : kOperators)
        m_operator->addItem(QString::fromLatin1(o.sign));
    m_operator->setCurrentIndex(0);
    m_amount->setObjectName(QStringLiteral("AmountBox"));
    makeNumberBox(m_amount, NumberKind::Currency);
    m_ok->setObjectName(QStringLiteral("ButtonOk"));
    m_ok->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("工资项目代码"), m_item);
    form->addRow(QStringLiteral("工资项目名称"), m_name);
    form->addRow(new QLabel(QStringLiteral("对于已选择职工，做如下工资调整："), this));
    auto* change = new QHBoxLayout;
    change->addWidget(m_operator);
    change->addWidget(new QLabel(QStringLiteral("金额(元)："), this));
    change->addWidget(m_amount, 1);
    form->addRow(change);
    form->addRow(new QLabel(QStringLiteral("说明：对于系统自动计算的工资项目，"), this));
    form->addRow(new QLabel(QStringLiteral("金额可以不录入。"), this));
    form->addRow(m_ok);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_panel, 3);
    body->addSpacing(12);
    body->addLayout(right, 2);
    contentLayout()->addLayout(body, 1);
    setStatusText(QStringLiteral(
        "说明：自动计算的工资项目并不能自动为每个人拥有，所以可以批量设置一下，金额可以为零。"));

    connect(m_item, &QComboBox::currentIndexChanged, this, [this] { showItemName(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { adjust(); });

    // The selection is prepared whatever its steps report; the lists show
    // what there is.
    runShowingErrors(services().messages, QStringLiteral("准备职工名单"),
                     [this] { m_selection.selection().prepare(); });
    m_panel->openLists();
    readItems();
    resize(980, 560);
}

void TFormPlgdgzwh::readItems() {
    m_item->clear();
    runShowingErrors(services().messages, [this] {
        DbQuery q(m_context.dm.ADOConnection1);
        // Items J00, J01 and J02 are left out. Each entry shows the code and the name but carries
        // only the code as data, and that code is what showItemName and adjust read.
        OpenSql(QStringLiteral("select dm, mc from gzdmb where dm not in ('J00', 'J01', 'J02') order by dm"),
                q);
        for (q.first(); !q.eof(); q.next())
            m_item->addItem(q.asString(0) + QStringLiteral("  ") + q.asString(1), q.asString(0));
    });
    // Adding items makes the first one current and shows its name, so the box is reset to no
    // choice and the name is cleared: the clerk must pick an item.
    m_item->setCurrentIndex(-1);
    m_name->clear();
}

void TFormPlgdgzwh::showItemName() {
    m_name->clear();
    const QString code = m_item->currentData().toString();
    if (code.isEmpty())
        return;
    runShowingErrors(services().messages, [this, &code] {
        if (const auto item = FixedWageBatch(m_context.dm.ADOConnection1).item(code))
            m_name->setText(item->name);
    });
}

void TFormPlgdgzwh::adjust() {
    Messages& messages = services().messages;
    // An index of -1 falls back to the first entry, Set.
    const OperatorText& op = kOperators[std::max(0, m_operator->currentIndex())];
    const QString typed = m_amount->text().trimmed();
    bool ok = true;
    // A blank amount counts as zero, so a computed item can be given without an amount; the
    // question below then shows 0.
    const Money amount = typed.isEmpty() ? Money() : Money::fromString(typed, &ok);
    if (!ok) {
        messages.show(QStringLiteral("金额必须是数字!"));
        m_amount->setFocus();
        return;
    }
    // A blank amount reaches this check as zero too, so a blank amount with / is refused.
    if (op.op == FixedWageBatch::Operator::Divide && amount == Money()) {
        messages.show(QStringLiteral("除数不能够为零!"));
        m_amount->setFocus();
        return;
    }
    const QString code = m_item->currentData().toString();
    if (code.isEmpty()) {
        messages.show(QStringLiteral("请选择工资项目!"));
        m_item->setFocus();
        return;
    }
    QList<FixedWageBatch::Employee> employees;
    if (!runShowingErrors(messages, [&] {
            for (const SelectionEntry& e : m_selection.selection().selected())
                employees.append({e.bh, e.xm});
        }))
        return;
    if (employees.isEmpty()) {
        messages.show(QStringLiteral("请先选择职工!"));
        return;
    }
    if (!messages.ask(QStringLiteral("您要将所选择职工的“") + m_name->text() + QString::fromUtf8(op.phrase) +
                          (typed.isEmpty() ? QStringLiteral("0") : typed) + QStringLiteral("元, 您确定吗?"),
                      QStringLiteral("询问")))
        return;

    // The item is read again at run time, so an item removed since it was picked is reported
    // instead of changed.
    FixedWageBatch batch(m_context.dm.ADOConnection1);
    std::optional<FixedWageBatch::Item> item;
    if (!runShowingErrors(messages, [&] { item = batch.item(code); }))
        return;
    if (!item) {
        messages.show(QStringLiteral("不存在这个工资项目!"));
        return;
    }
    // The notice only informs; the run goes on with the same operator and amount.
    if (item->computed)
        messages.show(
            QStringLiteral("这个工资项目为系统自动计算项目，本次操作仅对没有这个工资项目的职工增加此项目，"
                           "其金额将由系统自动计算！"));
    try {
        // The wait cursor lives inside the try block, so it is gone before either message box
        // appears.
        WaitCursor wait;
        batch.run(employees, code, op.op, amount);
    } catch (const DbError& e) {
        messages.show(QStringLiteral("批量调整固定工资失败!\n") + e.text());
        return;
    }
    messages.show(QStringLiteral("批量调整固定工资完成!"));
}
