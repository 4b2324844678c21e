/*
 * Builds a record navigator for a DataGrid: a flowing row of icon buttons, each backed by a
 * QAction that calls trigger, with separator lines between button groups. trigger moves the grid's
 * current row, drives the grid's TableModel through insert, delete, edit, post, cancel and
 * refresh, keeps one bookmark, or opens the filter, locate, search and record view dialogs. After
 * every button, and whenever the current row or the model's state changes, updateStates enables
 * only what applies. The constructor re-follows the grid's model each time it changes, dropping
 * the bookmark.
 */
#include "RecordNavigator.h"

#include "DataGrid.h"
#include "DbError.h"
#include "FilterDialog.h"
#include "FlowLayout.h"
#include "LazyRows.h"
#include "LocateDialog.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "NavigatorIcons.h"
#include "QueryModel.h"
#include "RecordView.h"
#include "RowFilterProxy.h"
#include "SearchDialog.h"
#include "ShowErrors.h"
#include "TableModel.h"

#include <QAction>
#include <QFrame>
#include <QTableView>
#include <QToolButton>

namespace {

struct ButtonText {
    const char* objectName;
    const char* hint;
};

// Each entry is looked up by its Button value in the constructor, so the entries follow the enum's
// order.
const ButtonText kButtons[] = {
    {"NavFirst", "第一条记录"},     {"NavPriorPage", "向前10条"},    {"NavPrior", "上一条记录"},
    {"NavNext", "下一条记录"},      {"NavNextPage", "向后10条"},     {"NavLast", "最后一条记录"},
    {"NavInsert", "增加记录"},      {"NavDelete", "删除记录"},       {"NavEdit", "修改记录"},
    {"NavPost", "保存修改"},        {"NavCancel", "取消修改"},       {"NavRefresh", "刷新数据"},
    {"NavSetBookmark", "设置书签"}, {"NavGotoBookmark", "返回书签"}, {"NavFilter", "筛选"},
    {"NavRecordView", "记录查看"},  {"NavLocate", "查找"},           {"NavSearch", "搜索"},
};

constexpr int kPage = 10;

} // namespace

QList<RecordNavigator::Button> RecordNavigator::allButtons() {
    QList<Button> all;
    for (int b = First; b <= Search; ++b)
        all << Button(b);
    return all;
}

QList<RecordNavigator::Button> RecordNavigator::browseButtons() {
    return {First,       PriorPage,    Prior,  Next,       NextPage, Last,  Refresh,
            SetBookmark, GotoBookmark, Filter, RecordView, Locate,   Search};
}

RecordNavigator::RecordNavigator(DataGrid* grid, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_layout(new FlowLayout(this, 1)) {
    setObjectName(QStringLiteral("RecordNavigator"));
    // A click on a button keeps the keyboard in the grid (or brings it
    // there): without this a window docked in the main window would hand the
    // focus to its frame, and the grid would take that for being left.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(grid->view());
    for (int b = First; b <= Search; ++b) {
        auto* a = new QAction(NavigatorIcons::icon(b), QString::fromUtf8(kButtons[b].hint), this);
        a->setObjectName(QString::fromLatin1(kButtons[b].objectName));
        a->setToolTip(a->text());
        connect(a, &QAction::triggered, this, [this, b] { trigger(Button(b)); });
        m_actions.insert(b, a);
        QToolButton* button = addToolButton(a->objectName(), Qt::ToolButtonIconOnly);
        button->setDefaultAction(a);
        // A button follows its action's visibility, as in a tool bar.
        connect(a, &QAction::changed, button, [button, a] { button->setVisible(a->isVisible()); });
        // A line follows Last, Refresh and GotoBookmark, splitting the buttons into four groups;
        // each line is kept with its group's last button for setButtons.
        if (b == Last || b == Refresh || b == GotoBookmark)
            m_groupLines.append({b, addSeparator()});
    }
    connect(grid, &DataGrid::currentRowChanged, this, &RecordNavigator::updateStates);
    // The grid may get its model after the navigator is built.
    auto followModel = [this] {
        // Drops the previous model's connection before following a new one, so an old model can no
        // longer update this navigator.
        if (m_followed)
            disconnect(m_followed);
        if (m_forgetBookmark)
            disconnect(m_forgetBookmark);
        if (TableModel* model = m_grid->tableModel()) {
            m_followed = connect(model, &TableModel::stateChanged, this, &RecordNavigator::updateStates);
        } else if (QAbstractItemModel* model = m_grid->model()) {
            // A bookmark in a list without keys is a row number, which means
            // nothing once the list is read again.
            m_forgetBookmark = connect(model, &QAbstractItemModel::modelReset, this, [this] {
                m_bookmarkRow = -1;
                m_bookmark.clear();
                updateStates();
            });
        }
        // A bookmark never carries over to another model.
        m_bookmarkRow = -1;
        m_bookmark.clear();
        updateStates();
    };
    connect(grid, &DataGrid::modelChanged, this, followModel);
    followModel();
}

void RecordNavigator::setButtons(const QList<Button>& buttons) {
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setVisible(buttons.contains(Button(it.key())));
    // A line shows only between two groups that both keep a button.
    int groupStart = First;
    // "before" looks only at the group's own buttons, "after" at every later button. Keeping only
    // First and Filter shows the line after Last, but hides the lines after Refresh and
    // GotoBookmark, whose groups keep nothing.
    for (const auto& [last, line] : m_groupLines) {
        bool before = false;
        bool after = false;
        for (int b = groupStart; b <= Search; ++b)
            (b <= last ? before : after) |= buttons.contains(Button(b));
        line->setVisible(before && after);
        groupStart = last + 1;
    }
}

QToolButton* RecordNavigator::addToolButton(const QString& objectName, Qt::ToolButtonStyle style) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setToolButtonStyle(style);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    button->setFocusPolicy(Qt::NoFocus);
    m_layout->addWidget(button);
    return button;
}

QFrame* RecordNavigator::addSeparator() {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(6, 24);
    m_layout->addWidget(line);
    return line;
}

QToolButton* RecordNavigator::addButton(const QString& caption, const QString& hint,
                                        const QString& objectName) {
    addSeparator();
    QToolButton* button = addToolButton(objectName, Qt::ToolButtonTextOnly);
    button->setText(caption);
    button->setToolTip(hint.isEmpty() ? caption : hint);
    return button;
}

bool RecordNavigator::run(const std::function<void()>& step) {
    return runShowingErrors(m_grid->messages(), step);
}

void RecordNavigator::move(int delta) {
    const int rows = m_grid->rowCount();
    if (rows == 0)
        return;
    // With no current row (-1), moving starts from the first row.
    const int from = std::max(0, m_grid->currentRow());
    // The target is clamped into the loaded rows: from row 20 of 25, NextPage gives clamp(30, 0,
    // 24) = 24; from row 3, PriorPage gives 0.
    m_grid->setCurrentRow(std::clamp(from + delta, 0, rows - 1));
}

void RecordNavigator::trigger(Button button) {
    TableModel* model = m_grid->tableModel();
    switch (button) {
    case First:
        m_grid->setCurrentRow(0);
        break;
    case PriorPage:
        move(-kPage);
        break;
    case Prior:
        move(-1);
        break;
    case Next:
        move(1);
        break;
    case NextPage:
        move(kPage);
        break;
    case Last:
        // All rows are fetched first so Last reaches the true last row, not the last row loaded so
        // far.
        fetchAllRows(*m_grid->proxy());
        m_grid->setCurrentRow(m_grid->rowCount() - 1);
        break;
    case Insert:
        // Focus moves to the new row only when the insert went through.
        if (model && run([model] { model->insert(); })) {
            m_grid->moveToFirstEditableColumn();
            m_grid->view()->setFocus();
        }
        break;
    case Delete:
        if (!model || model->currentRow() < 0)
            break;
        if (!m_confirmDelete.isEmpty() && !m_grid->messages().ask(m_confirmDelete))
            break;
        try {
            model->deleteCurrent();
            emit deleted();
        } catch (const DbError& e) {
            // A refusal because related records exist shows the configured text first; the
            // database text is shown either way, and deleted is emitted only on success.
            if (!m_deleteRefused.isEmpty() && DbErrorText::isRelatedRecordsExist(e.text()))
                m_grid->messages().show(m_deleteRefused);
            m_grid->messages().show(e.text());
        }
        break;
    case Edit:
        if (model)
            run([model] { model->edit(); });
        break;
    case Post:
        if (model)
            run([model] { model->post(); });
        break;
    case Cancel:
        if (model)
            model->cancel();
        break;
    case Refresh:
        if (model) {
            run([model] {
                // Pending edits are posted before the refresh so they are not thrown away.
                model->post();
                model->refresh();
            });
        } else if (auto* query = qobject_cast<QueryModel*>(m_grid->model())) {
            run([query] { query->reopen(); });
        }
        // Emitted whatever model the grid has and whether or not the refresh succeeded.
        emit refreshed();
        break;
    case SetBookmark:
        m_bookmarkRow = m_grid->currentSourceRow();
        // With a TableModel the bookmark is the row's key, so it still finds the record after
        // sorting, filtering or refreshing; otherwise it is the source row number.
        m_bookmark = model ? model->currentKey() : QVariant(m_bookmarkRow);
        break;
    case GotoBookmark:
        if (m_bookmarkRow < 0)
            break;
        if (model) {
            // Scans the view's rows, as loaded so far, for the first one whose key equals the
            // bookmark; no match leaves the current row unchanged.
            for (int viewRow = 0; viewRow < m_grid->rowCount(); ++viewRow)
                if (model->rowKey(m_grid->sourceRow(viewRow)) == m_bookmark) {
                    m_grid->setCurrentRow(viewRow);
                    break;
                }
        } else {
            const QModelIndex index =
                m_grid->proxy()->mapFromSource(m_grid->model()->index(m_bookmarkRow, 0));
            // A bookmarked row now filtered out maps to an invalid index and is not moved to.
            if (index.isValid())
                m_grid->setCurrentRow(index.row());
        }
        break;
    case Filter:
        openFilter();
        break;
    case RecordView:
        openRecordView();
        break;
    case Locate:
        openLocate();
        break;
    case Search:
        openSearch();
        break;
    }
    // States are refreshed after every button, since a move or a model call may change what
    // applies.
    updateStates();
}

void RecordNavigator::openFilter() {
    QList<FilterField> fields;
    QStringList names = m_filterFields;
    // With no fields configured, the filter offers every visible column.
    if (names.isEmpty())
        for (const GridColumn& c : m_grid->columns())
            if (!c.hidden)
                names << c.field;
    for (const QString& name : names)
        fields.append({name, m_grid->fieldTitle(name)});
    FilterDialog::run(this, *m_grid->proxy(), fields, m_filterTitle);
}

void RecordNavigator::openLocate() {
    LocateDialog::run(*m_grid->view(), m_grid->messages(), this, m_locateTitle);
}

void RecordNavigator::openSearch() {
    SearchDialog::run(*m_grid->view(), this, m_searchTitle);
}

void RecordNavigator::openRecordView() {
    // A pending edit is posted first so the record view shows the saved record.
    if (TableModel* model = m_grid->tableModel(); model && model->isEditing())
        run([model] { model->post(); });
    RecordView::run(*m_grid->view(), m_grid->messages(), this);
}

void RecordNavigator::updateStates() {
    TableModel* model = m_grid->tableModel();
    // Editing needs an open, writable model on a grid that is not read-only.
    const bool editable = model && model->isOpen() && !model->isReadOnly() && !m_grid->isReadOnly();
    const bool editing = model && model->isEditing();
    const int row = m_grid->currentRow();
    const int rows = m_grid->rowCount();
    m_actions[First]->setEnabled(row > 0);
    m_actions[PriorPage]->setEnabled(row > 0);
    m_actions[Prior]->setEnabled(row > 0);
    // A list never read has no columns, yet says it can fetch more.
    const bool more =
        m_grid->model() && m_grid->model()->columnCount() > 0 && m_grid->proxy()->canFetchMore({});
    // Forward moves stay enabled at the last loaded row while more rows can still be fetched.
    m_actions[Next]->setEnabled(row + 1 < rows || more);
    m_actions[NextPage]->setEnabled(row + 1 < rows || more);
    m_actions[Last]->setEnabled(row + 1 < rows || more);
    m_actions[Insert]->setEnabled(editable);
    m_actions[Delete]->setEnabled(editable && row >= 0);
    m_actions[Edit]->setEnabled(editable && !editing && row >= 0);
    m_actions[Post]->setEnabled(editing);
    m_actions[Cancel]->setEnabled(editing);
    m_actions[GotoBookmark]->setEnabled(m_bookmarkRow >= 0);
}
