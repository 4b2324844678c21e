#pragma once

#include "Messages.h"

#include <QList>
#include <QString>

// Records every message with its caption and icon and answers questions from a
// script. A question or choice without a scripted answer fails the test.
class FakeMessages final : public Messages {
public:
    struct Shown {
        QString text;
        QString caption;
        MessageIcon icon;
    };

    void scriptAnswer(bool yes) { m_answers.append(yes ? 1 : 0); }
    void scriptChoice(int index) { m_answers.append(index); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

protected:
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askQuestion(const QString& text, const QString& caption, MessageIcon icon) override;
    int chooseOption(const QString& text, const QStringList& options, const QString& caption) override;

private:
    QList<Shown> m_shown;
    QList<int> m_answers;
};
