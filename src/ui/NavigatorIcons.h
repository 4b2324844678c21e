#pragma once

#include <QIcon>

// The navigator's images, drawn rather than shipped so they stay crisp at any
// scale: arrows for moving, plus, minus, pencil, tick, cross and so on.
namespace NavigatorIcons {
QIcon icon(int button);
}
