#pragma once

#include <QByteArray>
#include <QString>

// Files the program writes for the user (exports, pay slips, bank files)
// appear whole or not at all: the bytes go to a temporary file beside the
// target, which is renamed over the target only when everything is written.
// A failure leaves the target as it was and no temporary file; the result
// is false with the system's reason in *error (when given).
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
