#pragma once

#include "EntryForm.h"
#include "GridColumn.h"
#include "GridPrinter.h"
#include "MemTable.h"
#include "WageRange.h"
#include "WindowContext.h"

class DataGrid;
class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class StatisticChart;
struct StatisticChartData;

// What the two wage statistics share: the start and end pickers (whole
// days, first 00:00:00 to last 23:59:59), the statistic button, "重新输入条件",
// "打印" and "保存图表"; the result table with its footer beside its chart in
// a splitter; a double click on an amount opening the records behind it.
// The window alternates between condition entry (pickers enabled, no
// result) and result display (pickers disabled).
class WageStatisticWindow : public EntryForm {
    Q_OBJECT
public:
    QDateEdit* startPicker() const { return m_start; }
    QDateEdit* endPicker() const { return m_end; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* reenterButton() const { return m_reenter; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* saveChartButton() const { return m_saveChart; }
    DataGrid* grid() const { return m_grid; }
    MemTable* table() const { return m_table; }
    StatisticChart* chart() const { return m_chart; }
    QSplitter* splitter() const { return m_splitter; }

    // Room for the table and its chart side by side.
    QSize sizeHint() const override { return QSize(1100, 640); }

    // The days between the pickers, whole.
    WageRange range() const;
    bool showsResult() const { return m_showsResult; }

    // The statistic button: refuses a reversed range, then computes and
    // shows the result and locks the conditions.
    void runStatistic();
    // "重新输入条件": unlocks the conditions and closes the result.
    void reenterConditions();
    // "打印": the table and its chart in a print preview.
    void printResult();
    // What goes around the printed table, the chart under it.
    GridPrintOptions printOptions() const;
    // "保存图表".
    void saveChart();

    // Opens the records behind the figure in `field` of the table's row
    // (a model row), if that field holds one.
    void openRecordsBehind(int row, const QString& field);

protected:
    WageStatisticWindow(WindowContext& context, const QString& title, const QString& runCaption,
                        const QList<MemTable::Field>& fields, const QList<GridColumn>& columns,
                        QWidget* parent = nullptr);

    WindowContext& context() const { return m_context; }
    // A condition of the window's own, after the pickers in place and in the
    // tab order, locked and unlocked with them.
    void addCondition(QWidget* condition);
    // The pickers' days as YYYYMMDD joined by "-", for print titles.
    QString rangeText() const;
    // True when the end day is not before the start day; else says so and
    // puts the focus on the start picker.
    bool checkRange();

    // Computes the statistic over range() and fills the table (rows in
    // order) and the chart; false when it failed (shown), the table left
    // empty.
    virtual bool compute() = 0;
    // The print title.
    virtual QString printTitle() const = 0;
    // Opens the records behind a figure; `field` is one the window listed
    // in drillFields.
    virtual void openRecords(int row, const QString& field) = 0;
    // Run before printing; false stops the printing.
    virtual bool checkBeforePrint() { return true; }
    // The fields whose cells open the records behind them.
    void setDrillFields(const QStringList& fields) { m_drillFields = fields; }
    // Shows the chart's figures.
    void showChart(const StatisticChartData& data);
    // Sums in the footer under `field` (money with two decimals at least).
    void setFooterMoney(const QString& field, Money sum);

private:
    void setConditionsEnabled(bool enabled);
    void closeResult();

    WindowContext& m_context;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QHBoxLayout* m_conditions;
    QList<QWidget*> m_ownConditions;
    QPushButton* m_run;
    QPushButton* m_reenter;
    QPushButton* m_print;
    QPushButton* m_saveChart;
    MemTable* m_table;
    DataGrid* m_grid;
    StatisticChart* m_chart;
    QSplitter* m_splitter;
    QStringList m_drillFields;
    bool m_showsResult = false;
};
