#pragma once

#include "GridColumn.h"
#include "WindowContext.h"

#include <QWidget>

class DataGrid;
class FieldBinder;
class QFormLayout;
class QPushButton;
class StatusPanels;
class TableModel;

// The editing pattern the department and operator windows share: a read-only
// grid over one table, titled fields below it bound to the current row, and
// the six buttons 增加, 删除, 编辑, 确定, 取消 and 退出. Typing into a field
// starts an edit of the row; 确定 stores it, 取消 drops it, and leaving with
// an edit asks first, whether by 退出 or by the close box. The window stays on
// top, centres itself on the window that opened it and frees itself when
// closed. Enter in the grid moves to the next column (from the last back to
// the first); elsewhere it moves the focus to the next control.
class RecordEditWindow : public QWidget {
    Q_OBJECT
public:
    enum class Button { Add, Delete, Edit, Save, Cancel, Quit };

    QPushButton* button(Button which) const;
    TableModel* table() const { return m_table; }
    DataGrid* grid() const { return m_grid; }
    QString statusText() const;

protected:
    RecordEditWindow(WindowContext& context, const QString& title, const QString& table,
                     const QList<GridColumn>& columns, QWidget* parent);

    // Adds a titled field below the grid; the first one added is where 增加
    // and 编辑 put the focus unless setFirstField() says otherwise.
    void addField(const QString& title, QWidget* editor);
    void setFirstField(QWidget* editor) { m_firstField = editor; }
    // A line of text below the fields.
    void addNote(const QString& text, const QString& objectName);
    // Reads the table and shows its first row; errors are shown.
    void open();
    // Whether the current row may be deleted; a refusal is said by the subclass.
    virtual bool mayDelete() { return true; }

    FieldBinder* binder() const { return m_binder; }
    UiServices& services() const { return m_services; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow();
    void deleteRow();
    void editRow();
    void saveRow();
    void cancelRow();
    void loadFields();
    void focusFirstField();
    void moveToNextColumn();

    UiServices& m_services;
    TableModel* m_table;
    FieldBinder* m_binder;
    DataGrid* m_grid;
    QFormLayout* m_fields;
    QWidget* m_firstField = nullptr;
    QList<QPushButton*> m_buttons;
    StatusPanels* m_status;
    bool m_centred = false;
};
