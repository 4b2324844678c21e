#pragma once

#include "ListWindow.h"
#include "WindowContext.h"

class ListPane;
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
    ListPane* linesPane() const { return m_lines; }
    ListPane* recordsPane() const { return m_records; }
    PieceWorkListCommands* commands() const { return m_commands; }

private:
    void loadLines();
    void loadRecords();

    WindowContext& m_context;
    QueryModel* m_lineModel;
    QueryModel* m_recordModel;
    ReferenceListModel* m_products;
    ReferenceListModel* m_workshops;
    ListPane* m_lines;
    ListPane* m_records;
    PieceWorkListCommands* m_commands;
};
