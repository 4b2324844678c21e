#include "BatchNumber.h"

#include "PreparedStatement.h"

QString FreeBatchNumber(DbConnection& account, const QString& base) {
    PreparedStatement taken(account, QStringLiteral("SELECT count(*) FROM sfgzb WHERE pc = :pc"));
    QString candidate = base;
    // Each candidate appends its counter to the base, never to an earlier candidate.
    for (int counter = 1; taken.scalar({{QStringLiteral(":pc"), candidate}}).toLongLong() > 0; ++counter)
        candidate = base + QLatin1Char('-') + QString::number(counter);
    return candidate;
}
