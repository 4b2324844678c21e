#pragma once

#include "WindowContext.h"

#include <QString>

#include <optional>

class QWidget;

// The employee and workshop pick lists of the piece-work entry: lists of
// zgqk (employees who have not left) and chejian in which the clerk may also
// append a row ("新增") or delete the current one ("删除"). Every failure is
// reported. Deleting an employee deletes his records with him, so it asks
// as the employee maintenance does and offers to mark him as left instead.
// A row being edited is posted when the list closes; a refused one is
// reported and dropped. The code of the row taken, or nothing.
std::optional<QString> PickEmployee(WindowContext& context, QWidget* parent);
std::optional<QString> PickWorkshop(WindowContext& context, QWidget* parent);
