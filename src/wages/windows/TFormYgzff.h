#pragma once

#include "MonthlySheet.h"
#include "QueryWindow.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct WindowContext;

// "月工资表制作": makes (or remakes) the monthly wage sheet of the month typed
// and shows it as a cross-tab, one row per employee and one column per item,
// with a footer of the count and the sums; prints it and writes it to a
// workbook. In its query form (TFormYgzffcx, "月工资发放查询") it only shows a
// month's sheet (the latest one made when it opens): the make button and the
// inclusion check box are hidden, "查询" shows and locks the month, "清屏&C"
// clears the list and unlocks it.
class TFormYgzff : public QueryWindow {
    Q_OBJECT
public:
    enum class Mode { Make, Query };

    explicit TFormYgzff(WindowContext& context, QWidget* parent = nullptr)
        : TFormYgzff(context, Mode::Make, parent) {}
    TFormYgzff(WindowContext& context, Mode mode, QWidget* parent);

    QLineEdit* monthEdit() const { return m_month; }
    QCheckBox* includePieceWages() const { return m_include; }
    // The month whose sheet is shown; empty while none is.
    const std::optional<WageMonth>& shownMonth() const { return m_shown; }

    // "发放&Do": makes the sheet of the month typed, after the checks and the
    // question about an existing sheet, and shows it.
    void make();
    // "see"/"查询": shows the sheet of the month typed (nothing when the
    // month has none).
    void see();
    // "清屏&C": closes the shown sheet and unlocks the month.
    void clearScreen();
    // "打印&P", "输出到电子表&E".
    void print();
    void exportSheet();
    // A double click on an amount: the piece-class columns open the month's
    // pay composition of the employee, the attendance wage the records it
    // counted, every other item says how it came about.
    void explainCell();
    // "代发工资文件&B": the bank transfer file of the sheet shown;
    // "工资条&T": its pay slips.
    void bankFile();
    void paySlips();

private:
    // The month typed; says "年月错误!!" and focuses the field when it is none.
    std::optional<WageMonth> typedMonth();
    // The sheet shown, read whole; empty (the reason said) when there is none.
    std::optional<MonthlySheet::Sheet> shownSheet();
    // Shows the sheet of `month` as its columns read now.
    void showSheet(const WageMonth& month);
    void closeSheet();

    WindowContext& m_context;
    Mode m_mode;
    QLineEdit* m_month;
    QCheckBox* m_include;
    QPushButton* m_make = nullptr;
    QPushButton* m_see;
    QPushButton* m_clear = nullptr;
    QPushButton* m_print;
    QPushButton* m_export;
    QPushButton* m_bank;
    QPushButton* m_slips;
    std::optional<WageMonth> m_shown;
    QList<MonthlySheet::Column> m_columns; // of the sheet shown
};

// "月工资发放查询": the sheet window in its query form.
class TFormYgzffcx : public TFormYgzff {
    Q_OBJECT
public:
    explicit TFormYgzffcx(WindowContext& context, QWidget* parent = nullptr)
        : TFormYgzff(context, Mode::Query, parent) {}
};
