#pragma once

#include "ValidRecordsWindow.h"

// 计时工作量修改: the operator's valid time-work records, edited in place.
// Opened from the main window it lists all of them and shows the filter at
// once; opened from the entry window it lists those entered today.
class TFormJsgzlxg : public ValidRecordsWindow {
    Q_OBJECT
public:
    enum class Mode { All, Today };
    TFormJsgzlxg(WindowContext& context, Mode mode, QWidget* parent = nullptr);
};
