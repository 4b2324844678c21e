#pragma once

#include "WageStatisticWindow.h"
#include "WageStatistics.h"

// 车间未开工资情况统计表: the unpaid wages of each workshop over a range of
// days, by kind (piece, time, deductions and overtime) and in all, as a
// table and as grouped bars. Computed over the account set alone, nothing
// written anywhere.
class TFormCjgz : public WageStatisticWindow {
    Q_OBJECT
public:
    explicit TFormCjgz(WindowContext& context, QWidget* parent = nullptr);

    // The figures shown, one per table row.
    const QList<WorkshopWages>& lines() const { return m_lines; }

protected:
    bool compute() override;
    QString printTitle() const override;
    void openRecords(int row, const QString& field) override;

private:
    QList<WorkshopWages> m_lines;
};
