#pragma once

#include "WindowContext.h"

#include <QObject>
#include <QVariant>
#include <functional>

class DataGrid;
class QAbstractItemModel;

// What the piece-work lists share: deleting the selected rows and correcting
// the current one in TFormXgJjgzl, each followed by reading the rows again.
// In the review's variant rows already paid are skipped by name and a paid
// row cannot be corrected.
class PieceWorkListCommands : public QObject {
    Q_OBJECT
public:
    PieceWorkListCommands(WindowContext& context, DataGrid* grid, QAbstractItemModel* model,
                          std::function<void()> reload, bool review, QObject* parent);

    void deleteSelected();
    void correctCurrent();

    // A field of a model row by name; null when there is no such field.
    static QVariant rowValue(const QAbstractItemModel* model, int row, const QString& field);

private:
    WindowContext& m_context;
    DataGrid* m_grid;
    QAbstractItemModel* m_model;
    std::function<void()> m_reload;
    bool m_review;
};
