#pragma once

#include "RecordEditWindow.h"

class QLineEdit;

// 部门设置: the departments operators are grouped by, with their numbers.
class TFormDepartment : public RecordEditWindow {
    Q_OBJECT
public:
    TFormDepartment(WindowContext& context, QWidget* parent = nullptr);
};
