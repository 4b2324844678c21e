#pragma once

#include "UiServices.h"

#include <QDialog>

struct AppState;
class DataGrid;
class QAction;
class QPlainTextEdit;
class TDataModule1;
class TableModel;

// 帐套管理: the registered account sets, with creating a set from the chosen
// one, registering another file, removing a registration and repairing a
// file. "确定" makes the chosen set the current one (start-up opens it next);
// "取消", and a finished repair, end the program; closing the window by other
// means keeps the current set. The window frees itself when closed.
class TFormOpenAccount : public QDialog {
    Q_OBJECT
public:
    // exec() result besides Accepted (a set was chosen) and Rejected (closed,
    // the current set stays): the program must end.
    static constexpr int EndProgram = 2;

    TFormOpenAccount(TDataModule1& dm, AppState& state, UiServices& services, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    TableModel* registry() const { return m_table; }
    QPlainTextEdit* memo() const { return m_memo; }
    QAction* action(const QString& objectName) const;

    void newAccountSet();
    void openOtherAccountSet();
    void deleteAccountSet();
    void repairAccountSet();
    void confirm();
    void endProgram();

signals:
    // "取消", or a finished repair: the program must end. exec() then
    // returns EndProgram.
    void programEndRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    void showMemo();
    // Moves to the row of the set stored in `path`; false when none.
    bool selectFile(const QString& path);
    // Moves to the row of the set registered as `name`; false when none.
    bool selectName(const QString& name);
    QString selectedPath() const;

    TDataModule1& m_dm;
    AppState& m_state;
    UiServices& m_services;
    TableModel* m_table;
    DataGrid* m_grid;
    QPlainTextEdit* m_memo;
};
