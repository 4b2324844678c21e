#pragma once

#include "WindowContext.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// How the main window shows a window it opens.
enum class Presentation {
    Docked,   // a sub-window of the client area, not blocking
    Modal,    // a dialog run modally
    Separate, // a top-level window of its own, not blocking
};

// Shows a window that is not a dialog modally, without blocking the caller:
// a top-level window of its own over `window`'s parent that takes all input
// until it closes, and frees itself then.
void showModalWindow(QWidget* window);

// One window the program can open: the class name it is known by (the
// launcher and the tests open it by that name), the action that opens it from
// the main window (empty for windows that other windows open), how it is
// shown, and how it is made. The factory makes a new window each time; the
// parent is null for docked windows and the main window otherwise.
struct WindowEntry {
    using Factory = std::function<QWidget*(WindowContext& context, QWidget* parent)>;

    QString windowName;
    QString actionName;
    Presentation presentation = Presentation::Docked;
    Factory factory;
};

// Every window of the program. Each subsystem library adds its own through
// one registration function; the main window, the developer launcher and the
// tests read the same catalogue. An action without an entry has no window yet.
class WindowCatalogue {
public:
    // A later entry under the same window name replaces the earlier one.
    void add(WindowEntry entry);

    const QList<WindowEntry>& entries() const { return m_entries; }
    const WindowEntry* forAction(const QString& actionName) const;
    const WindowEntry* forWindow(const QString& windowName) const;

private:
    QList<WindowEntry> m_entries;
};
