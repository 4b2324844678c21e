#pragma once

#include "BatchSelection.h"
#include "EntryForm.h"
#include "GridColumn.h"
#include "GridPrinter.h"
#include "QueryPane.h"
#include "WageRange.h"
#include "WindowContext.h"

#include <QList>
#include <optional>

class DbConnection;
class EmployeeSelectionPanel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QueryModel;

// What the payment and the budget window share: the range choice (all unpaid
// work, or a range of work dates between two pickers), the precision list
// 元/角/分, the run button and the button that hides and shows the selection,
// the window's own employee selection on the left and the result list
// "计算结果" with its footer, navigator, export and print on the right.
class WageRunWindow : public EntryForm {
    Q_OBJECT
public:
    // The result list: the employee's columns, then the four amounts
    // (计件工资, 计时工资, 扣款加班, 合计, summed in the footer), then any
    // further columns; the footer's "合计" and row count go under two of the
    // employee's columns.
    struct ResultLayout {
        QList<GridColumn> employeeColumns;
        QList<GridColumn> trailingColumns;
        QString labelField;
        QString countField;
    };

    WageRunWindow(WindowContext& context, DbConnection& resultConnection, const QString& title,
                  const QString& runCaption, const ResultLayout& result, QWidget* parent = nullptr);

    EmployeeSelectionPanel* panel() const { return m_panel; }
    QCheckBox* allRecordsBox() const { return m_all; }
    QCheckBox* rangeBox() const { return m_part; }
    QDateEdit* startPicker() const { return m_start; }
    QDateEdit* endPicker() const { return m_end; }
    QComboBox* precisionBox() const { return m_precision; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* toggleButton() const { return m_toggle; }
    QueryPane* resultPane() const { return m_resultPane; }
    QueryModel* resultModel() const;

    // The rounding mode: 0 元, 1 角, 2 分, and its text.
    int precision() const;
    QString precisionText() const;
    bool allRecords() const;
    // The range of work dates: everything, or the pickers' days whole.
    WageRange range() const;

    // Hides the selection when shown, shows it when hidden.
    void toggleSelection();
    // The result list to "<caption>.xlsx"; the result in a print preview.
    void exportResult();
    void printResult();
    // What goes around the printed result.
    virtual GridPrintOptions printOptions() const = 0;
    // The run button.
    virtual void run() = 0;

protected:
    WindowContext& context() const { return m_context; }
    BatchSelection& selection() { return m_selection; }

    // Empties the window's employee copy and selection and fills the copy
    // again, then opens the lists. With reportFailure a failing step shows
    // "系统错误!" and leaves the lists closed.
    bool prepareSelection(bool reportFailure);
    // The start picker takes the earliest, the end picker the latest unpaid
    // piece-work date; today when there is none.
    void setPickersFromUnpaidWork();
    // The chosen employees in batch order; nothing when the lists are closed
    // or cannot be read (the error is shown).
    std::optional<QList<SelectionEntry>> chosenEmployees();

    // Shows the rows of `select` with the footer; a read error is shown and
    // leaves the list empty.
    bool showResult(const QString& select, const SqlParams& params);
    // The list's titles over no rows, the footer's figures empty.
    void showNoResult();
    // Locks the range choice, the pickers, the precision, the run and the
    // toggle button.
    void lockRunControls();
    // An entry of the result list's context menu.
    void addResultMenuEntry(const QString& caption, const std::function<void()>& action);

    // The print texts both windows share.
    QString rangeHeaderText() const; // "起止日期:" + start + "-" + end
    QString preparedByText() const;  // "制表人:" + operator + "   制表日期:" + today

    void closeEvent(QCloseEvent* event) override;

private:
    void showResultContextMenu(const QPoint& at);

    WindowContext& m_context;
    BatchSelection m_selection;
    EmployeeSelectionPanel* m_panel;
    QCheckBox* m_all;
    QCheckBox* m_part;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QComboBox* m_precision;
    QPushButton* m_run;
    QPushButton* m_toggle;
    QGroupBox* m_resultBox;
    QueryPane* m_resultPane;
    QList<QPair<QString, std::function<void()>>> m_menuEntries;
};
