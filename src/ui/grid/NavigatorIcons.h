#pragma once

#include <QIcon>

// The navigator's images: arrows for moving, plus, minus, pencil, tick, cross
// and so on, SVG pictures compiled into the program
// (resources/images/navigator), so they stay crisp at any scale.
namespace NavigatorIcons {
QIcon icon(int button);
}
