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

// The first `count` characters of a text, as the database counts them: a
// character outside the basic plane is never cut in half.
inline QString leftCharacters(const QString& text, qsizetype count) {
    qsizetype units = 0;
    for (qsizetype seen = 0; units < text.size() && seen < count; ++seen)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}
