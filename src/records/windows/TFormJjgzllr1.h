#pragma once

#include "EntryForm.h"
#include "EntryPickLists.h"
#include "WindowContext.h"

#include <QList>
#include <QTime>

class DataGrid;
class MemTable;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct SheetHeader;
struct SheetLine;

// 计件工资数据采集表录入: one page of a collection sheet at a time, keyed into
// an in-memory grid, checked against the page's foot totals, the employees
// and the plan ("4.校验&V"), and saved as one piece-work record per line
// ("5.保存&S"). Lines that fail to save stay in red for another try; the
// window keeps its header for the next page and will not close while lines
// remain.
class TFormJjgzllr1 : public EntryForm {
    Q_OBJECT
public:
    TFormJjgzllr1(WindowContext& context, QWidget* parent = nullptr);

    MemTable* lines() const { return m_lines; }
    DataGrid* lineGrid() const { return m_grid; }
    void Check();
    void SavePage();
    // Asks, then empties the grid.
    void DeleteAll();
    // Appends the rows of `text` copied from a spreadsheet as lines (after
    // the keyed ones, in place of the empty last line); a line whose row or
    // employee is wrong shows it in red in its check result.
    void pasteLines(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString lookUpPlan(const QString& code);
    QString lookUpWorkshop(const QString& code);
    void processChanged();
    void lineChanged(int row, int column);
    void showAmount(int row);
    // Enter in the grid: the next cell that takes typing, then the next line,
    // appending one after the last.
    void advance();
    void openTodaysEntries();
    SheetHeader header() const;
    // The grid's rows that hold anything, as lines, and their rows.
    QList<SheetLine> keyedLines(QList<int>& rows) const;
    void ensureEmptyLine();

    WindowContext& m_context;
    QTime m_openedAt;
    QLineEdit* m_plan;
    QLineEdit* m_pmdm;
    QLineEdit* m_pm;
    QLineEdit* m_gxdm;
    QLineEdit* m_gxmc;
    QLineEdit* m_dj;
    QDateEdit* m_date;
    QLineEdit* m_cjdm;
    QLineEdit* m_cjmc;
    QLineEdit* m_planAmount;
    QLineEdit* m_recorded;
    QLineEdit* m_pageTotal;
    QLineEdit* m_pageCount;
    QPlainTextEdit* m_memo;
    QPushButton* m_check;
    QPushButton* m_save;
    // Lines are being pasted: an unknown employee is marked, not announced.
    bool m_pasting = false;
    MemTable* m_lines;
    DataGrid* m_grid;
    PlanLineBox m_planBox;
};
