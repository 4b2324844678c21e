#pragma once

#include "UiServices.h"

struct AppState;
class TDataModule1;

// What every window is built from: the data module, the program-wide state
// and the services through which it reaches the user and the desktop. The
// three outlive every window.
struct WindowContext {
    TDataModule1& dm;
    AppState& state;
    UiServices& services;
};
