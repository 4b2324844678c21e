#pragma once

#include "DbError.h"

#include <QDateTime>
#include <QString>

#include <optional>

class TDataModule1;

// What the piece-work entry window holds when its clerk saves: the texts of
// its boxes as they stand and the work date with its time of day.
struct PieceWorkEntry {
    QString employeeName; // empty when the number was not found
    qint32 employeeSerial = 0;
    QString planCode;
    QString productCode;
    QString productName; // empty when plan and product are not a plan line
    QString processCode;
    QString processName; // empty when the process is not one of the product's
    QString workshopCode;
    QString quantity;
    QString unitPrice;
    QString operatorName;
    QDateTime workDate;
};

// The box a refused save puts the focus on.
enum class EntryBox { Employee, Quantity, Process, Plan };

struct EntryRefusal {
    QString message;
    EntryBox focus;
    // The plan check refused: the status bar also says "没有保存!".
    bool overPlan = false;
};

// The checks of the entry's boxes, in order, up to the quantity being above
// zero; the first that fails.
std::optional<EntryRefusal> CheckPieceWorkEntry(const PieceWorkEntry& entry);

// Saves one entry: the box checks, then in one write transaction taken at
// once (so no other clerk's record can come between) the plan check against
// every record committed so far, the insert and the rewrite of the plan
// line's finished flag. All of it is written or none.
struct PieceWorkSaveResult {
    enum Outcome { Saved, Refused, Failed };
    Outcome outcome = Failed;
    EntryRefusal refusal; // Refused
    QString error;        // Failed: what went wrong
    // Failed: the database error, for the window to show.
    std::optional<DbError> failure;
};
PieceWorkSaveResult SavePieceWork(TDataModule1& dm, const PieceWorkEntry& entry);

// Rewrites the finished flag of the plan line (plan code, product code) from
// what is recorded on it now, as every save and correction does; a line that
// does not exist has no flag to keep. Throws DbError when the database
// refuses.
void RewritePlanLineFlag(TDataModule1& dm, const QString& planCode, const QString& productCode);

// The message of the plan check.
inline const QString kOverPlanMessage =
    QStringLiteral("您录入的数量已经超过了当前生产计划数量，不能保存，请检查是否数量录入有误！");
