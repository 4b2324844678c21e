#pragma once

#include "TableWindow.h"

class QueryModel;
class TDataModule1;
class TableModel;

// 银行设置: the banks employees are paid through.
class TFormBank : public TableWindow {
    Q_OBJECT
public:
    TFormBank(TDataModule1& dm, UiServices& services, QWidget* parent = nullptr);
    TableModel* table() const { return m_table; }

private:
    TableModel* m_table;
};

// 籍贯代码表设置: native places.
class TFormJg : public TableWindow {
    Q_OBJECT
public:
    TFormJg(TDataModule1& dm, UiServices& services, QWidget* parent = nullptr);
    TableModel* table() const { return m_table; }

private:
    TableModel* m_table;
};

// 岗位工种设置: job types with the common process each mainly performs.
class TFormGwgz : public TableWindow {
    Q_OBJECT
public:
    TFormGwgz(TDataModule1& dm, UiServices& services, QWidget* parent = nullptr);
    TableModel* table() const { return m_table; }

private:
    TableModel* m_table;
    QueryModel* m_processes;
};

// 民族代码表: the fixed list of nationalities, read-only.
class TFormMzdm : public TableWindow {
    Q_OBJECT
public:
    TFormMzdm(TDataModule1& dm, UiServices& services, QWidget* parent = nullptr);
    TableModel* table() const { return m_table; }

private:
    TableModel* m_table;
};
