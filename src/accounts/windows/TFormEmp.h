#pragma once

#include "RecordEditWindow.h"

// 操作员管理: the operators with their departments. Numbers are given by the
// database; operator 1, the administrator, cannot be deleted.
class TFormEmp : public RecordEditWindow {
    Q_OBJECT
public:
    TFormEmp(WindowContext& context, QWidget* parent = nullptr);

protected:
    bool mayDelete() override;
};
