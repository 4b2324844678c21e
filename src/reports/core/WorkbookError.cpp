#include "WorkbookError.h"

WorkbookError::WorkbookError(Kind kind, const QString& reason)
    : std::runtime_error(reason.toStdString()), m_kind(kind), m_reason(reason) {}
