/*
 * Rewrites the destinations in a PDF's ToUnicode maps so that a radical becomes the ideograph a
 * Chinese face draws with the same glyph. WithIdeographsForRadicals walks each bfchar and bfrange
 * section line by line, reads four-hex-digit tokens and overwrites radical destinations in place
 * with the answer of IdeographForRadical. That function asks a table built from the installed
 * Chinese faces first, then the compatibility decomposition of Kangxi radicals. CorrectPdfFileText
 * applies the rewrite to a file and writes it back only when a byte changed.
 */
#include "PdfTextLayer.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QSaveFile>
#include <QString>

namespace {

constexpr char32_t kFirstRadical = 0x2E80;
constexpr char32_t kLastRadical = 0x2FDF;
constexpr char32_t kFirstKangxi = 0x2F00;
constexpr char32_t kLastKangxi = 0x2FD5;

bool isRadical(char32_t c) {
    return c >= kFirstRadical && c <= kLastRadical;
}

// Where a Chinese face draws a radical with the glyph of an ideograph, that
// ideograph is what the printed glyph stands for (⼾ is 户 in a simplified
// face, though its compatibility decomposition is the traditional 戶).
QHash<char32_t, char32_t> sharedGlyphIdeographs() {
    QHash<char32_t, char32_t> map;
    // QFont and QRawFont need a GUI application; without one there are no faces to ask, and the
    // map stays empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return map;
    QString ideographs;
    // Every code point of 4E00..9FFF is a single UTF-16 unit, so entry i of the glyph list below
    // belongs to code point 0x4E00 + i; the radical string is built the same way.
    for (char32_t c = 0x4E00; c <= 0x9FFF; ++c)
        ideographs.append(QChar(char16_t(c)));
    QString radicals;
    for (char32_t c = kFirstRadical; c <= kLastRadical; ++c)
        radicals.append(QChar(char16_t(c)));
    // Regular and bold of a sans and a serif Chinese family are tried in turn, and a face that is
    // not installed is skipped. A radical keeps the ideograph from the first face that gives one.
    for (const char* family : {"Noto Sans CJK SC", "Noto Serif CJK SC"}) {
        for (const bool bold : {false, true}) {
            QFont font(QString::fromLatin1(family));
            font.setBold(bold);
            const QRawFont raw = QRawFont::fromFont(font);
            if (!raw.isValid())
                continue;
            const QList<quint32> ideographGlyphs = raw.glyphIndexesForString(ideographs);
            QHash<quint32, char32_t> byGlyph;
            // Glyph 0 means the face lacks the character. Scanning upward and keeping the first
            // entry pairs each glyph with its lowest ideograph.
            for (qsizetype i = 0; i < ideographGlyphs.size(); ++i)
                if (ideographGlyphs[i] != 0 && !byGlyph.contains(ideographGlyphs[i]))
                    byGlyph.insert(ideographGlyphs[i], char32_t(0x4E00 + i));
            const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
            for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
                const char32_t radical = kFirstRadical + char32_t(i);
                if (radicalGlyphs[i] != 0 && byGlyph.contains(radicalGlyphs[i]) && !map.contains(radical))
                    map.insert(radical, byGlyph.value(radicalGlyphs[i]));
            }
        }
    }
    return map;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of a "<XXXX>" token of four hex digits at `at`, or -1.
int fourDigitToken(const QByteArray& data, qsizetype at) {
    // A token needs six bytes: '<', four digits and '>'. Any other token, such as a two-digit code
    // or an eight-digit pair, gives -1 and is left alone.
    if (at + 6 > data.size() || data[at] != '<' || data[at + 5] != '>')
        return -1;
    int value = 0;
    for (int k = 1; k <= 4; ++k) {
        const int digit = hexValue(data[at + k]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

void writeFourDigits(QByteArray& data, qsizetype at, char32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    // Overwrites the four digits of an existing token from right to left, so the data keeps its
    // length. For example, 0x5DE5 puts 5, E, D, 5 into offsets 4 down to 1.
    for (int k = 4; k >= 1; --k) {
        data[at + k] = digits[value & 0xF];
        value >>= 4;
    }
}

// Rewrites the destinations of one line of a bfchar or bfrange section: the
// first one (bfchar) or two (bfrange) tokens are glyph codes and stay.
void fixLine(QByteArray& data, qsizetype begin, qsizetype end, int sourceTokens) {
    QList<qsizetype> tokens;
    for (qsizetype i = begin; i < end; ++i)
        if (data[i] == '<')
            tokens << i;
    if (tokens.size() <= sourceTokens)
        return;
    // "<lo> <hi> <dst>" maps a run of glyphs to a run of code points from dst:
    // changing dst would move the whole run, so such a run stays as it is.
    const bool bracketed = data.indexOf('[', begin) >= 0 && data.indexOf('[', begin) < end;
    if (sourceTokens == 2 && !bracketed) {
        const int lo = fourDigitToken(data, tokens[0]);
        const int hi = fourDigitToken(data, tokens[1]);
        if (lo < 0 || hi != lo)
            return;
    }
    // Only four-digit destinations that are radicals change. Longer, multi-code-point destinations
    // fail fourDigitToken and stay as they are.
    for (qsizetype t = sourceTokens; t < tokens.size(); ++t) {
        const int value = fourDigitToken(data, tokens[t]);
        if (value < 0 || !isRadical(char32_t(value)))
            continue;
        if (const char32_t ideograph = IdeographForRadical(char32_t(value)))
            writeFourDigits(data, tokens[t], ideograph);
    }
}

void fixSections(QByteArray& data, const QByteArray& open, const QByteArray& close, int sourceTokens) {
    qsizetype from = 0;
    // A section runs from its open keyword to the next close keyword. A section without a close
    // ends the scan, and the search resumes at the close so that the next section is found.
    while ((from = data.indexOf(open, from)) >= 0) {
        const qsizetype end = data.indexOf(close, from);
        if (end < 0)
            return;
        // Entries begin after the first newline that follows the keyword, and the last line is cut
        // at the close keyword.
        qsizetype line = data.indexOf('\n', from);
        while (line >= 0 && line < end) {
            const qsizetype next = data.indexOf('\n', line + 1);
            const qsizetype lineEnd = next < 0 || next > end ? end : next;
            fixLine(data, line + 1, lineEnd, sourceTokens);
            line = next;
        }
        from = end;
    }
}

} // namespace

char32_t IdeographForRadical(char32_t radical) {
    if (!isRadical(radical))
        return 0;
    // The table is built once, on the first call. If that first call comes before a GUI
    // application exists, the empty table is kept and only the Kangxi decomposition applies.
    static const QHash<char32_t, char32_t> shared = sharedGlyphIdeographs();
    if (const char32_t ideograph = shared.value(radical, 0))
        return ideograph;
    // A Kangxi radical counts only when NFKC gives exactly one code point that is not itself a
    // radical.
    if (radical >= kFirstKangxi && radical <= kLastKangxi) {
        const QString decomposed =
            QString(QChar(char16_t(radical))).normalized(QString::NormalizationForm_KC);
        const QList<uint> chars = decomposed.toUcs4();
        return chars.size() == 1 && !isRadical(chars[0]) ? char32_t(chars[0]) : 0;
    }
    return 0;
}

QByteArray WithIdeographsForRadicals(const QByteArray& pdf) {
    QByteArray data = pdf;
    fixSections(data, QByteArrayLiteral("beginbfchar"), QByteArrayLiteral("endbfchar"), 1);
    fixSections(data, QByteArrayLiteral("beginbfrange"), QByteArrayLiteral("endbfrange"), 2);
    return data;
}

bool CorrectPdfFileText(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray before = in.readAll();
    in.close();
    const QByteArray after = WithIdeographsForRadicals(before);
    // An unchanged file is not touched and is reported as a success.
    if (after == before)
        return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(after) == after.size() && out.commit();
}
