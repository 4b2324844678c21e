#pragma once

#include "PieceWorkColumns.h"
#include "QueryWindow.h"
#include "WindowContext.h"

class PieceWorkListCommands;

// 当日计件工作量浏览: the signed-in operator's valid records entered today,
// with their amount's total, to correct or delete.
class TFormJjgzldrll : public QueryWindow {
    Q_OBJECT
public:
    explicit TFormJjgzldrll(WindowContext& context, QWidget* parent = nullptr);
    PieceWorkListCommands* commands() const { return m_commands; }

private:
    TFormJjgzldrll(WindowContext& context, const PieceWorkNameLists& names, QWidget* parent);
    PieceWorkListCommands* m_commands;
};
