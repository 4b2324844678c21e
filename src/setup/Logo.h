#pragma once

#include <QByteArray>

namespace Setup {

// The demo company's logo as a JPEG: a morning star over a sweep of thread
// on a fabric-striped ground. Drawn from shapes only, so no fonts and no GUI
// application are needed.
QByteArray demoLogoJpeg();

} // namespace Setup
