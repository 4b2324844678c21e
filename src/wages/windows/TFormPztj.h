#pragma once

#include "WageStatisticWindow.h"
#include "WageStatistics.h"

class QCheckBox;

// 按品种统计计件工资: piece-work quantities and amounts per product and
// process over a range of days, of the unpaid records only or of all, as a
// table and as bars per product with its processes stacked.
class TFormPztj : public WageStatisticWindow {
    Q_OBJECT
public:
    explicit TFormPztj(WindowContext& context, QWidget* parent = nullptr);

    // "只统计未开工资".
    QCheckBox* unpaidOnlyBox() const { return m_unpaidOnly; }
    // The figures shown, one per table row.
    const QList<ProductWages>& lines() const { return m_lines; }

protected:
    bool compute() override;
    QString printTitle() const override;
    void openRecords(int row, const QString& field) override;
    bool checkBeforePrint() override;

private:
    QCheckBox* m_unpaidOnly;
    QList<ProductWages> m_lines;
    bool m_countedPaid = false; // the shown lines count paid records too
};
