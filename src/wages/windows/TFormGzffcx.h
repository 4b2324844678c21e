#pragma once

#include "QueryWindow.h"

struct WindowContext;

// "计件工资发放情况查询": the paid rows of every batch, narrowed at opening by
// the filter dialog in SQL, with the count and sums in the footer; a double
// click on an amount opens the records it was paid for.
class TFormGzffcx : public QueryWindow {
    Q_OBJECT
public:
    explicit TFormGzffcx(WindowContext& context, QWidget* parent = nullptr);
    // The records behind the amount under the cursor (计件工资, 计时工资 or
    // 扣款加班 of the current row); nothing for another column.
    void showRecordsOfCell();

protected:
    void showEvent(QShowEvent* event) override;

private:
    WindowContext& m_context;
    bool m_opened = false;
};
