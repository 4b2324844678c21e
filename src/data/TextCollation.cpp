#include "TextCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <cstring>
#include <memory>

namespace TextCollation {

namespace {

struct CollatorClose {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// The pinyin order of Chinese with digits read as numbers. A collator is not
// shared between threads; each thread opens its own.
UCollator* collator() {
    thread_local const std::unique_ptr<UCollator, CollatorClose> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("zh", &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            c = ucol_open("", &status);
        }
        if (c) {
            status = U_ZERO_ERROR;
            ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        }
        return std::unique_ptr<UCollator, CollatorClose>(c);
    }();
    return instance.get();
}

const UChar* units(QStringView text) {
    return reinterpret_cast<const UChar*>(text.utf16());
}

int sqlCompare(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return compare(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                   QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

void sqlKey(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray key = sortKey(QString::fromUtf8(text, sqlite3_value_bytes(argv[0])));
    sqlite3_result_blob(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

} // namespace

int compare(QStringView a, QStringView b) {
    if (UCollator* c = collator()) {
        switch (ucol_strcoll(c, units(a), int32_t(a.size()), units(b), int32_t(b.size()))) {
        case UCOL_LESS:
            return -1;
        case UCOL_GREATER:
            return 1;
        case UCOL_EQUAL:
            break;
        }
    }
    return a.compare(b);
}

QByteArray sortKey(QStringView text) {
    QByteArray key;
    if (UCollator* c = collator()) {
        // The collator's key ends with a single zero byte and holds no other,
        // so a shorter key sorts first and the tie-break below never decides
        // between texts the collator tells apart.
        key.resize(64);
        int32_t length = ucol_getSortKey(c, units(text), int32_t(text.size()),
                                         reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
        if (length > key.size()) {
            key.resize(length);
            length = ucol_getSortKey(c, units(text), int32_t(text.size()),
                                     reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
        }
        key.resize(length);
    }
    // Ties by code points: UTF-8 bytes compare in code-point order.
    return key + text.toUtf8();
}

bool registerOn(sqlite3* handle) {
    const QByteArray collation = kSqlCollation.toUtf8();
    const QByteArray function = kSqlKeyFunction.toUtf8();
    return sqlite3_create_collation_v2(handle, collation.constData(), SQLITE_UTF8, nullptr, sqlCompare,
                                       nullptr) == SQLITE_OK &&
           sqlite3_create_function(handle, function.constData(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, sqlKey, nullptr, nullptr) == SQLITE_OK;
}

} // namespace TextCollation
