#pragma once

#include <QString>

class DbConnection;

// Whether piece work was entered against the plan `planId` (any of its lines),
// or against its line for the product `productCode`. Throw DbError.
bool PlanHasRecords(DbConnection& connection, const QString& planId);
bool PlanLineHasRecords(DbConnection& connection, const QString& planId, const QString& productCode);

// Deletes the plan `planId` with all its lines in one write transaction,
// refused when piece work was entered against it (asked again inside the
// transaction, so a record entered meanwhile refuses it too). Throws DbError
// and then changes nothing.
enum class PlanDeletion { Deleted, HasRecords };
PlanDeletion DeletePlan(DbConnection& connection, const QString& planId);
