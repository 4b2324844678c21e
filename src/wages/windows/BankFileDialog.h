#pragma once

#include "BankTransfer.h"
#include "MonthlySheet.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
struct WindowContext;

// "生成代发工资文件": the bank transfer file of a monthly wage sheet. The
// clerk picks a layout ("格式设置..." edits the layouts), "生成" asks where
// to save the file and writes it; the dialog then says how many employees
// were written and their total, and lists the employees left out with the
// reason (shown before writing too, since they do not depend on the layout).
class BankFileDialog : public QDialog {
    Q_OBJECT
public:
    BankFileDialog(WindowContext& context, const MonthlySheet::Sheet& sheet, QWidget* parent = nullptr);

    QComboBox* layoutBox() const { return m_layoutBox; }
    QPushButton* formatButton() const { return m_formatButton; }
    QPushButton* generateButton() const { return m_generateButton; }
    QLabel* summary() const { return m_summary; }
    QTableWidget* leftOutList() const { return m_leftOut; }

    // "生成": asks for the file, writes it and reports.
    void generate();
    // "格式设置...": the layout editor; the layout box follows its changes.
    void editLayouts();

private:
    void readLayouts(qint64 pickId);
    void showLeftOut(const QList<BankTransfer::LeftOut>& leftOut);
    std::optional<BankTransfer::Layout> chosenLayout() const;

    WindowContext& m_context;
    MonthlySheet::Sheet m_sheet;
    QList<BankTransfer::Layout> m_layouts;
    QComboBox* m_layoutBox;
    QPushButton* m_formatButton;
    QPushButton* m_generateButton;
    QLabel* m_summary;
    QTableWidget* m_leftOut;
};

// Shows "生成代发工资文件" for the sheet over `parent` and returns when it
// is closed.
void showBankFileDialog(WindowContext& context, const MonthlySheet::Sheet& sheet, QWidget* parent);
