/*
 * A window for editing one table on ADOConnection1. The grid at the top shows the rows and lets
 * the user choose one, while editors added with addField below it are loaded from the current row
 * by FieldBinder. The buttons add, delete, edit, store, drop and quit. Storing and dropping go to
 * TableModel, whose currentRowChanged, afterPost and afterCancel signals reload the fields. open
 * opens the table, selects the first row and loads the fields. Most database calls run through
 * runShowingErrors with the window's messages.
 */
#include "RecordEditWindow.h"

#include "DataGrid.h"
#include "DbError.h"
#include "EnterMovesFocus.h"
#include "FieldBinder.h"
#include "Messages.h"
#include "ShowErrors.h"
#include "StatusPanels.h"
#include "TDataModule1.h"
#include "TableModel.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSaveRefused = QStringLiteral("数据错误,无法保存,请检查编号是否重复或其他数据是否存在问题");

} // namespace

RecordEditWindow::RecordEditWindow(WindowContext& context, const QString& title, const QString& table,
                                   const QList<GridColumn>& columns, QWidget* parent)
    : QWidget(parent), m_services(context.services), m_table(new TableModel(context.dm.ADOConnection1, this)),
      m_binder(new FieldBinder(*m_table, this)), m_grid(new DataGrid(context.services.messages, this)),
      m_fields(new QFormLayout), m_status(new StatusPanels(this)) {
    // Closing the window deletes it, so closeEvent is the last chance to keep an edit.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setWindowTitle(title);

    m_table->setTable(table);
    m_grid->setModel(m_table);
    m_grid->setColumns(columns);
    // The grid only shows and chooses rows; the table itself stays editable
    // for the fields below.
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter takes Enter on the grid; see eventFilter.
    m_grid->view()->installEventFilter(this);

    m_fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    struct ButtonText {
        const char* caption;
        const char* objectName;
    };
    // The order must follow Button, since button() indexes m_buttons by its value; & marks the
    // Alt-key letter.
    const ButtonText texts[] = {{"增加&A", "Add"},  {"删除&D", "Delete"}, {"编辑&E", "Edit"},
                                {"确定&S", "Save"}, {"取消&C", "Cancel"}, {"退出&X", "Quit"}};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const ButtonText& t : texts) {
        auto* b = new QPushButton(QString::fromUtf8(t.caption), this);
        b->setObjectName(QString::fromLatin1(t.objectName));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        m_buttons << b;
    }
    buttons->addStretch();
    connect(button(Button::Add), &QPushButton::clicked, this, &RecordEditWindow::addRow);
    connect(button(Button::Delete), &QPushButton::clicked, this, &RecordEditWindow::deleteRow);
    connect(button(Button::Edit), &QPushButton::clicked, this, &RecordEditWindow::editRow);
    connect(button(Button::Save), &QPushButton::clicked, this, &RecordEditWindow::saveRow);
    connect(button(Button::Cancel), &QPushButton::clicked, this, &RecordEditWindow::cancelRow);
    connect(button(Button::Quit), &QPushButton::clicked, this, &QWidget::close);

    m_status->setText(QStringLiteral("提示：增加和修改操作请在画面下方编辑，画面上方是不可编辑的。"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(m_grid, 1);
    auto* fieldBox = new QHBoxLayout;
    fieldBox->addLayout(m_fields);
    fieldBox->addStretch();
    layout->addLayout(fieldBox);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    // The fields follow the current row and whatever ends an edit.
    connect(m_table, &TableModel::currentRowChanged, this, &RecordEditWindow::loadFields);
    connect(m_table, &TableModel::afterPost, this, &RecordEditWindow::loadFields);
    connect(m_table, &TableModel::afterCancel, this, &RecordEditWindow::loadFields);
    // Binder failures are shown as plain messages.
    connect(m_binder, &FieldBinder::failed, this,
            [this](const QString& text) { m_services.messages.show(text); });
    EnterMovesFocus::install(this);
    resize(560, 460);
}

QPushButton* RecordEditWindow::button(Button which) const {
    return m_buttons.at(int(which));
}

QString RecordEditWindow::statusText() const {
    return m_status->text();
}

void RecordEditWindow::addField(const QString& title, QWidget* editor) {
    auto* label = new QLabel(title, this);
    // A & in the title gives an Alt shortcut that focuses the editor.
    label->setBuddy(editor);
    m_fields->addRow(label, editor);
    // Only the first editor added is remembered, and focusFirstField goes there.
    if (m_firstField == nullptr)
        m_firstField = editor;
}

void RecordEditWindow::addNote(const QString& text, const QString& objectName) {
    auto* note = new QLabel(text, this);
    note->setObjectName(objectName);
    note->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    // The single-argument addRow spans both columns of the form.
    m_fields->addRow(note);
}

void RecordEditWindow::open() {
    // The first row is chosen and the fields loaded whether or not the open succeeded.
    runShowingErrors(m_services.messages, [this] { m_table->open(); });
    if (m_table->recordCount() > 0)
        m_grid->setCurrentRow(0);
    loadFields();
}

void RecordEditWindow::loadFields() {
    m_binder->load();
}

void RecordEditWindow::focusFirstField() {
    if (m_firstField == nullptr)
        return;
    m_firstField->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(m_firstField))
        edit->selectAll();
}

void RecordEditWindow::addRow() {
    // A pending change is stored first; when that is refused the row stays.
    if (m_table->isModified() && !runShowingErrors(m_services.messages, [this] { m_table->post(); }))
        return;
    runShowingErrors(m_services.messages, [this] {
        // cancel ends an edit that holds no change before append starts the new row.
        m_table->cancel();
        m_table->append();
    });
    // The grid's selection is set to the model's current row, which is the appended one.
    m_grid->setCurrentRow(m_table->currentRow());
    loadFields();
    focusFirstField();
}

void RecordEditWindow::deleteRow() {
    if (!mayDelete())
        return;
    if (!m_services.messages.ask(QStringLiteral("是否确定要删除记录"), QStringLiteral("确认删除"),
                                 MessageIcon::Question))
        return;
    // Checked after the question, so an empty table ends quietly once the user has confirmed.
    if (m_table->recordCount() == 0)
        return;
    runShowingErrors(m_services.messages, [this] { m_table->deleteCurrent(); });
    loadFields();
}

// Starts an edit of the current row (a new row when there is none) and puts
// the focus where it begins.
void RecordEditWindow::editRow() {
    // An edit already running is not restarted, so Edit then only moves the focus.
    if (!m_table->isEditing() && !runShowingErrors(m_services.messages, [this] { m_table->edit(); }))
        return;
    focusFirstField();
}

void RecordEditWindow::saveRow() {
    if (!m_table->isModified()) {
        // An edit begun without a change ends here, so 退出 need not ask.
        m_table->cancel();
        m_services.messages.show(QStringLiteral("您没有修改任何数据,无需保存!"));
        return;
    }
    // Only DbError is caught, and its text is replaced by kSaveRefused.
    try {
        m_table->post();
    } catch (const DbError&) {
        m_services.messages.show(kSaveRefused);
    }
}

void RecordEditWindow::cancelRow() {
    // afterCancel, connected in the constructor, reloads the fields.
    m_table->cancel();
}

void RecordEditWindow::moveToNextColumn() {
    QTableView* view = m_grid->view();
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    const QHeaderView* header = view->horizontalHeader();
    const int count = header->count();
    // The walk follows visual order, skips hidden columns and wraps from the end to the start.
    // With three columns, the last hidden and the second current, Enter goes to the first.
    int visual = header->visualIndex(current.column());
    for (int step = 0; step < count; ++step) {
        visual = (visual + 1) % count;
        const int logical = header->logicalIndex(visual);
        if (!view->isColumnHidden(logical)) {
            // Only the column changes; the row stays.
            view->setCurrentIndex(current.sibling(current.row(), logical));
            return;
        }
    }
}

bool RecordEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter counts; Enter with Shift, Ctrl or Alt reaches the view unchanged.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            moveToNextColumn();
            // Returning true keeps the view from handling the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecordEditWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred only on the first show, so a window the user moved stays where it is when shown
    // again.
    if (m_centred)
        return;
    m_centred = true;
    if (QWidget* owner = parentWidget()) {
        QRect frame = frameGeometry();
        // owner->window() is the top-level window holding the parent, so the window is centred
        // over it even when the parent is a child widget.
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
}

void RecordEditWindow::closeEvent(QCloseEvent* event) {
    if (m_table->isEditing()) {
        if (!m_services.messages.ask(QStringLiteral("如果退出将丢失您所作的修改,是否确定要退出"),
                                     QStringLiteral("确认退出"), MessageIcon::Question)) {
            // Ignoring the event keeps the window open with the edit intact.
            event->ignore();
            return;
        }
        // The edit is dropped before closing, and nothing is stored.
        m_table->cancel();
    }
    event->accept();
}
