#pragma once

#include "ValidRecordsWindow.h"

// 扣款加班修改: the operator's valid deduction and overtime records, edited
// in place; "删除" asks first, as the time-work correction does.
class TFormKkjbxg : public ValidRecordsWindow {
    Q_OBJECT
public:
    explicit TFormKkjbxg(WindowContext& context, QWidget* parent = nullptr);
};
