#pragma once

#include <QString>

class DbConnection;

// Re-pricing the valid records of one plan line with the current standard
// unit prices of their product's processes.
struct RepricingResult {
    enum Outcome {
        NoValidRecords, // the line has no valid record: nothing to do
        Repriced,       // committed; `changed` records took a new price
        Failed,         // rolled back, nothing changed; `error` says why
    };
    Outcome outcome = Failed;
    int changed = 0;
    QString error;
};

// Gives every valid (unpaid) record of the line (`jhdm`, `pmdm`) the unit
// price of its process from pmgx, in one statement inside one write
// transaction: all records or none. A record whose process has no single
// price row under the product (none, more than one, or one without a price)
// keeps its price, and a paid record never changes. Only records whose price
// differs from the new one are written and counted in `changed`.
RepricingResult RepricePlanLine(DbConnection& connection, const QString& jhdm, const QString& pmdm);
