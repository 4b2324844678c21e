#pragma once

#include "Messages.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>

// Records every message with its caption and icon and answers questions and
// choices from a script, in order. A question or choice without a scripted
// answer fails the test; an answer nothing asked for fails the test when the
// fake goes (or at verify()).
class FakeMessages final : public Messages {
public:
    struct Shown {
        QString text;
        QString caption;
        MessageIcon icon;
    };

    FakeMessages() = default;
    FakeMessages(const FakeMessages&) = delete;
    FakeMessages& operator=(const FakeMessages&) = delete;
    ~FakeMessages() override;

    void scriptAnswer(bool yes) { m_answers.append({yes ? 1 : 0, yes ? "yes" : "no", {}}); }
    // The same, doing `meanwhile` before answering, as a user who closes
    // another program before he answers "try again".
    void scriptAnswer(bool yes, std::function<void()> meanwhile) {
        m_answers.append({yes ? 1 : 0, yes ? "yes" : "no", std::move(meanwhile)});
    }
    void scriptChoice(int index) { m_answers.append({index, "choice " + std::to_string(index), {}}); }
    // Fails the test for every scripted answer not yet taken, and drops them.
    void verify();

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

protected:
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askQuestion(const QString& text, const QString& caption, MessageIcon icon) override;
    int chooseOption(const QString& text, const QStringList& options, const QString& caption) override;

private:
    struct Answer {
        int value;
        std::string label;
        std::function<void()> meanwhile;
    };
    QList<Shown> m_shown;
    QList<Answer> m_answers;
};
