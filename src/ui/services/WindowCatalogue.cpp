#include "WindowCatalogue.h"

#include "Messages.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <QtDebug>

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
        [[fallthrough]];
    case Presentation::Separate:
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowFlag(Qt::Window, true);
        window->show();
        return window;
    case Presentation::Modal:
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
            dialog->exec();
            if (window && !window->testAttribute(Qt::WA_DeleteOnClose))
                window->deleteLater();
        } else {
            showModalWindow(window);
        }
        return window;
    }
    return window;
}
