#pragma once

#include "WindowContext.h"

#include <QDialog>

class DataGrid;
class QueryModel;

// 产品工序工价一览表: every product process with its product and price,
// read-only, with an export to a workbook.
class TFormGxgjllb : public QDialog {
    Q_OBJECT
public:
    TFormGxgjllb(WindowContext& context, QWidget* parent = nullptr);

    QueryModel* list() const { return m_list; }
    DataGrid* grid() const { return m_grid; }
    void exportToExcel();

private:
    WindowContext& m_context;
    QueryModel* m_list;
    DataGrid* m_grid;
};
