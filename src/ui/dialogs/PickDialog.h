#pragma once

#include "GridColumn.h"

#include <QDialog>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

class DataGrid;
class Messages;
class QAbstractItemModel;
class QHBoxLayout;
class QPushButton;
class TableModel;
struct WindowContext;

// A list to pick one row from, the dialog behind a code box's "…" button:
// a read-only grid over `model` showing `columns`; a double click or "确定"
// takes the current row.
class PickDialog : public QDialog {
    Q_OBJECT
public:
    PickDialog(Messages& messages, QAbstractItemModel* model, const QList<GridColumn>& columns,
               const QString& title, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    // A button of the window's own beside "确定" and "取消".
    QPushButton* addButton(const QString& caption, const QString& objectName);
    // Runs before the dialog closes, however it is closed (a row being
    // edited in the list is posted there).
    void setBeforeClose(std::function<void()> hook) { m_beforeClose = std::move(hook); }
    void done(int result) override;
    // The value of `field` in the row taken; null before one was taken.
    QVariant chosen(const QString& field) const;

private:
    void take();

    DataGrid* m_grid;
    QHBoxLayout* m_buttons;
    std::function<void()> m_beforeClose;
    int m_row = -1;
};

// Shows a pick list over `model` with `columns`; the fields of `columns` of
// the row taken, or nothing.
std::optional<QVariantMap> PickRowOf(Messages& messages, QAbstractItemModel* model,
                                     const QList<GridColumn>& columns, const QString& title, QWidget* parent);

// A pick list over the rows of `table` on the account database (those of
// `where` when given) in which the clerk may also append a row ("新增") or
// delete the current one ("删除", through `deleteRow`). A row being edited is
// posted when the list closes; a refused one is reported and dropped. Every
// failure is reported; `changed` runs after each row stored or deleted. The
// rows are listed by `codeField`; its value in the row taken, or nothing.
std::optional<QString> PickEditableRow(WindowContext& context, QWidget* parent, const QString& title,
                                       const QString& table, const QString& where,
                                       const QList<GridColumn>& columns, const QString& codeField,
                                       const std::function<void(TableModel&)>& deleteRow,
                                       const std::function<void()>& changed = {});
