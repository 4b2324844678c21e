#pragma once

#include "TextMeasure.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

// Stops typing at `most` characters as the database counts them, as
// QLineEdit::setMaxLength does, but an emoji is one character where
// setMaxLength would count two. Longer text put in at once is cut there.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(int most, QObject* parent) : QValidator(parent), m_most(most) {}
    State validate(QString& input, int& position) const override {
        if (characterCount(input) > m_most) {
            input = leftCharacters(input, m_most);
            position = std::min(position, int(input.size()));
        }
        return Acceptable;
    }
    int most() const { return m_most; }

private:
    int m_most;
};

// Lets at most `most` characters be typed into `box`.
inline void limitCharacters(QLineEdit* box, int most) {
    box->setValidator(new CharacterLimit(most, box));
}

// The most characters `box` takes: its limit, else its maximum length.
inline int characterLimitOf(const QLineEdit* box) {
    const auto* limit = dynamic_cast<const CharacterLimit*>(box->validator());
    return limit != nullptr ? limit->most() : box->maxLength();
}
