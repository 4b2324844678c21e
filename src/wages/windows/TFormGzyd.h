#pragma once

#include "WageMonth.h"

#include <QDialog>

#include <optional>

class Messages;
class QComboBox;

// 请选择工资月度: the wage year (four digits) and month ("01" to "12") that
// the payment window pays for. Confirmed by "确定&S" (accepted), left by
// "取消&C" (rejected).
class TFormGzyd : public QDialog {
    Q_OBJECT
public:
    explicit TFormGzyd(Messages& messages, QWidget* parent = nullptr);

    QComboBox* yearBox() const { return m_year; }
    QComboBox* monthBox() const { return m_month; }
    // "确定&S": refuses a year that is not four digits naming a year.
    void confirm();

    // Set once the dialog was confirmed.
    std::optional<WageMonth> wageMonth() const { return m_wageMonth; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Messages& m_messages;
    QComboBox* m_year;
    QComboBox* m_month;
    std::optional<WageMonth> m_wageMonth;
};
