#pragma once

#include "Money.h"

#include <QtGlobal>

// Rounds a money value to `mode` decimals (0 yuan, 1 jiao, 2 fen): the value
// is written with 18 significant digits, then rounded half away from zero.
double RoundByMode(quint16 mode, long double value);
Money RoundByMode(quint16 mode, Money value);
