/*
 * Keeps the catalogue of openable windows and opens them by name through WindowContext. open looks
 * an entry up, has its factory make the window, then docks it, shows it on its own or runs it
 * modally, and placeOverOwner sizes and centres every window that is not docked. Entries are found
 * by window name or by action, in list order.
 */
#include "WindowCatalogue.h"

#include "Messages.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QtDebug>

#include <algorithm>

void placeOverOwner(QWidget* window, QWidget* owner) {
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // The anchor is the owner's top-level window, else the active window; a window that is its own
    // anchor is centred on the screen instead.
    QWidget* anchor = owner != nullptr ? owner->window() : QApplication::activeWindow();
    if (anchor == window)
        anchor = nullptr;
    QScreen* screen = anchor != nullptr ? anchor->screen() : window->screen();
    // Without any screen a 1024 by 768 area is assumed.
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The size the window chose for itself, else its natural size, never
    // larger than the screen leaves.
    QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    if (!size.isValid() || size.isEmpty())
        size = window->size();
    // On 1920 by 1040 available the cap is 1880 by 960, so a 2000 by 500 hint becomes 1880 by 500;
    // the minimum size hint is applied last and wins over the cap.
    size = size.boundedTo(available.size() - QSize(40, 80)).expandedTo(window->minimumSizeHint());
    window->resize(size);
    const QRect over = anchor != nullptr ? anchor->frameGeometry() : available;
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(over.center());
    // Kept on the screen, its title bar reachable.
    frame.moveLeft(std::clamp(frame.left(), available.left(),
                              std::max(available.left(), available.right() - size.width())));
    // The max keeps the upper bound at least the lower one, as std::clamp needs, so a window
    // larger than the area is aligned with its left or top edge.
    frame.moveTop(std::clamp(frame.top(), available.top(),
                             std::max(available.top(), available.bottom() - size.height())));
    window->move(frame.topLeft());
}

void showModalWindow(QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window flag is set before show, since changing it on a shown widget hides it.
    window->setWindowFlag(Qt::Window, true);
    window->setWindowModality(Qt::ApplicationModal);
    placeOverOwner(window, window->parentWidget());
    window->show();
}

void WindowCatalogue::add(WindowEntry entry) {
    auto same = std::find_if(m_entries.begin(), m_entries.end(),
                             [&](const WindowEntry& e) { return e.windowName == entry.windowName; });
    // Replacing in place keeps the entry's position in the list.
    if (same != m_entries.end())
        *same = std::move(entry);
    else
        m_entries.append(std::move(entry));
}

const WindowEntry* WindowCatalogue::forAction(const QString& actionName) const {
    if (actionName.isEmpty())
        return nullptr;
    for (const WindowEntry& e : m_entries)
        if (e.actions().contains(actionName))
            return &e;
    return nullptr;
}

const WindowEntry* WindowCatalogue::forWindow(const QString& windowName) const {
    for (const WindowEntry& e : m_entries)
        if (e.windowName == windowName)
            return &e;
    return nullptr;
}

QWidget* WindowContext::open(const QString& windowName, QWidget* from, const WindowArguments& arguments) {
    const WindowEntry* entry = catalogue != nullptr ? catalogue->forWindow(windowName) : nullptr;
    return open(windowName, entry != nullptr ? entry->presentation : Presentation::Docked, from, arguments);
}

QWidget* WindowContext::open(const QString& windowName, Presentation presentation, QWidget* from,
                             const WindowArguments& arguments) {
    const WindowEntry* entry = catalogue != nullptr ? catalogue->forWindow(windowName) : nullptr;
    if (entry == nullptr) {
        qWarning("No window is catalogued as %s", qUtf8Printable(windowName));
        services.messages.show(QStringLiteral("无法打开所需的窗口，请与软件供应商联系。"));
        return nullptr;
    }
    const bool docked = presentation == Presentation::Docked && dock;
    // A QPointer notices the window being deleted, for instance while a dialog runs; a docked
    // window is made without a parent.
    QPointer<QWidget> window = entry->factory(*this, docked ? nullptr : from, arguments);
    if (window.isNull())
        return nullptr;
    switch (presentation) {
    case Presentation::Docked:
        if (docked) {
            window->setAttribute(Qt::WA_DeleteOnClose);
            dock(window);
            return window;
        }
        // Without a dock a docked window is shown like a separate one.
        [[fallthrough]];
    case Presentation::Separate:
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowFlag(Qt::Window, true);
        placeOverOwner(window, from);
        window->show();
        return window;
    case Presentation::Modal:
        placeOverOwner(window, from);
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
            dialog->exec();
            // The window may be gone after exec, so the returned pointer can be null.
            if (window && !window->testAttribute(Qt::WA_DeleteOnClose))
                window->deleteLater();
        } else {
            showModalWindow(window);
        }
        return window;
    }
    return window;
}
