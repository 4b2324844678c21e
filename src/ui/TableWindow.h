#pragma once

#include "UiServices.h"

#include <QWidget>

class DataGrid;
class QLabel;
class QStatusBar;
class QToolButton;
class QVBoxLayout;
class RecordNavigator;
class TableModel;

// A list window: a record navigator above a data grid over an editable table
// and a status bar. Closing it posts the row being edited; when that fails the
// error is shown, and then by the window's close policy it either stays open
// with the edit or drops the edit and closes. The window frees itself when
// closed.
class TableWindow : public QWidget {
    Q_OBJECT
public:
    enum class ClosePolicy {
        PostOrStay, // the window stays open with the refused edit
        PostOrDrop, // the refused edit is cancelled and the window closes
    };

    TableWindow(UiServices& services, const QString& title, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    RecordNavigator* navigator() const { return m_navigator; }
    QStatusBar* statusBar() const { return m_statusBar; }
    UiServices& services() const { return m_services; }
    void setClosePolicy(ClosePolicy policy) { m_closePolicy = policy; }
    void setStatusText(const QString& text);
    QString statusText() const;

    // Shows `model` in the grid and opens it; errors are shown.
    bool showTable(TableModel* model);
    // A navigator button that writes the grid to "<title>.xlsx" and opens it.
    QToolButton* addExportButton(const QString& caption, const QString& hint);
    // Writes the grid as a spreadsheet under the window title.
    void exportToExcel();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Posts the pending rows of the window's tables; false keeps it open.
    virtual bool postPendingRows();
    QVBoxLayout* contentLayout() const { return m_layout; }
    void buildStandardLayout();

private:
    ClosePolicy m_closePolicy = ClosePolicy::PostOrStay;
    UiServices& m_services;
    DataGrid* m_grid;
    RecordNavigator* m_navigator = nullptr;
    QStatusBar* m_statusBar;
    QLabel* m_statusLabel;
    QVBoxLayout* m_layout;
};
