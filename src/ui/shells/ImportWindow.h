#pragma once

#include "MemTable.h"
#include "UiServices.h"

#include <QDialog>
#include <QVariantList>

#include <optional>

class DataGrid;
class QLineEdit;
class QPushButton;
class RecordNavigator;

// "生成导入模板": asks where to save a copy of the template workbook
// `templatePath`, proposing `proposedName`, copies it there (an existing file
// is not replaced) and opens the copy.
void CopyImportTemplate(UiServices& services, QWidget* parent, const QString& templatePath,
                        const QString& proposedName);

// The shell of a spreadsheet import window: "生成导入模板" copies the
// template workbook of the program folder to a file the user names and opens
// it; "选择要导入的文件&C" picks the workbook; "导入&Imp" imports it and lists
// the rows that failed, with their reasons, in a read-only grid over an
// in-memory table. What is imported, and how, is the subclass's matter.
class ImportWindow : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString title;
        QString templatePath; // the template workbook in the program folder
        QString proposedName; // the file name the save dialog proposes
        QList<MemTable::Field> failureFields;
        QList<int> columnWidths; // in characters, one per failure field
    };

    ImportWindow(UiServices& services, const Setup& setup, QWidget* parent = nullptr);

    MemTable* failures() const { return m_failures; }
    QLineEdit* fileEdit() const { return m_file; }
    DataGrid* grid() const { return m_grid; }

    void makeTemplate();
    void chooseFile();
    void runImport();

protected:
    // Imports the workbook; the failed rows, each with the failure fields'
    // values, or none when nothing was imported (the reason has been shown).
    virtual std::optional<QList<QVariantList>> importWorkbook(const QString& path) = 0;
    UiServices& services() const { return m_services; }

private:
    UiServices& m_services;
    Setup m_setup;
    MemTable* m_failures;
    QLineEdit* m_file;
    QPushButton* m_template;
    DataGrid* m_grid;
    RecordNavigator* m_navigator;
};
