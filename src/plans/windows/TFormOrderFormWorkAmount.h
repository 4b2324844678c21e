#pragma once

#include "WindowContext.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SimpleSheet;

// 计件工作量一览表: the unpaid piece work of one plan line as a sheet,
// employee by process, with its print preview and .xlsx export. Opened from
// the plan query for the line there (beUsed, jhbm, pmdm), it queries at once.
class TFormOrderFormWorkAmount : public QDialog {
    Q_OBJECT
public:
    TFormOrderFormWorkAmount(WindowContext& context, QWidget* parent = nullptr);

    // Opened for a given line: the look-up shows it and the query runs when
    // the window shows.
    void useLine(const QString& planId, const QString& product);

    SimpleSheet* sheet() const { return m_sheet; }
    QComboBox* lineChoice() const { return m_choice; }
    QString statusText() const;
    // Picks the line of the look-up's row.
    void chooseLine(int row);
    void query();
    void print();
    void exportToExcel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    WindowContext& m_context;
    bool beUsed = false;
    QString jhbm;
    QString pmdm;
    QString m_productName;
    QComboBox* m_choice;
    QLineEdit* m_name;
    QLineEdit* m_amount;
    QPushButton* m_query;
    QPushButton* m_print;
    QPushButton* m_export;
    SimpleSheet* m_sheet;
    QLabel* m_status;
};
