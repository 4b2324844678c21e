/*
 * Runs the delete and correct commands of a piece-work list against the grid's model, reading
 * fields by their column titles. Deleting collects the serial numbers of the chosen rows, passes
 * them to DeletePieceWork in one call and then reloads. Correcting opens TFormXgJjgzl for the
 * current row, reloads and selects that row again.
 */
#include "PieceWorkListCommands.h"

#include "DataGrid.h"
#include "FilterExpression.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "PieceWorkChanges.h"
#include "TDataModule1.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QTableView>

PieceWorkListCommands::PieceWorkListCommands(WindowContext& context, DataGrid* grid,
                                             QAbstractItemModel* model, std::function<void()> reload,
                                             bool review, QObject* parent)
    : QObject(parent), m_context(context), m_grid(grid), m_model(model), m_reload(std::move(reload)),
      m_review(review) {}

QVariant PieceWorkListCommands::rowValue(const QAbstractItemModel* model, int row, const QString& field) {
    // A model without that column gives a null QVariant, which converts to 0 or empty text.
    const int column = findFieldColumn(*model, field);
    if (column < 0 || row < 0)
        return {};
    return model->data(model->index(row, column), ModelRoles::RawValue);
}

void PieceWorkListCommands::deleteSelected() {
    Messages& messages = m_context.services.messages;
    const QList<int> rows = m_grid->selectedSourceRows();
    if (rows.isEmpty()) {
        messages.show(QStringLiteral("请选择要删除的记录!(选择方法:按住ctrl或shift键,点相关记录)"));
        return;
    }
    if (!messages.ask(QStringLiteral("您选择了%1条记录要被删除,确认吗?").arg(rows.size())))
        return;
    QList<ChosenRecord> chosen;
    for (int row : rows) {
        const QString name = rowValue(m_model, row, QStringLiteral("姓名")).toString();
        // In the review, a paid row is reported by name and skipped while the others still go.
        // With three rows selected and one paid, two are deleted.
        if (m_review && rowValue(m_model, row, QStringLiteral("有效标志")).toInt() == 0) {
            messages.show(name + kPaidCannotDelete);
            continue;
        }
        chosen.append({rowValue(m_model, row, QStringLiteral("流水号")).toLongLong(), name});
    }
    if (chosen.isEmpty())
        return;
    const QString error = DeletePieceWork(m_context.dm.ADOConnection1, chosen);
    if (!error.isEmpty()) {
        messages.show(error);
        return;
    }
    // Only a successful delete reloads the rows and clears the selection.
    m_reload();
    m_grid->view()->clearSelection();
}

void PieceWorkListCommands::correctCurrent() {
    const int row = m_grid->currentSourceRow();
    if (row < 0)
        return;
    if (m_review && rowValue(m_model, row, QStringLiteral("有效标志")).toInt() == 0) {
        m_context.services.messages.show(kPaidCannotChange);
        return;
    }
    const qint64 xh = rowValue(m_model, row, QStringLiteral("流水号")).toLongLong();
    m_context.open(QStringLiteral("TFormXgJjgzl"), m_grid->window(), {{QStringLiteral("xh"), xh}});
    // Reloading can reorder or drop rows, so the record is found again by its serial number rather
    // than by its old position.
    m_reload();
    // The corrected record, when it is still among the rows read.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (m_grid->value(r, QStringLiteral("流水号")).toLongLong() == xh) {
            m_grid->setCurrentRow(r);
            break;
        }
}
