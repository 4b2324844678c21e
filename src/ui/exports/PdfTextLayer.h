#pragma once

#include <QByteArray>
#include <QString>

// Qt's PDF writer names each glyph of an embedded font in the font's ToUnicode
// map by the lowest code point the font draws with that glyph. Chinese faces
// share glyphs between a radical (U+2E80..U+2FDF) and its ideograph, so a page
// showing 工 or 车 gives ⼯ or ⻋ to a viewer's search, copy and text
// extraction. This rewrites such entries of the ToUnicode maps to the
// ideograph. The replacement has the same length, so the file's cross
// references stay valid; everything else is left byte for byte.
QByteArray WithIdeographsForRadicals(const QByteArray& pdf);

// The ideograph a radical stands for, or 0 when there is none: Kangxi radicals
// by their compatibility decomposition, the supplementary radicals by the
// glyph they share with an ideograph in the installed Chinese faces.
char32_t IdeographForRadical(char32_t radical);

// Applies WithIdeographsForRadicals to a PDF file in place (a PDF printed to a
// file through the print dialog). False when the file cannot be read or
// written; the file is then as it was.
bool CorrectPdfFileText(const QString& path);
