#include "FilterSql.h"

#include "DbQuery.h"
#include "NumberText.h"
#include "SqlDialect.h"

#include <QRegularExpression>
#include <optional>

namespace {

// The first text after every text that starts with `prefix`, in code point
// order: the prefix with its last character raised by one (carried over a
// last character that cannot be raised). Surrogates are no characters of
// their own, so a pair is raised whole and the surrogate range is skipped.
// None when no text comes after them all.
std::optional<QString> prefixUpperBound(const QString& prefix) {
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint last = points.takeLast();
        if (last >= 0x10FFFF)
            continue;
        ++last;
        if (last >= 0xD800 && last <= 0xDFFF)
            last = 0xE000;
        points.append(last);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
    }
    return std::nullopt;
}

// LIKE pattern of a text typed with "%" wildcards: "_" and the escape
// character are taken literally.
QString likePattern(const QString& text) {
    QString p;
    for (QChar c : text) {
        if (c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

// One field's term as a fragment; `n` makes the placeholder names unique.
std::optional<QString> termSql(const SqlDialect& dialect, const QString& column, const QString& term,
                               bool textOnly, int n, SqlParams& params) {
    const QString t = term.trimmed();
    const QString name = QStringLiteral(":f%1").arg(n);
    const QString numeric = dialect.isNumber(column);
    if (t.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("=null"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(%1 is null or trim(%1) = '')").arg(column);
    if (t.compare(QStringLiteral("<>null"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("!=null"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(%1 is not null and trim(%1) <> '')").arg(column);
    static const QRegularExpression op(QStringLiteral("^(<=|>=|<>|!=|=|<|>)\\s*(.*)$"));
    const QRegularExpressionMatch m = op.match(t);
    if (!m.hasMatch() && textOnly && !t.contains(QLatin1Char('%')) && t.toLower() == t.toUpper()) {
        params.append({name + QStringLiteral("lo"), t});
        const std::optional<QString> next = prefixUpperBound(t);
        if (!next)
            return QStringLiteral("(%1 >= %2lo)").arg(column, name);
        params.append({name + QStringLiteral("hi"), *next});
        return QStringLiteral("(%1 >= %2lo and %1 < %2hi)").arg(column, name);
    }
    if (!m.hasMatch()) {
        // A text from the start; a number also equals numeric values.
        params.append({name + QStringLiteral("p"), likePattern(t)});
        const QString like = QStringLiteral("%1 like %2p escape '\\'").arg(column, name);
        if (const auto number = numberFromText(t)) {
            params.append({name + QStringLiteral("n"), *number});
            return QStringLiteral("(case when %1 then abs(%2 - %3n) <= 0.0001 else %4 end)")
                .arg(numeric, column, name, like);
        }
        return like;
    }
    QString o = m.captured(1);
    const QString value = m.captured(2).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    if (o == QStringLiteral("!="))
        o = QStringLiteral("<>");
    params.append({name + QStringLiteral("t"), value});
    QString text;
    // An empty value never equals a value and always differs from one.
    if (o == QStringLiteral("="))
        text = QStringLiteral("(%1 is not null and lower(%1) = lower(%2t))").arg(column, name);
    else if (o == QStringLiteral("<>"))
        text = QStringLiteral("(%1 is null or lower(%1) <> lower(%2t))").arg(column, name);
    else
        text = QStringLiteral("lower(substr(%1, 1, %2)) %3 lower(%4t)")
                   .arg(column)
                   .arg(value.size())
                   .arg(o, name);
    const auto number = numberFromText(value);
    if (!number)
        return text;
    params.append({name + QStringLiteral("n"), *number});
    const QString compare = o == QStringLiteral("=")    ? QStringLiteral("abs(%1 - %2n) <= 0.0001")
                            : o == QStringLiteral("<>") ? QStringLiteral("abs(%1 - %2n) > 0.0001")
                                                        : QStringLiteral("%1 ") + o + QStringLiteral(" %2n");
    return QStringLiteral("(case when %1 then %2 else %3 end)").arg(numeric, compare.arg(column, name), text);
}

bool singleTerm(const QString& condition) {
    if (condition.contains(QLatin1Char('"')))
        return false;
    const QStringList words = condition.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& w : words)
        if (w.compare(QStringLiteral("and"), Qt::CaseInsensitive) == 0 ||
            w.compare(QStringLiteral("or"), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

} // namespace

std::optional<QueryConditions> FilterConditionsToSql(const SqlDialect& dialect,
                                                     const QList<FieldCondition>& conditions,
                                                     const QStringList& textFields) {
    QueryConditions result;
    int n = 0;
    for (const FieldCondition& c : conditions) {
        if (c.condition.trimmed().isEmpty())
            continue;
        if (!singleTerm(c.condition))
            return std::nullopt;
        SqlParams params;
        const auto fragment = termSql(dialect, QuoteIdentifier(c.fieldName), c.condition,
                                      textFields.contains(c.fieldName, Qt::CaseInsensitive), n++, params);
        if (!fragment)
            return std::nullopt;
        result.add(*fragment, params);
    }
    return result;
}
