/*
 * Plain messages, questions and choices are all logged in m_shown; questions and choices then take
 * the next entry of one shared queue, so scripted yes/no answers and choices must be queued in the
 * order the code asks them.
 */
#include "FakeMessages.h"

#include <gtest/gtest.h>

FakeMessages::~FakeMessages() {
    verify();
}

void FakeMessages::verify() {
    for (const Answer& a : m_answers)
        ADD_FAILURE() << "scripted answer never asked for: " << a.label;
    m_answers.clear();
}

void FakeMessages::showMessage(const QString& text, const QString& caption, MessageIcon icon) {
    m_shown.append({text, caption, icon});
}

bool FakeMessages::askQuestion(const QString& text, const QString& caption, MessageIcon icon) {
    m_shown.append({text, caption, icon});
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const Answer answer = m_answers.takeFirst();
    // Runs before the answer is returned, so its effects are in place when the caller acts on the
    // answer.
    if (answer.meanwhile)
        answer.meanwhile();
    return answer.value != 0;
}

int FakeMessages::chooseOption(const QString& text, const QStringList&, const QString& caption) {
    m_shown.append({text, caption, MessageIcon::Question});
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected choice: " << text.toStdString();
        return -1;
    }
    return m_answers.takeFirst().value;
}

QStringList FakeMessages::texts() const {
    QStringList out;
    for (const auto& s : m_shown)
        out << s.text;
    return out;
}
