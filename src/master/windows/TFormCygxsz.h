#pragma once

#include "TableWindow.h"
#include "WindowContext.h"

// 常用工序设置: the common processes with their reference piece prices.
class TFormCygxsz : public TableWindow {
    Q_OBJECT
public:
    TFormCygxsz(WindowContext& context, QWidget* parent = nullptr);
};
