#pragma once

#include "ListWindow.h"

class QToolButton;
class TableModel;
struct WindowContext;

// "固定工资项目设置": the wage items the office defines (left, editable) and
// the predefined ones the system computes (right, read-only), whose
// parameters the plus opens below them: the seniority parameters for GL,
// the attendance parameters for KQ. A changed row is saved on closing only
// when the clerk says so.
class TFormGzxmsz : public ListWindow {
    Q_OBJECT
public:
    TFormGzxmsz(WindowContext& context, QWidget* parent = nullptr);

    TableModel* ownItems() const { return m_own; }
    TableModel* predefinedItems() const { return m_predefined; }
    TableModel* seniorityParameters() const { return m_seniority; }
    TableModel* attendanceParameters() const { return m_attendance; }
    QToolButton* plusButton() const { return m_plus; }
    // Shows the parameters of the current predefined item (none for an item
    // without any).
    void showParameters();

private:
    void followPredefined();

    TableModel* m_own;
    TableModel* m_predefined;
    TableModel* m_seniority;
    TableModel* m_attendance;
    ListPane* m_seniorityPane;
    ListPane* m_attendancePane;
    QToolButton* m_plus;
    bool m_detailShown = false;
};
