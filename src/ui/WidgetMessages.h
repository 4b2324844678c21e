#pragma once

#include "Messages.h"

class QWidget;

// Message boxes. The parent is the window that is active when a box opens.
class WidgetMessages final : public Messages {
protected:
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askQuestion(const QString& text, const QString& caption, MessageIcon icon) override;
    int chooseOption(const QString& text, const QStringList& options, const QString& caption) override;
};
