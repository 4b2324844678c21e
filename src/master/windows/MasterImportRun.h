#pragma once

#include "MasterImport.h"

#include <QList>
#include <QVariantList>

#include <functional>
#include <optional>

class Messages;
class Worksheet;

// What the two import windows share: reads worksheet 1 of the workbook and
// runs the import over it, giving the failed rows as the failure list's
// values (the four cells and the reason). None, after a message, when the
// workbook cannot be read or the import cannot be written.
std::optional<QList<QVariantList>>
importFailures(const QString& path, Messages& messages,
               const std::function<MasterImport::Result(const Worksheet&)>& import);
