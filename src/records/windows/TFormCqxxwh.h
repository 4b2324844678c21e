#pragma once

#include "TableWindow.h"

#include <QHash>

class QComboBox;
class QueryModel;

// "出勤信息维护": the attendance exceptions (leave, absence, late arrival,
// early leaving) in a grid. "当前考勤情况" shows the records no monthly sheet
// has counted yet, editable; "历史考勤情况" those a sheet has counted,
// read-only. A record is checked before it is stored (employee, date, kind,
// count), and one a sheet counted meanwhile is never written.
class TFormCqxxwh : public TableWindow {
    Q_OBJECT
public:
    TFormCqxxwh(WindowContext& context, QWidget* parent = nullptr);

    QComboBox* viewSwitch() const { return m_switch; }
    bool showsHistory() const;

private:
    void readNames();
    void switchView();

    WindowContext& m_context;
    QComboBox* m_switch;
    QueryModel* m_employees;
    QHash<QString, QString> m_names;
};
