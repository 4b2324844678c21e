#pragma once

#include "WageBudget.h"
#include "WageRunWindow.h"

// 计件类工资发放预算: the same computation as the payment over the chosen
// employees and work, written to this window's own budget rows only and
// shown, printed and exported; nothing in the account set changes. It can
// run again at will.
class TFormGzffys : public WageRunWindow {
    Q_OBJECT
public:
    explicit TFormGzffys(WindowContext& context, QWidget* parent = nullptr);

    // "预算&D".
    void run() override;
    GridPrintOptions printOptions() const override;

private:
    WageBudget m_budget;
};
