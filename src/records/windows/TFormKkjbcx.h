#pragma once

#include "RecordQueryWindow.h"

// 扣款加班查询: every deduction and overtime record, valid and paid, of every
// operator.
class TFormKkjbcx : public RecordQueryWindow {
    Q_OBJECT
public:
    explicit TFormKkjbcx(WindowContext& context, QWidget* parent = nullptr);
};
