#pragma once

#include "ListWindow.h"

class QPushButton;
class QueryPane;
class StatisticChart;
struct WindowContext;

// "计件工资表查询": the payment batches, newest number first, and the paid
// rows of the current batch with their footer; prints the rows with the
// company and batch in the title, writes them to a workbook, and opens the
// composition of the current row's pay (button, context menu, double click).
// A line of the paid totals of the last 12 wage months stands under the
// rows; it prints under them and saves as a PNG picture.
class TFormGzbCx : public ListWindow {
    Q_OBJECT
public:
    explicit TFormGzbCx(WindowContext& context, QWidget* parent = nullptr);

    QueryPane* batches() const { return m_batches; }
    QueryPane* rows() const { return m_rows; }
    // The paid totals of the last 12 wage months, as a line.
    StatisticChart* chart() const { return m_chart; }
    // Reads the monthly totals into the chart again.
    void readChart();
    // "打印&P", "导出到电子表&E", "查询工资构成".
    void print();
    void exportRows();
    void showComposition();

private:
    WindowContext& m_context;
    QueryPane* m_batches;
    QueryPane* m_rows;
    StatisticChart* m_chart;
};
