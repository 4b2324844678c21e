#pragma once

#include "Messages.h"

class QWidget;

// The window a message box or a dialog without an explicit parent belongs to:
// the active window; when none is active (right after a file dialog closed,
// or while the program is in the background) the open modal dialog, else the
// program's top-most visible window, stay-on-top windows first. Without a
// parent a box would open behind a stay-on-top window and the program would
// look frozen.
QWidget* DialogParent();

// Message boxes, each in front of the window it belongs to (DialogParent).
class WidgetMessages final : public Messages {
protected:
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askQuestion(const QString& text, const QString& caption, MessageIcon icon) override;
    int chooseOption(const QString& text, const QStringList& options, const QString& caption) override;
};
