/*
 * Reads typed filter conditions and tests model cells against them. splitWords cuts the text at
 * unquoted blanks, FilterCondition groups the words into terms at "and" and into alternatives at
 * "or", and Term::fromChars decides whether each term is a null test, a comparison or a "%"
 * pattern. A cell is read once into a CellValue, whose number and texts() every kind of term
 * matches against. RowFilter joins one condition per field, finding columns by field name, and its
 * predicate keeps the found columns in state that is shared by every copy of the predicate.
 */
#include "FilterExpression.h"

#include "ModelRoles.h"
#include "NumberText.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <optional>

namespace {

// Numbers are equal when they differ by no more than this. The small extra
// absorbs the binary rounding of decimal values such as 12.5001 - 12.5.
constexpr double kNumberTolerance = 0.0001 + 1e-9;

// The difference is taken as an absolute value, so argument order does not matter: 12.5 against
// 12.51 differs by 0.01 and is unequal either way.
bool sameNumber(double a, double b) {
    return std::fabs(a - b) <= kNumberTolerance;
}

// A character of a condition and whether it stood between double quotes.
struct Char {
    QChar ch;
    // Set for every character inside double quotes, including a doubled quote. Such characters are
    // never taken as an operator, a "%" wildcard, a keyword or a blank to trim.
    bool quoted;
};
using Chars = QList<Char>;

QString plainText(const Chars& chars) {
    QString text;
    text.reserve(chars.size());
    for (const Char& c : chars)
        text.append(c.ch);
    return text;
}

// One quoted character anywhere keeps a term or operand from being read as a number or a keyword.
bool anyQuoted(const Chars& chars) {
    return std::any_of(chars.begin(), chars.end(), [](const Char& c) { return c.quoted; });
}

// An unquoted word equal to `word`, ignoring case.
bool isBareWord(const Chars& chars, QLatin1StringView word) {
    return !anyQuoted(chars) && plainText(chars).compare(word, Qt::CaseInsensitive) == 0;
}

// Only unquoted blanks are trimmed, so a quoted " a " keeps both of its spaces.
Chars trimmedChars(Chars chars) {
    while (!chars.isEmpty() && !chars.first().quoted && chars.first().ch.isSpace())
        chars.removeFirst();
    while (!chars.isEmpty() && !chars.last().quoted && chars.last().ch.isSpace())
        chars.removeLast();
    return chars;
}

// A word of the condition with the blanks that preceded it, so that a term of
// several words keeps its inner spacing.
struct Word {
    // Only the blanks since the previous word. They are put back only between words of the same
    // term.
    QString leadingBlanks;
    Chars chars;
};

// Splits at blanks outside double quotes. A doubled quote inside quotes is
// one literal quote; an unterminated quote runs to the end.
QList<Word> splitWords(const QString& text) {
    QList<Word> words;
    Word current;
    bool inQuotes = false;
    bool inWord = false;
    QString blanks;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'"') {
            // Inside quotes, a doubled quote adds one quoted '"' and skips the second. Outside
            // quotes, each quote only toggles the mode, so "" outside quotes opens and closes an
            // empty quoted run.
            if (inQuotes && i + 1 < text.size() && text.at(i + 1) == u'"') {
                current.chars.append({ch, true});
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
            // A quote starts a word even when it adds no character. A word made only of ""
            // therefore has no characters and adds nothing to a term.
            if (!inWord) {
                current.leadingBlanks = blanks;
                inWord = true;
            }
            continue;
        }
        if (!inQuotes && ch.isSpace()) {
            if (inWord) {
                words.append(current);
                current = {};
                inWord = false;
                // Clearing before appending keeps only the blank run that follows the word just
                // closed. For example, in a  b the word b gets two leading blanks.
                blanks.clear();
            }
            blanks.append(ch);
            continue;
        }
        if (!inWord) {
            current.leadingBlanks = blanks;
            inWord = true;
        }
        current.chars.append({ch, inQuotes});
    }
    if (inWord)
        words.append(current);
    return words;
}

} // namespace

// ---------------------------------------------------------------------------
// CellValue

CellValue CellValue::read(const QAbstractItemModel& model, int row, int column) {
    const QModelIndex index = model.index(row, column);
    CellValue cell;
    cell.display = model.data(index, Qt::DisplayRole).toString();
    cell.raw = model.data(index, ModelRoles::RawValue);
    // Raw is filled by the first valid source: RawValue, then EditRole, then the display text as a
    // QString. A cell with only display text thus reaches the text matching, not the numeric
    // matching.
    if (!cell.raw.isValid())
        cell.raw = model.data(index, Qt::EditRole);
    if (!cell.raw.isValid() && !cell.display.isEmpty())
        cell.raw = cell.display;
    return cell;
}

bool CellValue::isEmpty() const {
    if (!raw.isValid() || raw.isNull())
        return true;
    // A number 0 is not empty, because its text is "0". For other types whose text is empty,
    // emptiness depends on whether the display is blank.
    switch (raw.typeId()) {
    case QMetaType::QString:
        return raw.toString().trimmed().isEmpty();
    case QMetaType::QByteArray:
        return raw.toByteArray().isEmpty();
    default:
        return raw.toString().isEmpty() && display.trimmed().isEmpty();
    }
}

bool CellValue::isNumber() const {
    switch (raw.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // A null QVariant of a numeric type is not a number. A numeric string in raw is not a
        // number either, so it is matched as text.
        return !raw.isNull();
    default:
        return false;
    }
}

QStringList CellValue::texts() const {
    QString rawText;
    switch (raw.typeId()) {
    case QMetaType::QByteArray:
        break; // pictures and other binary values have no text
    case QMetaType::QDateTime:
        // Fixed formats make date prefixes such as "2023-03" work whatever format the display
        // uses.
        rawText = raw.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    case QMetaType::QDate:
        rawText = raw.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case QMetaType::QTime:
        rawText = raw.toTime().toString(QStringLiteral("HH:mm:ss"));
        break;
    default:
        if (raw.isValid() && !raw.isNull())
            rawText = raw.toString();
        break;
    }
    QStringList result;
    if (!display.isEmpty())
        result.append(display);
    // The stored text is skipped when it repeats the display, so a match is not tried twice
    // against the same text.
    if (!rawText.isEmpty() && rawText != display)
        result.append(rawText);
    return result;
}

bool CellValue::startsWith(const QString& text) const {
    const QStringList candidates = texts();
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const QString& t) { return t.startsWith(text, Qt::CaseInsensitive); });
}

bool CellValue::contains(const QString& text) const {
    const QStringList candidates = texts();
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const QString& t) { return t.contains(text, Qt::CaseInsensitive); });
}

// ---------------------------------------------------------------------------
// Columns by field name

namespace {

bool fieldNameIs(const QAbstractItemModel& model, int column, const QString& field) {
    return model.headerData(column, Qt::Horizontal, ModelRoles::FieldName)
               .toString()
               .compare(field, Qt::CaseInsensitive) == 0;
}

bool titleIs(const QAbstractItemModel& model, int column, const QString& field) {
    return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == field;
}

} // namespace

// Field names win over titles across all columns. A title equal to field in column 0 loses to a
// FieldName match in column 3. Titles are compared exactly, field names ignoring case.
int findFieldColumn(const QAbstractItemModel& model, const QString& field) {
    const int count = model.columnCount();
    for (int column = 0; column < count; ++column)
        if (fieldNameIs(model, column, field))
            return column;
    for (int column = 0; column < count; ++column)
        if (titleIs(model, column, field))
            return column;
    return -1;
}

// ---------------------------------------------------------------------------
// FilterCondition

struct FilterCondition::Term {
    enum class Kind { Empty, NotEmpty, Pattern, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    Kind kind = Kind::Pattern;
    QStringList segments;         // Pattern: literal pieces that "%" separated
    QString operand;              // comparisons
    std::optional<double> number; // the pattern or operand read as a number

    // Expects chars already trimmed, as FilterCondition's constructor passes them.
    static Term fromChars(const Chars& chars);
    bool matches(const CellValue& value) const;

private:
    bool equals(const CellValue& value) const;
    bool patternMatches(const QString& text) const;
    bool ordered(const CellValue& value) const;
};

FilterCondition::Term FilterCondition::Term::fromChars(const Chars& chars) {
    Term term;
    // Only an unquoted null is the empty test. A quoted "null" falls through and becomes pattern
    // text.
    if (isBareWord(chars, QLatin1StringView("null"))) {
        term.kind = Kind::Empty;
        return term;
    }

    // A comparison operator at the start, outside quotes, followed by an operand.
    static const std::pair<QLatin1StringView, Kind> operators[] = {
        {QLatin1StringView("<="), Kind::LessEqual}, {QLatin1StringView(">="), Kind::GreaterEqual},
        {QLatin1StringView("<>"), Kind::NotEqual},  {QLatin1StringView("!="), Kind::NotEqual},
        {QLatin1StringView("<"), Kind::Less},       {QLatin1StringView(">"), Kind::Greater},
        {QLatin1StringView("="), Kind::Equal},
    };
    // Two-character operators come first in the table, so "<=5" is read as LessEqual with operand
    // 5 rather than Less with operand "=5". The first operator that matches decides the kind.
    for (const auto& [symbol, kind] : operators) {
        const qsizetype length = symbol.size();
        // An operator needs at least one character after it. A bare "<" is skipped here and read
        // as a pattern.
        if (chars.size() <= length)
            continue;
        bool found = true;
        for (qsizetype i = 0; i < length && found; ++i)
            found = !chars.at(i).quoted && chars.at(i).ch == QChar(symbol.at(i));
        if (!found)
            continue;
        const Chars operand = trimmedChars(chars.mid(length));
        // Leaving the loop, rather than trying a shorter operator, sends the whole text on to be
        // read as a pattern.
        if (operand.isEmpty())
            break; // a lone operator is plain text
        if (isBareWord(operand, QLatin1StringView("null")) &&
            (kind == Kind::Equal || kind == Kind::NotEqual)) {
            term.kind = kind == Kind::Equal ? Kind::Empty : Kind::NotEmpty;
            return term;
        }
        term.kind = kind;
        term.operand = plainText(operand);
        // A quoted operand is compared only as text. For example, ="5" never takes the numeric
        // path, even against a numeric cell.
        if (!anyQuoted(operand))
            term.number = numberFromText(term.operand);
        return term;
    }

    // Unquoted "%" splits the text into segments. "a%b%" gives "a", "b" and "", and "%三" gives ""
    // and "三".
    term.kind = Kind::Pattern;
    QString segment;
    bool wildcard = false;
    for (const Char& c : chars) {
        if (c.ch == u'%' && !c.quoted) {
            term.segments.append(segment);
            segment.clear();
            wildcard = true;
        } else {
            segment.append(c.ch);
        }
    }
    term.segments.append(segment);
    // Only a single segment with no quotes may be read as a number, since "1%" or "\"12\"" are
    // meant as text.
    if (!wildcard && !anyQuoted(chars))
        term.number = numberFromText(term.segments.first());
    return term;
}

bool FilterCondition::Term::matches(const CellValue& value) const {
    switch (kind) {
    case Kind::Empty:
        return value.isEmpty();
    case Kind::NotEmpty:
        return !value.isEmpty();
    case Kind::Pattern: {
        // Empty values never match a pattern, so only null and the <>x terms can select them.
        if (value.isEmpty())
            return false;
        // With both sides numeric, the text prefix is not tried at all. The term "12" fails
        // against 123, although "123" starts with "12".
        if (number && value.isNumber())
            return sameNumber(value.number(), *number);
        const QStringList texts = value.texts();
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return patternMatches(t); });
    }
    case Kind::Equal:
        return !value.isEmpty() && equals(value);
    case Kind::NotEqual:
        // Empty values count as unequal to anything, so <>x keeps them.
        return value.isEmpty() || !equals(value);
    case Kind::Less:
    case Kind::LessEqual:
    case Kind::Greater:
    case Kind::GreaterEqual:
        return !value.isEmpty() && ordered(value);
    }
    return false;
}

bool FilterCondition::Term::equals(const CellValue& value) const {
    if (number && value.isNumber())
        return sameNumber(value.number(), *number);
    const QStringList texts = value.texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const QString& t) { return t.compare(operand, Qt::CaseInsensitive) == 0; });
}

// The first segment must begin the text; each later one must follow the
// previous somewhere. Taking the leftmost occurrence each time is enough
// because the pattern is open at its end.
bool FilterCondition::Term::patternMatches(const QString& text) const {
    // Trace "a%c" against "ABCD": "ABCD" starts with "a", position becomes 1, and "c" is found at
    // 2, so it matches. Trailing characters never matter.
    if (!text.startsWith(segments.first(), Qt::CaseInsensitive))
        return false;
    qsizetype position = segments.first().size();
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const qsizetype found = text.indexOf(segments.at(i), position, Qt::CaseInsensitive);
        if (found < 0)
            return false;
        position = found + segments.at(i).size();
    }
    return true;
}

bool FilterCondition::Term::ordered(const CellValue& value) const {
    auto holds = [this](int comparison) {
        switch (kind) {
        case Kind::Less:
            return comparison < 0;
        case Kind::LessEqual:
            return comparison <= 0;
        case Kind::Greater:
            return comparison > 0;
        case Kind::GreaterEqual:
            return comparison >= 0;
        default:
            return false;
        }
    };
    if (number && value.isNumber()) {
        const double v = value.number();
        // Values within the tolerance count as equal. "<=12.5" therefore accepts 12.50005, and
        // "<12.5" rejects it.
        const int comparison = sameNumber(v, *number) ? 0 : (v < *number ? -1 : 1);
        return holds(comparison);
    }
    // Text compares over the operand's length, in keeping with matching from the start.
    const QStringList texts = value.texts();
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
        // A text shorter than the operand is compared whole. "2023" against ">=2023-03" compares
        // "2023" with "2023-03", which is less, so the term fails.
        return holds(t.left(operand.size()).compare(operand, Qt::CaseInsensitive));
    });
}

FilterCondition::FilterCondition() = default;

FilterCondition::FilterCondition(const QString& text) : m_text(text) {
    // Words group into terms, terms into conjunctions at "and", conjunctions
    // into alternatives at "or". Empty terms and conjunctions (a stray or
    // doubled keyword) are dropped.
    Conjunction conjunction;
    // Characters of the term being collected, with blanks between its words restored.
    Chars term;
    auto closeTerm = [&] {
        const Chars trimmed = trimmedChars(term);
        if (!trimmed.isEmpty())
            conjunction.append(std::make_shared<const Term>(Term::fromChars(trimmed)));
        term.clear();
    };
    auto closeConjunction = [&] {
        closeTerm();
        if (!conjunction.isEmpty())
            m_alternatives.append(conjunction);
        conjunction.clear();
    };
    for (const Word& word : splitWords(text)) {
        if (isBareWord(word.chars, QLatin1StringView("or"))) {
            closeConjunction();
        } else if (isBareWord(word.chars, QLatin1StringView("and"))) {
            // "and" closes only the current term, while "or" also closes the conjunction. Trace:
            // "a b and c or d" gives the alternatives ["a b", "c"] and ["d"].
            closeTerm();
        } else {
            // Leading blanks are added only after the term has characters, so no term starts with
            // the blanks that followed an "and" or "or".
            if (!term.isEmpty())
                for (const QChar ch : word.leadingBlanks)
                    term.append({ch, false});
            term.append(word.chars);
        }
    }
    closeConjunction();
}

bool FilterCondition::isEmpty() const {
    return m_alternatives.isEmpty();
}

bool FilterCondition::matches(const CellValue& value) const {
    // A condition with no alternatives, such as blank text or only keywords, accepts every value,
    // including empty ones.
    if (m_alternatives.isEmpty())
        return true;
    return std::any_of(m_alternatives.begin(), m_alternatives.end(), [&](const Conjunction& conjunction) {
        return std::all_of(conjunction.begin(), conjunction.end(),
                           [&](const std::shared_ptr<const Term>& term) { return term->matches(value); });
    });
}

// ---------------------------------------------------------------------------
// RowFilter

RowFilter::RowFilter(const QList<FieldCondition>& conditions) {
    for (const FieldCondition& fc : conditions) {
        FilterCondition condition(fc.condition);
        // A condition that parses to nothing, such as "and or", is dropped here, so isEmpty
        // reflects only conditions that actually filter.
        if (!fc.fieldName.isEmpty() && !condition.isEmpty())
            m_conditions.append({fc.fieldName, condition});
    }
}

bool RowFilter::acceptsRow(const QAbstractItemModel& model, int row) const {
    for (const auto& [field, condition] : m_conditions) {
        const int column = findFieldColumn(model, field);
        // A field the model lacks (column -1) does not reject the row. Columns are looked up again
        // for every row here.
        if (column >= 0 && !condition.matches(CellValue::read(model, row, column)))
            return false;
    }
    return true;
}

RowFilterProxy::Predicate RowFilter::predicate() const {
    // Without conditions, an empty Predicate is returned instead of one that accepts every row.
    if (m_conditions.isEmpty())
        return {};
    // The column of each field is remembered between rows and checked against
    // the header before use, so a reloaded or replaced model is looked up again.
    struct State {
        QList<std::pair<QString, FilterCondition>> conditions;
        QList<int> columns;
    };
    // The shared State lets copies of the returned predicate share one column cache. Each column
    // starts at -1, so the first row looks it up.
    auto state = std::make_shared<State>(State{m_conditions, QList<int>(m_conditions.size(), -1)});
    return [state](const QAbstractItemModel& model, int row) {
        const int count = model.columnCount();
        for (qsizetype i = 0; i < state->conditions.size(); ++i) {
            const auto& [field, condition] = state->conditions.at(i);
            int& column = state->columns[i];
            // A cached column is reused only while it is in range and its header still names the
            // field. After columns are reordered or the model is replaced, a mismatch triggers a
            // new lookup.
            if (column < 0 || column >= count ||
                !(fieldNameIs(model, column, field) || titleIs(model, column, field)))
                column = findFieldColumn(model, field);
            // A field not found stays -1 and is ignored for this row. It is looked up again on the
            // next row.
            if (column >= 0 && !condition.matches(CellValue::read(model, row, column)))
                return false;
        }
        return true;
    };
}
