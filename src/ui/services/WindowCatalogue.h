#pragma once

#include "WindowContext.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <concepts>
#include <functional>
#include <type_traits>

class QWidget;

// How a catalogued window is made: from the context, the parent (null for a
// docked window) and the arguments its opener hands it. A window that takes
// no arguments may be made by a function of the first two.
class WindowFactory {
public:
    using Make =
        std::function<QWidget*(WindowContext& context, QWidget* parent, const WindowArguments& arguments)>;

    WindowFactory() = default;
    template <typename F>
    requires std::is_invocable_r_v<QWidget*, F&, WindowContext&, QWidget*, const WindowArguments&>
    WindowFactory(F make) : m_make(std::move(make)) {}
    template <typename F>
    requires(std::is_invocable_r_v<QWidget*, F&, WindowContext&, QWidget*> &&
             !std::is_invocable_v<F&, WindowContext&, QWidget*, const WindowArguments&>) WindowFactory(F make)
        : m_make([make = std::move(make)](WindowContext& context, QWidget* parent,
                                          const WindowArguments&) mutable -> QWidget* {
              return make(context, parent);
          }) {}

    QWidget* operator()(WindowContext& context, QWidget* parent,
                        const WindowArguments& arguments = {}) const {
        return m_make(context, parent, arguments);
    }
    explicit operator bool() const { return static_cast<bool>(m_make); }

private:
    Make m_make;
};

// Gives a window opened on its own its natural size (or the size it chose),
// within the screen, centred on `owner`'s window (the active window when
// none is given), so that it neither covers the main menu from the screen's
// corner nor fills the screen.
void placeOverOwner(QWidget* window, QWidget* owner);

// Shows a window that is not a dialog modally, without blocking the caller:
// a top-level window of its own over `window`'s parent that takes all input
// until it closes, and frees itself then.
void showModalWindow(QWidget* window);

// The factory of a window class made from the context and its parent.
template <typename W> WindowFactory windowOf() {
    return [](WindowContext& context, QWidget* parent) -> QWidget* { return new W(context, parent); };
}

// One window the program can open: the class name it is known by (windows,
// the launcher and the tests open it by that name), the action that opens it
// from the main window (empty for windows that other windows open), how it is
// shown, how it is made, and its title as the launcher lists it. The factory
// makes a new window each time; the parent is null for docked windows and
// the opening window otherwise.
struct WindowEntry {
    using Factory = WindowFactory;

    QString windowName;
    QString actionName;
    Presentation presentation = Presentation::Docked;
    Factory factory;
    QString title = QString();
    // Further actions that open the same window (two menu items of one
    // caption, say).
    QStringList moreActions = {};

    QStringList actions() const {
        return actionName.isEmpty() ? moreActions : QStringList{actionName} + moreActions;
    }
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
