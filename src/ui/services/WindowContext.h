#pragma once

#include "UiServices.h"

#include <QVariantMap>
#include <functional>

struct AppState;
class QWidget;
class TDataModule1;
class WindowCatalogue;

// How a window is shown when it is opened.
enum class Presentation {
    Docked,   // a sub-window of the main window's client area, not blocking
    Modal,    // a dialog run modally
    Separate, // a top-level window of its own, not blocking
};

// What a window hands to a window it opens (a record number, a plan line).
using WindowArguments = QVariantMap;

// What every window is built from: the data module, the program-wide state
// and the services through which it reaches the user and the desktop. The
// three outlive every window.
//
// The catalogue and the dock let a window open another one by its class name
// without knowing its type: the main window sets both; without a dock a
// docked window is shown as a window of its own over the window opening it.
struct WindowContext {
    TDataModule1& dm;
    AppState& state;
    UiServices& services;
    const WindowCatalogue* catalogue = nullptr;
    std::function<void(QWidget* window)> dock = nullptr;

    // Opens the catalogued window `windowName` with its own presentation, or
    // with `presentation`, over `from` and handing it `arguments`:
    // - Docked: in the dock, otherwise a window of its own over `from`;
    // - Modal: a dialog runs modally and has returned when this returns (it is
    //   deleted once control is back in the event loop); any other window
    //   takes all input until it closes, without blocking;
    // - Separate: a window of its own over `from`.
    // Windows other than run dialogs free themselves when closed. The window,
    // or null when there is no such window (the user is told) or it was not
    // made.
    QWidget* open(const QString& windowName, QWidget* from, const WindowArguments& arguments = {});
    QWidget* open(const QString& windowName, Presentation presentation, QWidget* from,
                  const WindowArguments& arguments = {});
};
