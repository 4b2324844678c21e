#pragma once

#include "TableWindow.h"
#include "WindowContext.h"

class ReferenceListModel;

// 银行设置: the banks employees are paid through.
class TFormBank : public TableWindow {
    Q_OBJECT
public:
    TFormBank(WindowContext& context, QWidget* parent = nullptr);
};

// 籍贯代码表设置: native places.
class TFormJg : public TableWindow {
    Q_OBJECT
public:
    TFormJg(WindowContext& context, QWidget* parent = nullptr);
};

// 岗位工种设置: job types with the common process each mainly performs.
class TFormGwgz : public TableWindow {
    Q_OBJECT
public:
    TFormGwgz(WindowContext& context, QWidget* parent = nullptr);

private:
    ReferenceListModel* m_processes;
};

// 民族代码表: the fixed list of nationalities, read-only.
class TFormMzdm : public TableWindow {
    Q_OBJECT
public:
    TFormMzdm(WindowContext& context, QWidget* parent = nullptr);
};
