#pragma once

#include "ModelRoles.h"
#include "UiServices.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class StatusPanels;

// The shell of an entry window: the window lays out its boxes in
// contentLayout(); the shell runs each box's look-up when the focus leaves it,
// runs the save checks in order, makes Enter move to the next box and keeps a
// status bar of text panels.
class EntryForm : public QWidget {
    Q_OBJECT
public:
    EntryForm(UiServices& services, const QString& title, QWidget* parent = nullptr);

    // Run when the focus leaves `box` (not for a drop-down of its own): it may
    // fill other boxes and labels, and returns an empty text to accept the
    // box or the message that refuses it; a refused box gets the focus back.
    using LookUp = std::function<QString(const QString& text)>;
    void setLookUp(QLineEdit* box, LookUp lookUp);
    // A check before saving: when `passes` says no, `message` is shown and
    // `focus` gets the focus. Checks run in the order they were added.
    void addSaveCheck(std::function<bool()> passes, const QString& message, QWidget* focus);
    // Runs the checks; false at the first that fails.
    bool checkBeforeSave();
    // Lets only numbers of `kind` be typed into `box`.
    static void makeNumberBox(QLineEdit* box, NumberKind kind);

    QBoxLayout* contentLayout() const { return m_content; }
    StatusPanels* statusBar() const { return m_statusBar; }
    // The first status panel always exists and takes the spare width.
    void setStatusText(const QString& text);
    QString statusText() const;
    QLabel* addStatusPanel(const QString& text);
    UiServices& services() const { return m_services; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Check {
        std::function<bool()> passes;
        QString message;
        QWidget* focus;
    };
    UiServices& m_services;
    QBoxLayout* m_content;
    StatusPanels* m_statusBar;
    QHash<QObject*, LookUp> m_lookUps;
    QList<Check> m_checks;
    bool m_refusing = false;
};
