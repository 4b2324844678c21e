#pragma once

#include "ListWindow.h"
#include "WindowContext.h"

class DataGrid;
class QueryModel;

// 职工基本情况查询: the employee table as it is stored, read-only, with exports.
class TFormZgqkcx : public ListWindow {
    Q_OBJECT
public:
    TFormZgqkcx(WindowContext& context, QWidget* parent = nullptr);

    QueryModel* employees() const { return m_employees; }
    DataGrid* grid() const;

private:
    QueryModel* m_employees;
};
