#pragma once

#include <QByteArray>

namespace Setup {

// The demo company's logo as a JPEG: a morning star over a sweep of thread
// on a fabric-striped ground, rendered from resources/images/demo-logo.svg.
// Needs no fonts and no GUI application. Empty if the picture cannot be made.
QByteArray demoLogoJpeg();

} // namespace Setup
