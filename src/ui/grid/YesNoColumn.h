#pragma once

#include "GridColumn.h"

class QObject;

// A drop-down of 是/否 for a yes-or-no column stored as 1/0.
GridColumn YesNoColumn(const QString& field, const QString& title, int widthChars, QObject* owner,
                       bool readOnly = false);
