#pragma once

#include "ListWindow.h"

class QTabWidget;
class TableModel;
struct WindowContext;

// "工资计算方法定义": the parameters of the seniority wage and of the
// attendance wage, each on a tab of its own, and the piece-wage rule. A
// changed parameter is saved on closing only when the clerk says so.
class TFormGzjsbf : public ListWindow {
    Q_OBJECT
public:
    TFormGzjsbf(WindowContext& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    TableModel* seniorityParameters() const { return m_seniority; }
    TableModel* attendanceParameters() const { return m_attendance; }

private:
    QTabWidget* m_tabs;
    TableModel* m_seniority;
    TableModel* m_attendance;
};
