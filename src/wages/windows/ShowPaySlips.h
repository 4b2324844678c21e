#pragma once

#include "MonthlySheet.h"

struct WindowContext;
class QWidget;

// Opens the pay slip dialog (打印工资条) over `parent` for a shown monthly
// wage sheet and returns when it is closed. Refuses a sheet without
// employees with a message.
void showPaySlips(WindowContext& context, const MonthlySheet::Sheet& sheet, QWidget* parent);
