#pragma once

#include <QString>

// The characters of a text as the database counts them (code points): a
// character outside the basic plane, such as an emoji, is one character
// although QString holds it as two UTF-16 units.
inline qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++count;
    return count;
}
