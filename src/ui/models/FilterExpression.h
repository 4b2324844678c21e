#pragma once

#include "RowFilterProxy.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QAbstractItemModel;

// One cell as the filters and searches see it: the stored value and the text
// shown. A cell is empty when its stored value is null or blank text.
struct CellValue {
    QVariant raw;
    QString display;

    // Reads RawValue (falling back to EditRole, then to the text shown) and DisplayRole.
    static CellValue read(const QAbstractItemModel& model, int row, int column);

    bool isEmpty() const;
    bool isNumber() const; // the stored value is an integer or a floating-point number
    double number() const { return raw.toDouble(); }
    // The texts a text match is tried against: the text shown, then the
    // stored value as text when that differs (a code behind a looked-up name,
    // a date-time behind a shorter display).
    QStringList texts() const;
    // True when one of texts() starts with / contains `text`, ignoring case.
    bool startsWith(const QString& text) const;
    bool contains(const QString& text) const;
};

// The column of a model whose FieldName header equals `field` (ignoring case),
// or failing that whose title does; -1 when there is none.
int findFieldColumn(const QAbstractItemModel& model, const QString& field);

// The condition typed for one field of a filter.
//
//   term [or term ...]           alternatives; "and" binds tighter than "or":
//   term and term                "a and b or c" means (a and b) or c
//
// The words "and", "or" and "null" are recognised in any case when they stand
// alone, separated by blanks. A term is one of:
//
//   null        the value is empty (null or blank)
//   text        the value starts with text, ignoring case ("2023-03" matches
//               every date-time of March 2023; "张" matches "张三")
//   te%xt       "%" stands for any run of characters; the match is still
//               anchored at the start only, so "%三" finds "三" anywhere
//   number      on a numeric value: equal within 0.0001 ("12.5" matches
//               12.50001 but not 12.51); on a text value it is a prefix like
//               any other text
//   =x   <>x    the whole value equals / does not equal x (numbers within
//               0.0001; "!=" is the same as "<>"); "=null" and "<>null"
//               test for an empty value
//   <x <=x >x >=x   order comparisons. Numeric values compare as numbers.
//               Other values compare their first len(x) characters with x,
//               ignoring case, so that "<=2023-03-31" keeps all of the 31st
//               and ">=2023-03" starts at the first of March.
//
// Text between double quotes is taken literally: "a or b" is one term, and
// inside quotes "%" and leading operators are plain characters ("" stands
// for one quote). Empty values match only "null", "=null" and "<>x" terms.
// An empty condition, or one made only of blanks and the words "and" and
// "or", matches every value.
class FilterCondition {
public:
    FilterCondition();
    explicit FilterCondition(const QString& text);

    bool isEmpty() const;
    bool matches(const CellValue& value) const;
    const QString& text() const { return m_text; }

    struct Term;
    using Conjunction = QList<std::shared_ptr<const Term>>;

private:
    QString m_text;
    QList<Conjunction> m_alternatives; // the condition holds when one alternative holds
};

// A filter over several fields: one condition per field, all of which must
// hold. Fields with empty conditions, and fields the model does not have,
// are ignored.
struct FieldCondition {
    QString fieldName;
    QString condition;
    friend bool operator==(const FieldCondition&, const FieldCondition&) = default;
};

class RowFilter {
public:
    explicit RowFilter(const QList<FieldCondition>& conditions);

    bool isEmpty() const { return m_conditions.isEmpty(); }
    bool acceptsRow(const QAbstractItemModel& model, int row) const;
    // A predicate for RowFilterProxy. It finds the columns by field name in
    // whatever model it is given, looking them up again when the model or its
    // columns change.
    RowFilterProxy::Predicate predicate() const;

private:
    QList<std::pair<QString, FilterCondition>> m_conditions;
};
