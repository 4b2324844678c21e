/*
 * Keeps the catalogue's entries in insertion order and finds them by linear search on window or
 * action name. add replaces a same-named entry in place. showModalWindow makes a widget a
 * self-deleting, application-modal top-level window and returns without waiting.
 */
#include "WindowCatalogue.h"

#include <QWidget>

#include <algorithm>

void showModalWindow(QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlag(Qt::Window, true);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}

void WindowCatalogue::add(WindowEntry entry) {
    auto same = std::find_if(m_entries.begin(), m_entries.end(),
                             [&](const WindowEntry& e) { return e.windowName == entry.windowName; });
    if (same != m_entries.end())
        *same = std::move(entry);
    else
        m_entries.append(std::move(entry));
}

const WindowEntry* WindowCatalogue::forAction(const QString& actionName) const {
    // An empty name matches nothing, although windows that other windows open have empty action
    // names.
    if (actionName.isEmpty())
        return nullptr;
    for (const WindowEntry& e : m_entries)
        if (e.actionName == actionName)
            return &e;
    return nullptr;
}

const WindowEntry* WindowCatalogue::forWindow(const QString& windowName) const {
    for (const WindowEntry& e : m_entries)
        if (e.windowName == windowName)
            return &e;
    return nullptr;
}
