#pragma once

#include "ListWindow.h"
#include "QueryPane.h"
#include "WindowContext.h"

class PieceWorkListCommands;
class QueryModel;
class ReferenceListModel;

// 计件工资录入审核: the plan lines over which more was recorded than planned
// (left) and the records behind the current one (right), to correct or
// delete them. The check runs when the window opens and on "重新审核".
class TFormJjgzlrsh : public ListWindow {
    Q_OBJECT
public:
    explicit TFormJjgzlrsh(WindowContext& context, QWidget* parent = nullptr);

    // Finds the over-recorded processes again and reloads both lists.
    void review();
    QueryPane* linesPane() const { return m_lines; }
    QueryPane* recordsPane() const { return m_records; }
    PieceWorkListCommands* commands() const { return m_commands; }

private:
    WindowContext& m_context;
    ReferenceListModel* m_products;
    ReferenceListModel* m_workshops;
    QueryPane* m_lines;
    QueryPane* m_records;
    PieceWorkListCommands* m_commands;
};
