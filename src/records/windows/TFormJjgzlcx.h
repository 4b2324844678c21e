#pragma once

#include "QueryWindow.h"
#include "WindowContext.h"

// 计件工作量查询: every piece-work record, valid and paid, of every operator,
// narrowed at opening by the filter dialog in SQL; the footer totals the
// quantity and amount of the rows that meet it.
class TFormJjgzlcx : public QueryWindow {
    Q_OBJECT
public:
    explicit TFormJjgzlcx(WindowContext& context, QWidget* parent = nullptr);

protected:
    // The first showing asks for the filter and reads the rows.
    void showEvent(QShowEvent* event) override;

private:
    bool m_opened = false;
};
