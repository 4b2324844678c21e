#pragma once

#include "WindowContext.h"

#include <QDialog>

class FieldBinder;
class PicturePane;
class QLineEdit;
class QPushButton;
class TDataModule1;
class TableModel;

// 公司信息: the one-row company profile with its logo. The row is always in
// edit state while the window is open and is stored when it closes.
class TFormCompany : public QDialog {
    Q_OBJECT
public:
    TFormCompany(WindowContext& context, QWidget* parent = nullptr);
    TableModel* table() const { return m_table; }
    PicturePane* picture() const { return m_picture; }

signals:
    // "确定": the main window's title with the company name and version.
    void mainTitleChanged(const QString& title);

protected:
    void done(int result) override;

private:
    void beginEdit();
    void loadPicture();
    void cancelChanges();
    void confirm();

    UiServices& m_services;
    TableModel* m_table;
    FieldBinder* m_binder;
    PicturePane* m_picture;
};
