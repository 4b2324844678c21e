/*
 * A widget with two grids, employees still to choose and employees chosen, and buttons between
 * them, all reading and changing through an EmployeeSelectionSource. Every change goes through
 * change(), which runs the source's operation, reopens both lists with openLists and then emits
 * selectionChanged. The number drop-down is filled lazily: openLists marks it stale, and
 * fillNumbers reads it when eventFilter sees focus, a click or a key on the box. m_open records
 * whether the last opening succeeded and guards each action.
 */
#include "EmployeeSelectionPanel.h"

#include "DataGrid.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "QueryModel.h"
#include "ShowErrors.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The field names must match the columns the source's statements return, since the selection
// handlers read the current row by name.
const QList<GridColumn> kEmployeeColumns{{QStringLiteral("bh"), QStringLiteral("职工编号"), 8, true},
                                         {QStringLiteral("xm"), QStringLiteral("姓名"), 8, true},
                                         {QStringLiteral("cjdm"), QStringLiteral("车间代码"), 6, true}};

// A drop-down whose list shows every column of its model with titles; the
// box holds the first column's value and takes typed text.
QComboBox* listBox(QAbstractItemModel* model, const QString& objectName, QWidget* parent) {
    // Editable with NoInsert: typed text stays in the edit field and is never added to the model.
    // The table view lets the open list show every column while the box's value is column 0.
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    auto* view = new QTableView(box);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setMinimumWidth(220);
    box->setModel(model);
    box->setView(view);
    box->setModelColumn(0);
    return box;
}

} // namespace

EmployeeSelectionPanel::EmployeeSelectionPanel(Messages& messages, EmployeeSelectionSource& source,
                                               QWidget* parent)
    : QWidget(parent), m_messages(messages), m_source(source), m_unselectedGrid(new DataGrid(messages, this)),
      m_selectedGrid(new DataGrid(messages, this)),
      m_unselectedHeading(new QLabel(QStringLiteral("待选择的职工"), this)),
      m_selectedHeading(new QLabel(QStringLiteral("已选择的职工"), this)),
      m_unselectedHint(new QLabel(QStringLiteral("提示：双击鼠标可以选择职工。"), this)),
      m_selectedHint(new QLabel(QStringLiteral("提示:双击鼠标可以删除已经选择的职工."), this)) {
    setObjectName(QStringLiteral("EmployeeSelectionPanel"));
    // Each list function is called here only to learn its connection; the statements are opened
    // later by openLists and fillNumbers.
    m_unselected = new QueryModel(*source.unselectedList().connection, this);
    m_selected = new QueryModel(*source.selectedList().connection, this);
    // The number drop-down reads the same statement as the grid of employees still to choose.
    m_numbers = new QueryModel(*source.unselectedList().connection, this);
    m_workshops = new QueryModel(*source.workshopList().connection, this);

    m_unselectedGrid->setObjectName(QStringLiteral("UnselectedGrid"));
    m_selectedGrid->setObjectName(QStringLiteral("SelectedGrid"));
    for (DataGrid* grid : {m_unselectedGrid, m_selectedGrid}) {
        grid->setModel(grid == m_unselectedGrid ? m_unselected : m_selected);
        grid->setColumns(kEmployeeColumns);
        grid->setReadOnly(true);
    }
    // Replaces the shared column list for the selected grid only, titling its first column "编号".
    m_selectedGrid->setColumns({{QStringLiteral("bh"), QStringLiteral("编号"), 8, true},
                                {QStringLiteral("xm"), QStringLiteral("姓名"), 8, true},
                                {QStringLiteral("cjdm"), QStringLiteral("车间代码"), 6, true}});
    connect(m_unselectedGrid, &DataGrid::doubleClicked, this, &EmployeeSelectionPanel::selectCurrent);
    connect(m_selectedGrid, &DataGrid::doubleClicked, this, &EmployeeSelectionPanel::unselectCurrent);
    for (QLabel* heading : {m_unselectedHeading, m_selectedHeading}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    m_unselectedHeading->setObjectName(QStringLiteral("UnselectedHeading"));
    m_selectedHeading->setObjectName(QStringLiteral("SelectedHeading"));
    m_unselectedHint->setObjectName(QStringLiteral("UnselectedHint"));
    m_selectedHint->setObjectName(QStringLiteral("SelectedHint"));

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    // addButton stores each button under its enum, so setButtons and setButtonCaption can find it
    // later.
    connect(addButton(SelectAll, QStringLiteral("全选>>"), QStringLiteral("SelectAll")),
            &QPushButton::clicked, this, &EmployeeSelectionPanel::selectAll);
    connect(addButton(SelectNone, QStringLiteral("<<全不选"), QStringLiteral("SelectNone")),
            &QPushButton::clicked, this, &EmployeeSelectionPanel::selectNone);
    connect(addButton(SelectOne, QStringLiteral(">"), QStringLiteral("SelectOne")), &QPushButton::clicked,
            this, &EmployeeSelectionPanel::selectCurrent);
    connect(addButton(UnselectOne, QStringLiteral("<"), QStringLiteral("UnselectOne")), &QPushButton::clicked,
            this, &EmployeeSelectionPanel::unselectCurrent);
    for (Button b : {SelectAll, SelectNone, SelectOne, UnselectOne})
        buttons->addWidget(m_buttons.value(b));
    buttons->addSpacing(12);
    m_workshopBox = listBox(m_workshops, QStringLiteral("WorkshopBox"), this);
    buttons->addWidget(m_workshopBox);
    connect(addButton(ByWorkshop, QStringLiteral("按车间>"), QStringLiteral("ByWorkshop")),
            &QPushButton::clicked, this, &EmployeeSelectionPanel::selectWorkshop);
    buttons->addWidget(m_buttons.value(ByWorkshop));
    buttons->addSpacing(12);
    m_numberBox = listBox(m_numbers, QStringLiteral("NumberBox"), this);
    // The filter watches both the box and its line edit, since typing and focus reach the line
    // edit while the box itself sees other presses.
    m_numberBox->installEventFilter(this);
    m_numberBox->lineEdit()->installEventFilter(this);
    buttons->addWidget(m_numberBox);
    connect(addButton(ByNumber, QStringLiteral("按号>"), QStringLiteral("ByNumber")), &QPushButton::clicked,
            this, &EmployeeSelectionPanel::selectByNumber);
    buttons->addWidget(m_buttons.value(ByNumber));
    buttons->addStretch(2);

    auto* left = new QVBoxLayout;
    left->addWidget(m_unselectedHeading);
    left->addWidget(m_unselectedGrid, 1);
    left->addWidget(m_unselectedHint);
    auto* right = new QVBoxLayout;
    right->addWidget(m_selectedHeading);
    right->addWidget(m_selectedGrid, 1);
    right->addWidget(m_selectedHint);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    layout->addLayout(right, 1);
}

QPushButton* EmployeeSelectionPanel::addButton(Button button, const QString& caption,
                                               const QString& objectName) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    // Keeps the buttons from becoming the default button in a dialog, where Enter would press
    // them.
    b->setAutoDefault(false);
    m_buttons.insert(button, b);
    return b;
}

void EmployeeSelectionPanel::setHeadings(const QString& unselected, const QString& selected) {
    m_unselectedHeading->setText(unselected);
    m_selectedHeading->setText(selected);
}

void EmployeeSelectionPanel::setHints(const QString& unselected, const QString& selected) {
    m_unselectedHint->setText(unselected);
    m_selectedHint->setText(selected);
}

// The workshop and number boxes are shown or hidden together with their buttons.
void EmployeeSelectionPanel::setButtons(Buttons shown) {
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setVisible(shown.testFlag(it.key()));
    m_workshopBox->setVisible(shown.testFlag(ByWorkshop));
    m_numberBox->setVisible(shown.testFlag(ByNumber));
}

void EmployeeSelectionPanel::setButtonCaption(Button button, const QString& caption) {
    // A button never added gives null, and nothing changes.
    if (QPushButton* b = m_buttons.value(button))
        b->setText(caption);
}

void EmployeeSelectionPanel::openModel(QueryModel* model, const EmployeeSelectionSource::List& list) {
    model->open(list.sql, list.params);
}

bool EmployeeSelectionPanel::openLists() {
    const QString workshop = m_workshopBox->currentText();
    // m_open is true only when every statement below ran; otherwise closeLists empties all lists
    // so no grid shows a half-updated state.
    m_open = runShowingErrors(m_messages, [this] {
        openModel(m_unselected, m_source.unselectedList());
        openModel(m_selected, m_source.selectedList());
        // The number drop-down reads its list when the clerk goes to it.
        m_numbers->close();
        m_numbersStale = true;
        // The workshop list is read only while its model is empty, so after the first success it
        // is not read again; an empty chejian is read on every opening.
        if (m_workshops->rowCount() == 0) {
            openModel(m_workshops, m_source.workshopList());
            // Fetching every row keeps the drop-down from showing only the first batch.
            m_workshops->fetchAll();
        }
    });
    if (!m_open)
        closeLists();
    // Reopening the lists keeps what the user typed or chose in the boxes.
    m_workshopBox->setEditText(workshop);
    m_numberBox->setEditText(QString());
    // A current row at 0 lets ">" and "<" act at once; a grid without rows keeps no current row,
    // which the handlers refuse.
    for (DataGrid* grid : {m_unselectedGrid, m_selectedGrid})
        if (grid->rowCount() > 0)
            grid->setCurrentRow(0);
    return m_open;
}

void EmployeeSelectionPanel::fillNumbers() {
    // Nothing to do while the lists are closed or the list is already read since the last
    // openLists.
    if (!m_numbersStale || !m_open)
        return;
    // Cleared before reading, so a read that fails is not repeated on every keypress; it waits for
    // the next openLists.
    m_numbersStale = false;
    // Kept and put back after the model reopens, so the typing that started the read is not lost.
    const QString typed = m_numberBox->currentText();
    runShowingErrors(m_messages, [this] {
        openModel(m_numbers, m_source.unselectedList());
        m_numbers->fetchAll();
        // Titles for the four columns the unselected statement returns: bh, xm, xb, cjdm.
        const QStringList titles{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                                 QStringLiteral("车间代码")};
        for (int c = 0; c < titles.size(); ++c)
            m_numbers->setHeaderData(c, Qt::Horizontal, titles[c]);
    });
    m_numberBox->setEditText(typed);
}

bool EmployeeSelectionPanel::eventFilter(QObject* watched, QEvent* event) {
    // Going to the box, opening its list with the mouse or typing into it.
    const QEvent::Type type = event->type();
    if ((watched == m_numberBox || watched == m_numberBox->lineEdit()) &&
        (type == QEvent::FocusIn || type == QEvent::MouseButtonPress || type == QEvent::KeyPress))
        fillNumbers();
    // The filter only observes; every event still reaches the box.
    return QWidget::eventFilter(watched, event);
}

void EmployeeSelectionPanel::closeLists() {
    m_open = false;
    m_unselected->close();
    m_selected->close();
    // The workshop model stays open, keeping its rows for the next openLists.
    m_numbers->close();
}

bool EmployeeSelectionPanel::unselectedHasRows() const {
    return m_open && m_unselected->rowCount() > 0;
}

void EmployeeSelectionPanel::change(const std::function<void()>& action) {
    {
        // The wait cursor goes out of scope before selectionChanged is emitted.
        WaitCursor wait;
        // A change the database refuses is said; the lists show what holds.
        runShowingErrors(m_messages, QStringLiteral("选择职工"), action);
        openLists();
    }
    // Emitted even when the action failed, since the lists were reopened with what the database
    // holds.
    emit selectionChanged();
}

void EmployeeSelectionPanel::selectCurrent() {
    // Nothing happens while the lists are closed, the list is empty or no row is current.
    if (!unselectedHasRows() || m_unselectedGrid->currentRow() < 0)
        return;
    const QString bh = m_unselectedGrid->currentValue(QStringLiteral("bh")).toString();
    const QString xm = m_unselectedGrid->currentValue(QStringLiteral("xm")).toString();
    const QString cjdm = m_unselectedGrid->currentValue(QStringLiteral("cjdm")).toString();
    // The lambda runs inside change before this method returns, so capturing the locals by
    // reference is enough.
    change([&] { m_source.select(bh, xm, cjdm); });
}

void EmployeeSelectionPanel::unselectCurrent() {
    // Unselecting needs an open, non-empty selected list and a current row there.
    if (!m_open || m_selected->rowCount() == 0 || m_selectedGrid->currentRow() < 0)
        return;
    const QString bh = m_selectedGrid->currentValue(QStringLiteral("bh")).toString();
    change([&] { m_source.unselect(bh); });
}

void EmployeeSelectionPanel::selectAll() {
    if (unselectedHasRows())
        change([this] { m_source.selectAll(); });
}

void EmployeeSelectionPanel::selectNone() {
    if (m_open)
        change([this] { m_source.selectNone(); });
}

void EmployeeSelectionPanel::selectWorkshop() {
    if (!unselectedHasRows())
        return;
    // The box's trimmed text is passed as typed or chosen; it need not be one of the listed codes.
    const QString cjdm = m_workshopBox->currentText().trimmed();
    change([&] { m_source.selectWorkshop(cjdm); });
}

void EmployeeSelectionPanel::selectByNumber() {
    // The empty-number prompt comes before the list check, so it appears even while the lists are
    // closed or empty.
    const QString bh = m_numberBox->currentText().trimmed();
    if (bh.isEmpty()) {
        m_messages.show(QStringLiteral("请录入职工编号!"));
        m_numberBox->setFocus();
        return;
    }
    // The source decides whether the number belongs to an unselected employee; the panel only
    // requires that some employee is still unselected.
    if (unselectedHasRows())
        change([&] { m_source.selectNumber(bh); });
}
