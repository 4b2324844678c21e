/*
 * A modal, read-only list of the records behind one amount, built from a Spec: its select and
 * bound values, order, columns and optional footer label, count and sums, with a wrapping line
 * under the list and a close button. read requeries the pane and then sets that line from
 * checkText. showWageRecords runs the dialog only when the read succeeds, so a failed read never
 * shows an empty dialog.
 */
#include "WageRecordsDialog.h"

#include "DataGrid.h"
#include "QueryPane.h"
#include "RecordNavigator.h"
#include "WageRounding.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WageRecordsDialog::WageRecordsDialog(Messages& messages, DbConnection& connection, const Spec& spec,
                                     QWidget* parent)
    : QDialog(parent), m_spec(spec),
      m_pane(new QueryPane(messages, connection, spec.select, spec.columns, this)),
      m_check(new QLabel(this)) {
    setObjectName(QStringLiteral("WageRecordsDialog"));
    setWindowTitle(spec.title);
    m_pane->setSelectParams(spec.params);
    m_pane->setOrderBy(spec.orderBy);
    m_pane->setReadWhole(true);
    m_pane->navigator()->setButtons(RecordNavigator::browseButtons());
    // Each footer part is set only when the Spec names its field.
    if (!spec.labelField.isEmpty())
        m_pane->setFooterLabel(spec.labelField);
    if (!spec.countField.isEmpty())
        m_pane->setFooterCount(spec.countField);
    if (!spec.sumFields.isEmpty())
        m_pane->setFooterSums(spec.sumFields, QueryPane::SumsShow::AsMoney);
    m_check->setObjectName(QStringLiteral("CheckText"));
    m_check->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pane, 1);
    layout->addWidget(m_check);
    layout->addWidget(buttons);
    resize(900, 500);
}

// On failure the line is cleared so it never shows a comparison left over from an earlier read.
bool WageRecordsDialog::read() {
    if (!m_pane->requery()) {
        m_check->clear();
        return false;
    }
    m_check->setText(checkText());
    return true;
}

// Without an amount field or an expected amount the Spec's note is shown instead. A sum missing
// from the totals counts as zero. An exact match reads 相符; otherwise PaidRounding decides whether
// the total matches once rounded to some unit; failing that, the difference is expected minus
// total, e.g. records of 98.50 against an amount of 100.00 show 相差 1.50.
QString WageRecordsDialog::checkText() const {
    if (m_spec.amountField.isEmpty() || !m_spec.expected)
        return m_spec.note;
    const QueryTotals::Sum* sum = m_pane->totals().sum(m_spec.amountField);
    const Money total = sum ? sum->total : Money();
    const QString records =
        QStringLiteral("以上 %1 条记录合计 %2 元").arg(m_pane->totals().rows).arg(total.toString(2));
    if (total == *m_spec.expected)
        return records + QStringLiteral("，与所选金额 %1 元相符。").arg(m_spec.expected->toString(2));
    // A paid amount was rounded when it was paid (to the fen, jiao or yuan).
    if (const std::optional<int> decimals = PaidRounding(total, *m_spec.expected))
        return records + QStringLiteral("，舍入到%1后为 %2 元，与所选金额相符。")
                             .arg(RoundingUnit(*decimals), m_spec.expected->toString(2));
    return records + QStringLiteral("，与所选金额 %1 元不符（相差 %2 元）！")
                         .arg(m_spec.expected->toString(2), (*m_spec.expected - total).toString(2));
}

void showWageRecords(Messages& messages, DbConnection& connection, const WageRecordsDialog::Spec& spec,
                     QWidget* parent) {
    WageRecordsDialog dialog(messages, connection, spec, parent);
    if (dialog.read())
        dialog.exec();
}
