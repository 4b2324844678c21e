#pragma once

#include "RecordQueryWindow.h"

// 计时工作量查询: every time-work record, valid and paid, of every operator.
class TFormJsgzlcx : public RecordQueryWindow {
    Q_OBJECT
public:
    explicit TFormJsgzlcx(WindowContext& context, QWidget* parent = nullptr);
};
