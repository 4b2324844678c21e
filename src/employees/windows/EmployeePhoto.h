#pragma once

#include <QByteArray>

#include <optional>

// The photo an employee record stores: a JPEG picture. A JPEG file of a
// reasonable size is kept byte for byte; a picture in another readable form
// is stored as JPEG; one larger than kMaxBytes is scaled down until it fits.
namespace EmployeePhoto {

constexpr qsizetype kMaxBytes = 2 * 1024 * 1024;

// The bytes to store for a chosen picture file's content; none when the
// content is no readable picture.
std::optional<QByteArray> prepare(const QByteArray& content);

} // namespace EmployeePhoto
