/*
 * Reads the first four cells of each data row of a worksheet and inserts them into pinming or pmgx
 * through importRows, which drives a per-row insert in one transaction and collects the count and
 * the failures. Each import supplies two callbacks. The first binds the cells to named parameters
 * and may refuse the row with a reason. The second turns a database error into the reason shown
 * for that row.
 */
#include "MasterImport.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Money.h"
#include "NumberText.h"
#include "RowByRowInsert.h"
#include "Worksheet.h"

#include <cmath>
#include <functional>

namespace MasterImport {

namespace {

// Cells read per row; the prepare callbacks index cells[0] to cells[3], so this must stay at least
// four.
constexpr int kColumns = 4;

// Inserts each row inside a savepoint of one transaction: a failed row is
// rolled back alone and handed to `reasonFor`; a row `check` refuses never
// reaches the database.
Result importRows(DbConnection& connection, const Worksheet& sheet, const QString& insert,
                  const std::function<QString(const QStringList&, SqlParams&)>& prepare,
                  const std::function<QString(const DbError&)>& reasonFor) {
    Result result;
    Transaction transaction(connection);
    RowByRowInsert inserts(connection, insert);
    const QList<QStringList> rows = dataRows(sheet);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& cells = rows[i];
        // Row 1 holds headings, so the first data row (i = 0) is sheet row 2, and i = 3 is sheet
        // row 5.
        const int sheetRow = int(i) + 2;
        SqlParams params;
        // A non-empty reason refuses the row; its params are then discarded unused.
        const QString refused = prepare(cells, params);
        if (!refused.isEmpty()) {
            result.failures.append({sheetRow, cells, refused});
            continue;
        }
        if (const std::optional<DbError> failure = inserts.insert(params))
            result.failures.append({sheetRow, cells, reasonFor(*failure)});
        else
            ++result.inserted;
    }
    transaction.commit();
    return result;
}

// The price as money, or the reason it cannot be one. Four decimals are what
// the currency column holds; a finer price would be rounded without a word.
QString readPrice(const QString& text, Money& price) {
    const auto value = numberFromText(text);
    if (!value)
        return kPriceNotANumber;
    // Beyond this a double no longer carries four exact decimals.
    if (std::abs(*value) >= 1e11)
        return kPriceOutOfRange;
    price = Money::fromDouble(*value);
    // Round-trips the value through Money and refuses it when the two differ by more than 1e-9 of
    // its size, floored at 1e-9: 0.3 allows 1e-9, and 250.5 allows about 2.5e-7.
    if (std::abs(price.toDouble() - *value) > 1e-9 * std::max(1.0, std::abs(*value)))
        return kPriceTooPrecise;
    return QString();
}

} // namespace

// Stops at the first row with a blank first cell, so rows below a gap are never read; the other
// three cells may be blank.
QList<QStringList> dataRows(const Worksheet& sheet) {
    QList<QStringList> rows;
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        if (sheet.cell(row, 1).trimmed().isEmpty())
            break;
        QStringList cells;
        for (int column = 1; column <= kColumns; ++column)
            cells << sheet.cell(row, column);
        rows << cells;
    }
    return rows;
}

Result importProducts(DbConnection& connection, const Worksheet& sheet) {
    return importRows(
        connection, sheet, QStringLiteral("insert into pinming(dm,mc,jldw,bz) values(:dm,:mc,:jldw,:bz)"),
        [](const QStringList& cells, SqlParams& params) {
            // Every cell is bound as read, untrimmed; the product callback never refuses a row.
            params = {{QStringLiteral(":dm"), cells[0]},
                      {QStringLiteral(":mc"), cells[1]},
                      {QStringLiteral(":jldw"), cells[2]},
                      {QStringLiteral(":bz"), cells[3]}};
            return QString();
        },
        [](const DbError& error) {
            // A duplicate code gets the fixed reason; any other error passes on the data layer's
            // own text.
            return error.kind() == DbError::Kind::DuplicateValue ? kDuplicateProduct : error.text();
        });
}

Result importProcesses(DbConnection& connection, const Worksheet& sheet) {
    return importRows(
        connection, sheet,
        QStringLiteral("insert into pmgx(pmdm,gxdm,gxmc,dj) values(:pmdm,:gxdm,:gxmc,:dj)"),
        [](const QStringList& cells, SqlParams& params) {
            Money price;
            const QString refused = readPrice(cells[3], price);
            params = {{QStringLiteral(":pmdm"), cells[0]},
                      {QStringLiteral(":gxdm"), cells[1]},
                      {QStringLiteral(":gxmc"), cells[2]},
                      {QStringLiteral(":dj"), QVariant::fromValue(price)}};
            return refused;
        },
        [](const DbError& error) {
            // Only a missing parent in pinming, matched case-insensitively, means an unknown
            // product; a missing record elsewhere keeps the data layer's text.
            if (error.kind() == DbError::Kind::RelatedRecordRequired &&
                error.table().compare(QStringLiteral("pinming"), Qt::CaseInsensitive) == 0)
                return kUnknownProduct;
            if (error.kind() == DbError::Kind::DuplicateValue)
                return kDuplicateProcess;
            return error.text();
        });
}

} // namespace MasterImport
