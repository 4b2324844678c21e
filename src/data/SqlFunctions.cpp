/*
 * Implements the year, month, day and now SQL functions for a SQLite connection through the C
 * interface, reading date parts at fixed byte positions of the stored text rather than parsing a
 * date, and registers them together with the text collation.
 */
#include "SqlFunctions.h"

#include "DateText.h"
#include "TextCollation.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>

namespace {

// Reads digits [from, from + count) of a "yyyy-MM-dd..." text.
bool readNumber(const unsigned char* text, int length, int from, int count, int* out) {
    // E.g. from 5 and count 2 need at least 7 bytes and read bytes 5 and 6; a shorter text or any
    // non-digit gives false and leaves *out unchanged.
    if (length < from + count)
        return false;
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (!std::isdigit(text[i]))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    *out = value;
    return true;
}

void datePart(sqlite3_context* ctx, int argc, sqlite3_value** argv, int from, int count) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite hands a non-text argument over in its text form, so a number such as 20 is read as
    // two bytes, too short for any part, and gives null.
    const unsigned char* text = sqlite3_value_text(argv[0]);
    const int length = sqlite3_value_bytes(argv[0]);
    int value = 0;
    if (text && readNumber(text, length, from, count, &value))
        sqlite3_result_int(ctx, value);
    else
        sqlite3_result_null(ctx);
}

void yearFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    datePart(ctx, argc, argv, 0, 4);
}
void monthFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    datePart(ctx, argc, argv, 5, 2);
}
void dayFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    datePart(ctx, argc, argv, 8, 2);
}

void nowFunc(sqlite3_context* ctx, int, sqlite3_value**) {
    const QByteArray now = DateText::now().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the QByteArray is gone once the function
    // returns.
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

} // namespace

bool registerSqlFunctions(sqlite3* handle) {
    // The date parts are declared deterministic so SQLite may reuse a result for equal arguments;
    // now is not, as its value changes between calls.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The && chain stops at the first failed registration and returns false; the later functions
    // are then not registered.
    return sqlite3_create_function(handle, "year", 1, det, nullptr, yearFunc, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(handle, "month", 1, det, nullptr, monthFunc, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(handle, "day", 1, det, nullptr, dayFunc, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(handle, "now", 0, SQLITE_UTF8, nullptr, nowFunc, nullptr, nullptr) ==
               SQLITE_OK &&
           TextCollation::registerOn(handle);
}
