#pragma once

#include "FilterExpression.h"
#include "QueryConditions.h"

#include <optional>

class SqlDialect;

// The filter dialog's conditions as SQL conditions with bound values, so a
// query window can narrow its rows in the database instead of reading every
// row first. Each field's condition must be one term of FilterCondition's
// rules (no "and", "or" or quotes): "null", a text (from the start, "%" for
// any run of characters, ignoring case), a number (equal within 0.0001 on
// numeric values), or =, <>, <, <=, > or >= followed by a value. Field names
// are quoted as identifiers. Nothing when some condition is beyond that; the
// caller then filters the rows it has read.
//
// `textFields` names columns that only ever hold text: a plain start there
// without "%" and without letters that have a case becomes a range of
// values, which an index on the column can serve.
std::optional<QueryConditions> FilterConditionsToSql(const SqlDialect& dialect,
                                                     const QList<FieldCondition>& conditions,
                                                     const QStringList& textFields = {});
