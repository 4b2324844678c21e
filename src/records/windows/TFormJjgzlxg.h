#pragma once

#include "PieceWorkColumns.h"
#include "QueryWindow.h"
#include "WindowContext.h"

class PieceWorkListCommands;

// 计件工作量修改: every valid record the operator entered, narrowed at
// opening by the filter dialog in SQL, to correct or delete, with the
// totals of quantity and amount over the rows.
class TFormJjgzlxg : public QueryWindow {
    Q_OBJECT
public:
    explicit TFormJjgzlxg(WindowContext& context, QWidget* parent = nullptr);

    PieceWorkListCommands* commands() const { return m_commands; }

protected:
    // The first showing asks for the filter and reads the rows.
    void showEvent(QShowEvent* event) override;

private:
    PieceWorkListCommands* m_commands;
    bool m_opened = false;
};
