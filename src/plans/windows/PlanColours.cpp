/*
 * Installs row-colour callbacks on grids. Each callback finds a field's column by its FieldName
 * header, case-insensitively, reads the row's raw value, and returns red or an invalid colour.
 * Plans and lines are judged by lookups into a PlanProgress held by reference, so that object has
 * to outlive the grids.
 */
#include "PlanColours.h"

#include "DataGrid.h"
#include "ModelRoles.h"
#include "PlanProgress.h"

#include <QAbstractItemModel>

namespace {

int columnOf(const QAbstractItemModel& model, const QString& field) {
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal, ModelRoles::FieldName)
                .toString()
                .compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// A missing field yields a null QVariant, which reads as an empty string or 0 in the callbacks.
QVariant raw(const QAbstractItemModel& model, int row, const QString& field) {
    const int column = columnOf(model, field);
    return column < 0 ? QVariant() : model.index(row, column).data(ModelRoles::RawValue);
}

} // namespace

namespace PlanColours {

void colourPlans(DataGrid* grid, const PlanProgress& progress, const QString& idField) {
    grid->setRowTextColour([&progress, idField](const QAbstractItemModel& model, int row) {
        return progress.planFinished(raw(model, row, idField).toString()) ? kFinished : QColor();
    });
}

void colourLines(DataGrid* grid, const PlanProgress& progress) {
    grid->setRowTextColour([&progress](const QAbstractItemModel& model, int row) {
        // Because the match is case-insensitive, "ID" also finds a column named id.
        return progress.lineFinished(raw(model, row, QStringLiteral("ID")).toString(),
                                     raw(model, row, QStringLiteral("pmdm")).toString(),
                                     raw(model, row, QStringLiteral("amount")).toDouble())
                   ? kFinished
                   : QColor();
    });
}

void colourCompletion(DataGrid* grid) {
    grid->setRowTextColour([](const QAbstractItemModel& model, int row) {
        const QVariant planned = raw(model, row, QStringLiteral("计划数量"));
        // A null planned quantity is never red. With a planned 0, any row whose completed quantity
        // is 0 or more is red.
        return !planned.isNull() &&
                       raw(model, row, QStringLiteral("完成数量")).toDouble() >= planned.toDouble()
                   ? kFinished
                   : QColor();
    });
}

} // namespace PlanColours
