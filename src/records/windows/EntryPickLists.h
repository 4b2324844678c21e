#pragma once

#include "DbQuery.h"
#include "GridColumn.h"
#include "WindowContext.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// A code box with a "…" button beside it that runs `pick`; the button is
// named "Pick" + the box's name and takes no focus, so Enter skips it.
QWidget* WithPickButton(QLineEdit* box, const std::function<void()>& pick);
// Shows a pick list over the rows of `sql` on the account database; the
// fields of `columns` of the row taken, or nothing (a failing statement is
// shown).
std::optional<QVariantMap> PickRow(WindowContext& context, QWidget* parent, const QString& title,
                                   const QString& sql, const SqlParams& params,
                                   const QList<GridColumn>& columns);

// The employee pick list of the piece-work entry: a list of zgqk (employees
// who have not left) in which the clerk may also append a row ("新增") or
// delete the current one ("删除"). Every failure is reported. Deleting an
// employee deletes his records with him, so it asks as the employee
// maintenance does and offers to mark him as left instead. A row being edited
// is posted when the list closes; a refused one is reported and dropped. The
// code of the row taken, or nothing. (The workshop pick list is the master
// data's PickWorkshop.)
std::optional<QString> PickEmployee(WindowContext& context, QWidget* parent);

// The plan box of the piece-work entries: a plan code taken from the list of
// unfinished plan lines, or typed. The line last taken from the list is
// remembered, so that its product goes with its code; a typed code stands for
// the plan's first unfinished line.
class PlanLineBox {
public:
    // The plan line a code stands for: its product (empty when there is no
    // such line), the product's name and unit, and the planned amount (0).
    struct Line {
        QString productCode;
        QString productName;
        QString unit;
        double amount = 0;
    };

    // Shows the unfinished plan lines, the plan code titled `codeTitle`; the
    // code taken, or nothing.
    std::optional<QString> pick(WindowContext& context, QWidget* parent, const QString& codeTitle);
    Line lookUp(TDataModule1& dm, const QString& code) const;

private:
    QString m_pickedPlan;
    QString m_pickedProduct;
};

// The process of a product: its name and its standard unit price as decimal
// text, "0" when the product has no such process.
struct ProcessPrice {
    QString name;
    QString price;
};
ProcessPrice LookUpProcess(TDataModule1& dm, const QString& productCode, const QString& processCode);
