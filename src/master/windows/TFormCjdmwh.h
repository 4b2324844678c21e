#pragma once

#include "TableWindow.h"
#include "WindowContext.h"

// 加工车间设置: the workshops, edited in a grid.
class TFormCjdmwh : public TableWindow {
    Q_OBJECT
public:
    TFormCjdmwh(WindowContext& context, QWidget* parent = nullptr);
};
