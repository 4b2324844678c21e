/*
 * Shows a model through a QTableView over a RowFilterProxy, and places, titles and sizes model
 * columns from a list of GridColumn definitions matched by field name. m_definitionOfColumn maps
 * each model column to its definition; the delegate, the editable-column moves and snapshot all
 * read it. With a TableModel, the view's current row and the model's current row follow each other
 * both ways, and m_syncing stops each direction from re-entering the other. A refused move or edit
 * sends the view back to the model's row through a queued call. Title clicks sort through
 * m_sorter, which is chosen by model type, and snapshot collects the visible grid for printing and
 * export.
 */
#include "DataGrid.h"

#include "DbError.h"
#include "GridDelegate.h"
#include "GridFooter.h"
#include "LazyRows.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "QueryModel.h"
#include "RowFilterProxy.h"
#include "ShowErrors.h"
#include "TableModel.h"
#include "TitleHeader.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

DataGrid::DataGrid(Messages& messages, QWidget* parent)
    : QWidget(parent), m_messages(messages), m_view(new QTableView(this)), m_header(new TitleHeader(m_view)),
      m_proxy(new RowFilterProxy(this)) {
    m_view->setObjectName(QStringLiteral("GridView"));
    m_view->setHorizontalHeader(m_header);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(false);
    m_view->setWordWrap(false); // one line per cell, as in a record grid; also keeps painting cheap
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_view->setModel(m_proxy);
    m_view->installEventFilter(this);

    // The delegate reaches column definitions and source rows through these callbacks, so it reads
    // m_definitionOfColumn as the latest applyColumns left it and maps through the current filter.
    m_delegate = new GridDelegate(
        [this](int modelColumn) -> const GridColumn* {
            const int i = m_definitionOfColumn.value(modelColumn, -1);
            return i < 0 ? nullptr : &m_columns[i];
        },
        [this](const QModelIndex& viewIndex) { return m_proxy->mapToSource(viewIndex).row(); }, this);
    m_delegate->setCharWidth(charWidth());
    m_view->setItemDelegate(m_delegate);
    // The call is queued so that it runs after the delegate's own handling of the failure has
    // returned.
    connect(m_delegate, &GridDelegate::editFailed, this, [this](const QString& text) {
        m_messages.show(text);
        // Back to the row whose change was refused.
        if (m_tableModel)
            QMetaObject::invokeMethod(
                this, [this] { syncFromModel(m_tableModel->currentRow()); }, Qt::QueuedConnection);
    });
    connect(m_delegate, &GridDelegate::lookupClosed, this, [this](int modelColumn, int lookupRow) {
        // The column is reported by field name, read through the model's FieldName header role,
        // rather than by model column.
        emit lookupClosed(m_model->headerData(modelColumn, Qt::Horizontal, ModelRoles::FieldName).toString(),
                          lookupRow);
    });

    m_footerWidget = new GridFooter(m_view, this);
    m_footerWidget->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footerWidget);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::syncFromView);
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit doubleClicked(index.row()); });
    // A reset can change the model's columns, so the definitions are matched again.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
}

int DataGrid::charWidth() const {
    // A column's width counts characters as wide as a digit: the widest
    // common ones, so a column of 18 characters shows an identity number whole.
    const QFontMetrics metrics = m_view->fontMetrics();
    // Never below 6 pixels, so widths stay usable even with very small font metrics.
    return std::max({6, metrics.averageCharWidth(), metrics.horizontalAdvance(QLatin1Char('0'))});
}

void DataGrid::setModel(QAbstractItemModel* model) {
    // setModel connects only TableModel signals to this grid, so only those need dropping before
    // the switch.
    if (m_tableModel)
        disconnect(m_tableModel, nullptr, this, nullptr);
    m_model = model;
    m_tableModel = qobject_cast<TableModel*>(model);
    m_proxy->setSourceModel(model);
    // The kept-rows rule is cleared first, so a model that is not a TableModel gets no rule.
    m_proxy->setKeptRows({});
    if (m_tableModel) {
        connect(m_tableModel, &TableModel::currentRowChanged, this, &DataGrid::syncFromModel);
        // A row begun or edited under a filter stays in sight until the
        // filter is applied again.
        m_proxy->setKeptRows([this](int sourceRow) {
            return m_tableModel && m_tableModel->isEditing() && sourceRow == m_tableModel->currentRow();
        });
        // When editing begins on a row the filter hides, a refilter lets the kept-rows rule above
        // bring that row into view.
        connect(m_tableModel, &TableModel::stateChanged, this, [this] {
            if (m_proxy->isFiltered() && m_tableModel->isEditing() &&
                !m_proxy->mapFromSource(m_tableModel->index(m_tableModel->currentRow(), 0)).isValid())
                m_proxy->refilter();
        });
        m_sorter = [this](const QString& field, bool descending) { m_tableModel->sortBy(field, descending); };
    } else if (auto* query = qobject_cast<QueryModel*>(model)) {
        // A lazy list is ordered by its statement, so that the order covers
        // every row and not only those read so far.
        m_sorter = [this, query](const QString& field, bool descending) {
            runShowingErrors(m_messages, [&] { query->sortBy(field, descending); });
            // Read again in the new order, the list starts at its first row.
            setCurrentRow(0);
        };
    }
    // Passes the grid's read-only flag to the new model as well.
    setReadOnly(m_readOnly);
    applyColumns();
    if (m_tableModel && m_tableModel->currentRow() >= 0)
        syncFromModel(m_tableModel->currentRow());
    emit modelChanged();
}

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    applyColumns();
}

int DataGrid::modelColumn(const QString& field) const {
    if (!m_model)
        return -1;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->headerData(c, Qt::Horizontal, ModelRoles::FieldName)
                .toString()
                .compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString DataGrid::fieldTitle(const QString& field) const {
    for (const GridColumn& c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.title;
    return field;
}

void DataGrid::applyColumns() {
    // Cleared first, so with no model or no column list the delegate sees no definitions and the
    // view's columns stay as they were.
    m_definitionOfColumn.clear();
    if (!m_model || m_columns.isEmpty())
        return;
    const int count = m_model->columnCount();
    // Indexed by model column, with -1 where no definition names it. If two definitions name the
    // same field, the later one wins.
    m_definitionOfColumn = QList<int>(count, -1);
    for (int i = 0; i < m_columns.size(); ++i)
        if (const int c = modelColumn(m_columns[i].field); c >= 0)
            m_definitionOfColumn[c] = i;
    // Everything is hidden first, so model columns without a definition stay out of sight; the
    // loop then shows the defined columns in list order.
    for (int c = 0; c < count; ++c)
        m_view->setColumnHidden(c, true);
    int visual = 0;
    const int cw = charWidth();
    for (const GridColumn& column : m_columns) {
        const int c = modelColumn(column.field);
        if (c < 0)
            continue;
        m_model->setHeaderData(c, Qt::Horizontal, column.title.isEmpty() ? column.field : column.title,
                               Qt::DisplayRole);
        m_view->setColumnHidden(c, column.hidden);
        // Room for the centred title and, beside it, the sort mark.
        const int titleWidth = m_view->fontMetrics().horizontalAdvance(column.title) + 32;
        // Width is the larger of the character width and the title width. With 7-pixel characters,
        // widthChars 18 gives 18*7+10 = 136, which beats a 60-pixel title's 92.
        m_view->setColumnWidth(c, std::max(column.widthChars * cw + 10, titleWidth));
        // Each defined column moves to the next visual slot, so the columns follow the list's
        // order whatever order the model has. A definition with no model column takes no slot.
        const int from = m_header->visualIndex(c);
        if (from != visual)
            m_header->moveSection(from, visual);
        ++visual;
    }
    // Footer texts are placed by model column, and those may have moved, so they are laid out
    // again while the footer keeps its shown or hidden state.
    setFooterVisible(!m_footerWidget->isHidden());
}

void DataGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_tableModel)
        m_tableModel->setReadOnly(readOnly);
    m_view->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
}

void DataGrid::setAlternatingColours(bool on) {
    m_view->setAlternatingRowColors(on);
}

void DataGrid::setMultiSelect(bool on) {
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DataGrid::setRowColour(std::function<QColor(const QAbstractItemModel&, int)> colour) {
    m_delegate->setRowColour(std::move(colour));
    m_view->viewport()->update();
}

void DataGrid::setRowTextColour(std::function<QColor(const QAbstractItemModel&, int)> colour) {
    // A copy is kept so that rowTextColour can answer for a row outside of painting.
    m_rowTextColour = colour;
    m_delegate->setRowTextColour(std::move(colour));
    m_view->viewport()->update();
}

QColor DataGrid::rowTextColour(int viewRow) const {
    const int row = sourceRow(viewRow);
    // Gives an invalid colour when no rule is set, there is no model, or the row is out of range.
    return m_rowTextColour && m_model && row >= 0 ? m_rowTextColour(*m_model, row) : QColor();
}

void DataGrid::setTitleSorting(bool on) {
    // Earlier connections are dropped first, so repeated calls never sort twice on one click.
    disconnect(m_header, &QHeaderView::sectionClicked, this, nullptr);
    if (on)
        connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
            clickTitle(m_model->headerData(logical, Qt::Horizontal, ModelRoles::FieldName).toString());
        });
}

void DataGrid::clickTitle(const QString& field) {
    if (m_tableModel && m_tableModel->isEditing()) {
        // An open cell editor hands over what was typed first.
        if (m_view->viewport()->isAncestorOf(QApplication::focusWidget()))
            m_view->setFocus();
        // A pending row that cannot be stored keeps the order and the mark
        // as they are, and says why.
        if (m_tableModel->isEditing() && !runShowingErrors(m_messages, [this] { m_tableModel->post(); }))
            return;
    }
    // The direction flips on every click, whatever the field, and the clicked field is recorded
    // before sorting.
    const bool descending = !m_mlDesc;
    m_mlDesc = descending;
    m_mCurrentTitle = field;
    try {
        if (m_sorter)
            m_sorter(field, descending);
    } catch (const DbError&) {
        // A failed sort leaves the order as it was.
    }
    // The mark goes on the field's model column, with its image chosen by the direction.
    m_header->setTitleImage(modelColumn(field), m_mlDesc ? 0 : 1);
}

QHash<int, QString> DataGrid::footerTextsByColumn() const {
    QHash<int, QString> texts;
    // Footer texts are held by field name, and fields the current model lacks are dropped.
    for (auto it = m_footer.cbegin(); it != m_footer.cend(); ++it)
        if (const int c = modelColumn(it.key()); c >= 0)
            texts.insert(c, it.value());
    return texts;
}

void DataGrid::setFooterVisible(bool on) {
    m_footerWidget->setVisible(on);
    m_footerWidget->setTexts(footerTextsByColumn());
}

void DataGrid::setFooterText(const QString& field, const QString& text) {
    m_footer.insert(field, text);
    setFooterVisible(true);
}

int DataGrid::rowCount() const {
    return m_proxy->rowCount();
}

int DataGrid::currentRow() const {
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int DataGrid::currentSourceRow() const {
    return sourceRow(currentRow());
}

int DataGrid::sourceRow(int viewRow) const {
    // View rows out of range, including -1 for no current row, give -1.
    if (viewRow < 0 || viewRow >= m_proxy->rowCount())
        return -1;
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

void DataGrid::setCurrentRow(int viewRow) {
    if (viewRow < 0 || viewRow >= m_proxy->rowCount())
        return;
    // Keeps the current column when it is visible, otherwise takes the first visual column. max
    // guards against a -1 logical index from an empty header.
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    if (column < 0 || m_view->isColumnHidden(column))
        column = m_header->logicalIndex(0);
    m_view->setCurrentIndex(m_proxy->index(viewRow, std::max(0, column)));
}

void DataGrid::moveToFirstEditableColumn() {
    moveToEditableColumnFrom(0);
}

bool DataGrid::moveToNextEditableColumn() {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() && moveToEditableColumnFrom(m_header->visualIndex(current.column()) + 1);
}

// Scans in visual order from fromVisual and takes the first visible column whose definition is not
// read-only and whose cell reports itself editable. A column with no definition passes the
// read-only test. Returns false and moves nothing when no column qualifies or there is no current
// cell.
bool DataGrid::moveToEditableColumnFrom(int fromVisual) {
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return false;
    for (int visual = fromVisual; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (m_view->isColumnHidden(column))
            continue;
        const int definition = column < m_definitionOfColumn.size() ? m_definitionOfColumn.at(column) : -1;
        if (definition >= 0 && m_columns.at(definition).readOnly)
            continue;
        const QModelIndex index = m_proxy->index(current.row(), column);
        if (!(index.flags() & Qt::ItemIsEditable))
            continue;
        m_view->setCurrentIndex(index);
        return true;
    }
    return false;
}

void DataGrid::commitEditor() {
    QWidget* editor = QApplication::focusWidget();
    // The focus widget is an editor when it sits inside the viewport without being the viewport
    // itself. Emitting commitData and then closeEditor hands its text over and closes it.
    if (editor && editor != m_view->viewport() && m_view->viewport()->isAncestorOf(editor)) {
        emit m_view->itemDelegate()->commitData(editor);
        emit m_view->itemDelegate()->closeEditor(editor);
    }
}

QList<int> DataGrid::selectedSourceRows() const {
    QList<int> rows;
    // Sorted by source row in ascending order. With nothing selected the current row stands in,
    // and the list is empty when there is neither.
    for (const QModelIndex& i : m_view->selectionModel()->selectedRows())
        rows << m_proxy->mapToSource(i).row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && currentSourceRow() >= 0)
        rows << currentSourceRow();
    return rows;
}

QVariant DataGrid::value(int viewRow, const QString& field) const {
    const int c = modelColumn(field);
    if (c < 0 || viewRow < 0 || viewRow >= m_proxy->rowCount())
        return QVariant();
    // Gives the stored value under RawValue, not the display text.
    return m_proxy->index(viewRow, c).data(ModelRoles::RawValue);
}

QVariant DataGrid::currentValue(const QString& field) const {
    // While the model is editing, the value comes from the model's current row rather than from
    // the view's row.
    if (m_tableModel && m_tableModel->isEditing())
        return m_tableModel->value(field);
    return value(currentRow(), field);
}

void DataGrid::syncFromView(const QModelIndex& current, const QModelIndex& previous) {
    // m_syncing is set while syncFromModel moves the view, so the view's resulting signal does not
    // move the model back.
    if (m_syncing)
        return;
    if (m_tableModel && current.isValid()) {
        const int source = m_proxy->mapToSource(current).row();
        // m_syncing stops the model's row change from moving the view again meanwhile, and
        // runShowingErrors reports a refused move.
        if (source != m_tableModel->currentRow()) {
            m_syncing = true;
            const bool moved = runShowingErrors(m_messages, [&] { m_tableModel->setCurrentRow(source); });
            m_syncing = false;
            if (!moved) {
                // Stay on the row whose change could not be posted.
                QMetaObject::invokeMethod(
                    this, [this] { syncFromModel(m_tableModel->currentRow()); }, Qt::QueuedConnection);
                return;
            }
        }
    }
    Q_UNUSED(previous);
    // Emitted with the view row, not the source row.
    emit currentRowChanged(current.isValid() ? current.row() : -1);
}

void DataGrid::syncFromModel(int sourceRow) {
    if (m_syncing || !m_model)
        return;
    m_syncing = true;
    const QModelIndex source = m_model->index(sourceRow, 0);
    const QModelIndex viewIndex = m_proxy->mapFromSource(source);
    // A source row the filter hides, or -1, clears the view's current index, and listeners then
    // get -1.
    if (viewIndex.isValid()) {
        int column =
            m_view->currentIndex().isValid() ? m_view->currentIndex().column() : m_header->logicalIndex(0);
        m_view->setCurrentIndex(m_proxy->index(viewIndex.row(), column));
    } else {
        m_view->setCurrentIndex(QModelIndex());
    }
    m_syncing = false;
    emit currentRowChanged(viewIndex.isValid() ? viewIndex.row() : -1);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the view itself, with a TableModel set, are examined; every other event
    // passes on unchanged.
    if (watched == m_view && event->type() == QEvent::KeyPress && m_tableModel) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An open cell editor takes Escape itself; one reaching the view
        // cancels the row's pending change, as in a dataset grid.
        if (key->key() == Qt::Key_Escape && m_tableModel->isEditing()) {
            m_tableModel->cancel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

GridSnapshot DataGrid::snapshot() const {
    GridSnapshot s;
    // Runs before the rows are counted, so the rows it brings in become part of the snapshot.
    fetchAllRows(*m_proxy);
    QList<int> columns;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (m_view->isColumnHidden(logical))
            continue;
        columns << logical;
        GridSnapshot::Column c;
        c.title = m_proxy->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        // Converts pixel width back to characters, at least 1: a 136-pixel column at 7 pixels per
        // character gives 19.
        c.widthChars = std::max(1, m_view->columnWidth(logical) / charWidth());
        s.columns << c;
    }
    // The last column fills a wide window; printed and exported it keeps the
    // width it is defined with, so that it does not squeeze the others.
    if (!columns.isEmpty() && m_header->stretchLastSection()) {
        const int def = m_definitionOfColumn.value(columns.last(), -1);
        if (def >= 0)
            s.columns.last().widthChars = std::min(s.columns.last().widthChars, m_columns[def].widthChars);
    }
    // A column is numeric only when it has at least one non-null raw value and every non-null
    // value is a Double, LongLong or Int. An all-null column is not numeric.
    QList<bool> numeric(columns.size(), true);
    QList<bool> seen(columns.size(), false);
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) {
            const QModelIndex index = m_proxy->index(r, columns[i]);
            QString text = index.data(Qt::DisplayRole).toString();
            const QString field =
                m_model->headerData(columns[i], Qt::Horizontal, ModelRoles::FieldName).toString();
            // A column with a lookup prints the lookup's shown text for the raw value instead of
            // the stored value. If several definitions match, the last one decides.
            for (const GridColumn& gc : m_columns)
                if (gc.field.compare(field, Qt::CaseInsensitive) == 0 && gc.lookup.model &&
                    !gc.lookup.showField.isEmpty())
                    text = GridDelegate::lookupText(gc.lookup, index.data(ModelRoles::RawValue));
            const QVariant raw = index.data(ModelRoles::RawValue);
            if (!raw.isNull()) {
                seen[i] = true;
                const int t = raw.metaType().id();
                if (t != QMetaType::Double && t != QMetaType::LongLong && t != QMetaType::Int)
                    numeric[i] = false;
            }
            row << text;
        }
        s.rows << row;
    }
    for (int i = 0; i < columns.size(); ++i)
        s.columns[i].numeric = numeric[i] && seen[i];
    if (!m_footerWidget->isHidden()) {
        const QHash<int, QString> footer = footerTextsByColumn();
        // Gives one footer text per exported column, in the same order, and an empty text where
        // the field has none.
        for (int logical : columns)
            s.footer << footer.value(logical);
    }
    s.alternatingColours = m_view->alternatingRowColors();
    return s;
}
