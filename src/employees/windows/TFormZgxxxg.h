#pragma once

#include "ReferenceLists.h"
#include "WindowContext.h"

#include <QList>
#include <QPair>

#include <QDialog>

class DataGrid;
class FieldBinder;
class PicturePane;
class OptionalDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class RecordNavigator;
class TableModel;

// 职工信息增加/修改: edits the current row of the maintenance window's model
// over v_zgqk (a new row for 增加, the chosen one for 修改), with the
// employee's photo, which travels in the row's "照片" column. The identity
// number is checked as it is typed: a doubtful one is shown as a warning and
// may still be saved; a sound one fills an empty birth date and sex.
class TFormZgxxxg : public QDialog {
    Q_OBJECT
public:
    TFormZgxxxg(WindowContext& context, TableModel* employees, QWidget* parent = nullptr);

    PicturePane* picture() const { return m_picture; }
    // The identity number's warning as shown; empty when there is none.
    QString identityWarning() const;

    void getPhotoFromFile();
    void exportPhoto();
    void viewPhoto();

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void checkIdentity();
    bool post();
    QList<QPair<QVariant, QString>> choices(ReferenceList list) const;

    WindowContext& m_context;
    TableModel* m_employees;
    FieldBinder* m_binder;
    DataGrid* m_follow;
    RecordNavigator* m_navigator;
    // The date boxes with their captions, checked before a save.
    QList<QPair<QString, OptionalDateEdit*>> m_dates;
    QLineEdit* m_number;
    QLineEdit* m_identity;
    QLineEdit* m_workAge;
    QLabel* m_identityWarning;
    QPlainTextEdit* m_memo;
    PicturePane* m_picture;
    bool m_loading = false;
};
