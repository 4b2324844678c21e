#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

struct sqlite3;

// Text in the order a Chinese user expects: Chinese by pinyin, digits within
// a text as numbers ("工序2" before "工序10"), codes by their digits. Texts the
// order takes for equal (such as "01" and "001") fall back to their code
// points, so the order is total and the same on every run.
namespace TextCollation {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int compare(QStringView a, QStringView b);

// Bytes whose plain byte order is the order of compare(): long lists sort
// fastest by computing each row's key once and comparing keys.
QByteArray sortKey(QStringView text);

// SQL names: "order by name collate pinyin" compares row by row;
// "order by pinyin_key(name)" computes each row's key once, which is what a
// large list's title click wants. The key of a number or date is the value.
inline const QString kSqlCollation = QStringLiteral("pinyin");
inline const QString kSqlKeyFunction = QStringLiteral("pinyin_key");

// Registers the collation and the key function on a database connection.
bool registerOn(sqlite3* handle);

} // namespace TextCollation
