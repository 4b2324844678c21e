// The filter, locate and search dialogs and the record view, driven offscreen
// on a grid over a RowFilterProxy.
#include "FakeMessages.h"
#include "FilterDialog.h"
#include "LocateDialog.h"
#include "ModelRoles.h"
#include "RecordView.h"
#include "SearchDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Column numbers in model order. ColumnCount sizes the model and the header loop.
enum Column { Code, Name, Amount, WorkDate, ColumnCount };

// Five employees' rows: code, name, amount (stored as a number or null) and
// work date (stored as text with its time, shown as the day).
struct Row {
    QString code;
    QString name;
    QVariant amount;
    QString workDate;
};

// Row 3 (011) has a typed null double as its amount. Every date falls at midnight and shows as its
// first ten characters. Until the proxy is sorted or filtered, an index here equals the proxy row.
const QList<Row> kRows{
    {u"001"_s, u"张三"_s, 12.5, u"2023-03-05 00:00:00"_s},
    {u"002"_s, u"李四"_s, 100.0, u"2023-04-01 00:00:00"_s},
    {u"010"_s, u"张三丰"_s, 12.51, u"2023-03-31 00:00:00"_s},
    {u"011"_s, u"王五"_s, QVariant(QMetaType(QMetaType::Double)), u"2023-02-28 00:00:00"_s},
    {u"101"_s, u"zhang"_s, 7.0, u"2023-03-15 00:00:00"_s},
};

// A grid as the windows build it: model, filtering proxy, table view.
struct Grid {
    // Declared before proxy and view, so it is destroyed after them, members being destroyed in
    // reverse order.
    QStandardItemModel model{0, ColumnCount};
    RowFilterProxy proxy;
    QTableView view;

    // With editable false every item is read-only; the read-only test expects RecordView to report
    // that through isEditable.
    explicit Grid(bool editable = true) {
        const QStringList fields{u"bh"_s, u"xm"_s, u"je"_s, u"gzrq"_s};
        const QStringList titles{u"职工编号"_s, u"姓名"_s, u"金额"_s, u"加工日期"_s};
        for (int column = 0; column < ColumnCount; ++column) {
            model.setHeaderData(column, Qt::Horizontal, titles.at(column), Qt::DisplayRole);
            model.setHeaderData(column, Qt::Horizontal, fields.at(column), ModelRoles::FieldName);
        }
        for (const Row& row : kRows) {
            auto* amount = new QStandardItem;
            // The amount keeps its QVariant type under EditRole, so a null double stays a typed
            // null, and RawValue holds the same value.
            amount->setData(row.amount, Qt::EditRole);
            amount->setData(row.amount, ModelRoles::RawValue);
            // The date shows its day while RawValue keeps the full stored text with its time.
            auto* date = new QStandardItem(row.workDate.left(10));
            date->setData(row.workDate, ModelRoles::RawValue);
            QList<QStandardItem*> items{new QStandardItem(row.code), new QStandardItem(row.name), amount,
                                        date};
            for (QStandardItem* item : items)
                item->setEditable(editable);
            model.appendRow(items);
        }
        proxy.setSourceModel(&model);
        view.setModel(&proxy);
    }

    // The codes of the rows the view shows, in view order.
    QStringList shownCodes() const {
        QStringList codes;
        for (int row = 0; row < proxy.rowCount(); ++row)
            codes << proxy.index(row, Code).data().toString();
        return codes;
    }
    // Rows are proxy rows, so after sorting or filtering they index what the view shows, not
    // kRows.
    void setCurrentRow(int row, int column = Code) { view.setCurrentIndex(proxy.index(row, column)); }
    int currentRow() const { return view.currentIndex().row(); }
};

// Field-name and title pairs for every column. The filter dialog's edits are found by the name
// condition_ plus the field name.
QList<FilterField> allFields() {
    return {{u"bh"_s, u"职工编号"_s}, {u"xm"_s, u"姓名"_s}, {u"je"_s, u"金额"_s}, {u"gzrq"_s, u"加工日期"_s}};
}

// Finds a control by object name and ends the run with qFatal when it is missing, so a renamed
// control stops the test instead of causing a null dereference.
template <typename T> T* child(QWidget& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

// A condition list written as "field=condition" pairs.
using Conditions = QList<std::pair<QString, QString>>;

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class FindDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void filterHidesRows_data();
    void filterHidesRows();
    void filterRemembersClearsAndCancels();

    void locate_data();
    void locate();
    void locateSearchesWhatTheViewShowsInItsOrder();

    void search_data();
    void search();
    void searchEnterKeepsAndEscapeRestores_data();
    void searchEnterKeepsAndEscapeRestores();

    void recordViewMoves_data();
    void recordViewMoves();
    void recordViewEdits_data();
    void recordViewEdits();
    void recordViewReadOnly();
};

// ---------------------------------------------------------------------------
// Filter

void FindDialogsTest::filterHidesRows_data() {
    QTest::addColumn<Conditions>("conditions");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("name prefix") << Conditions{{u"xm"_s, u"张"_s}} << QStringList{u"001"_s, u"010"_s};
    QTest::newRow("alternatives") << Conditions{{u"xm"_s, u"张 or 李"_s}}
                                  << QStringList{u"001"_s, u"002"_s, u"010"_s};
    QTest::newRow("two fields, number within tolerance")
        << Conditions{{u"xm"_s, u"张"_s}, {u"je"_s, u"12.5"_s}} << QStringList{u"001"_s};
    QTest::newRow("month of a date") << Conditions{{u"gzrq"_s, u"2023-03"_s}}
                                     << QStringList{u"001"_s, u"010"_s, u"101"_s};
    QTest::newRow("empty amount") << Conditions{{u"je"_s, u"null"_s}} << QStringList{u"011"_s};
    QTest::newRow("code prefix is text") << Conditions{{u"bh"_s, u"01"_s}} << QStringList{u"010"_s, u"011"_s};
    QTest::newRow("case and wildcard") << Conditions{{u"xm"_s, u"%ANG"_s}} << QStringList{u"101"_s};
    // A blank condition adds nothing, so every row stays shown.
    QTest::newRow("blank conditions")
        << Conditions{{u"xm"_s, u" "_s}} << QStringList{u"001"_s, u"002"_s, u"010"_s, u"011"_s, u"101"_s};
}

// Only the listed edits get text, and the empty ones add no condition. OK must both apply the
// filter to the proxy and accept the dialog.
void FindDialogsTest::filterHidesRows() {
    QFETCH(Conditions, conditions);
    QFETCH(QStringList, shown);
    Grid grid;
    FilterDialog dialog(grid.proxy, allFields());
    for (const auto& [field, condition] : conditions)
        child<QLineEdit>(dialog, u"condition_"_s + field)->setText(condition);
    child<QPushButton>(dialog, u"okButton"_s)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(grid.shownCodes(), shown);
}

// Each dialog lives in its own block and is destroyed before the grid is checked, which shows that
// the filter stays on the proxy after the dialog is gone.
void FindDialogsTest::filterRemembersClearsAndCancels() {
    Grid grid;
    const QStringList all{u"001"_s, u"002"_s, u"010"_s, u"011"_s, u"101"_s};
    {
        FilterDialog dialog(grid.proxy, allFields());
        QCOMPARE(dialog.windowTitle(), u"万能筛选"_s);
        child<QLineEdit>(dialog, u"condition_xm"_s)->setText(u"张"_s);
        // "2023-03-3" is a prefix of the 30th and 31st. Together with "张" it leaves only 010,
        // dated the 31st.
        child<QLineEdit>(dialog, u"condition_gzrq"_s)->setText(u"2023-03-3"_s);
        child<QPushButton>(dialog, u"okButton"_s)->click();
    }
    QCOMPARE(grid.shownCodes(), QStringList{u"010"_s});

    // Reopened, the dialog shows what is applied; cancelling keeps it.
    {
        FilterDialog dialog(grid.proxy, allFields());
        QCOMPARE(child<QLineEdit>(dialog, u"condition_xm"_s)->text(), u"张"_s);
        QCOMPARE(child<QLineEdit>(dialog, u"condition_gzrq"_s)->text(), u"2023-03-3"_s);
        QVERIFY(child<QLineEdit>(dialog, u"condition_bh"_s)->text().isEmpty());
        child<QLineEdit>(dialog, u"condition_xm"_s)->setText(u"李"_s);
        child<QPushButton>(dialog, u"cancelButton"_s)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(grid.shownCodes(), QStringList{u"010"_s});

    // A dialog over fewer fields shows its part, and applying replaces the whole filter.
    {
        // Applying from a dialog over xm alone drops the date condition, so 001 is shown again.
        FilterDialog dialog(grid.proxy, {{u"xm"_s, u"姓名"_s}});
        QCOMPARE(child<QLineEdit>(dialog, u"condition_xm"_s)->text(), u"张"_s);
        child<QPushButton>(dialog, u"okButton"_s)->click();
    }
    QCOMPARE(grid.shownCodes(), (QStringList{u"001"_s, u"010"_s}));

    // Clearing shows every row, and the next dialog starts empty.
    {
        FilterDialog dialog(grid.proxy, allFields());
        // Clear counts as accepting the dialog even though it removes the filter.
        child<QPushButton>(dialog, u"clearButton"_s)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(grid.shownCodes(), all);
    QVERIFY(!grid.proxy.isFiltered());
    FilterDialog dialog(grid.proxy, allFields());
    QVERIFY(child<QLineEdit>(dialog, u"condition_xm"_s)->text().isEmpty());

    // A filter removed by other means is not shown as applied.
    FilterDialog::apply(grid.proxy, {{u"xm"_s, u"王"_s}});
    QCOMPARE(grid.shownCodes(), QStringList{u"011"_s});
    grid.proxy.clearRowPredicate();
    QVERIFY(FilterDialog::appliedConditions(grid.proxy).isEmpty());
}

// ---------------------------------------------------------------------------
// Locate

void FindDialogsTest::locate_data() {
    QTest::addColumn<QString>("field"); // a title, or 全部字段
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<QList<int>>("found"); // the rows found by first, next, next...

    QTest::newRow("name from start") << u"姓名"_s << u"张"_s << true << QList<int>{0, 2};
    QTest::newRow("name anywhere") << u"姓名"_s << u"三"_s << false << QList<int>{0, 2};
    QTest::newRow("ignores case") << u"姓名"_s << u"ZHANG"_s << true << QList<int>{4};
    // From the start, only codes 010 and 011 begin with "01". Anywhere, 001 and 101 contain it
    // too, and row 1 has it in its date "2023-04-01".
    QTest::newRow("all fields from start") << u"全部字段"_s << u"01"_s << true << QList<int>{2, 3};
    QTest::newRow("all fields anywhere") << u"全部字段"_s << u"01"_s << false << QList<int>{0, 1, 2, 3, 4};
    // The date is searched in its shown text; only 010 shows "2023-03-31".
    QTest::newRow("shown date") << u"加工日期"_s << u"2023-03-3"_s << true << QList<int>{2};
    QTest::newRow("nothing") << u"姓名"_s << u"赵"_s << true << QList<int>{};
}

void FindDialogsTest::locate() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, fromStart);
    QFETCH(QList<int>, found);
    Grid grid;
    // The current row starts at 1, yet the first find lands on the first match from the top, e.g.
    // row 0 for "张".
    grid.setCurrentRow(1);
    FakeMessages messages;
    LocateDialog dialog(grid.view, messages);
    QCOMPARE(dialog.windowTitle(), u"万能查找"_s);
    auto* fields = child<QComboBox>(dialog, u"fieldCombo"_s);
    QVERIFY(fields->findText(field) >= 0);
    fields->setCurrentIndex(fields->findText(field));
    child<QLineEdit>(dialog, u"valueEdit"_s)->setText(value);
    child<QRadioButton>(dialog, fromStart ? u"fromStartRadio"_s : u"anywhereRadio"_s)->setChecked(true);

    QPushButton* first = child<QPushButton>(dialog, u"findFirstButton"_s);
    QPushButton* next = child<QPushButton>(dialog, u"findNextButton"_s);
    // The first press uses the find-first button and each later press the find-next button, and no
    // message may appear while matches remain.
    for (qsizetype i = 0; i < found.size(); ++i) {
        (i == 0 ? first : next)->click();
        QCOMPARE(grid.currentRow(), found.at(i));
        QVERIFY(messages.shown().isEmpty());
    }
    const int before = grid.currentRow();
    (found.isEmpty() ? first : next)->click();
    QCOMPARE(grid.currentRow(), before);
    QCOMPARE(messages.texts(), QStringList{u"没有找到符合条件的记录。"_s});

    // "查找第一个" starts over from the top.
    if (!found.isEmpty()) {
        first->click();
        QCOMPARE(grid.currentRow(), found.first());
    }
}

void FindDialogsTest::locateSearchesWhatTheViewShowsInItsOrder() {
    Grid grid;
    FakeMessages messages;
    grid.proxy.sort(Code, Qt::DescendingOrder);                   // 101, 011, 010, 002, 001
    FilterDialog::apply(grid.proxy, {{u"gzrq"_s, u"2023-03"_s}}); // 101, 010, 001
    {
        LocateDialog dialog(grid.view, messages);
        child<QLineEdit>(dialog, u"valueEdit"_s)->setText(u"张"_s);
        // Searching with the default settings skips 101 and finds 010 before 001, which is the
        // view's order rather than the model's.
        QVERIFY(dialog.findFirst());
        QCOMPARE(grid.view.currentIndex().siblingAtColumn(Code).data().toString(), u"010"_s);
        QVERIFY(dialog.findNext());
        QCOMPARE(grid.view.currentIndex().siblingAtColumn(Code).data().toString(), u"001"_s);
    }
    // A hidden column is neither offered nor searched.
    grid.view.setColumnHidden(Name, true);
    LocateDialog dialog(grid.view, messages);
    auto* fields = child<QComboBox>(dialog, u"fieldCombo"_s);
    QCOMPARE(fields->findText(u"姓名"_s), -1);
    QCOMPARE(fields->itemText(0), u"全部字段"_s);
    // The last value is offered again.
    QCOMPARE(child<QLineEdit>(dialog, u"valueEdit"_s)->text(), u"张"_s);
    // With the name column hidden, no searched column holds "张". findFirst fails, and since the
    // shared messages object recorded nothing earlier, the not-found text is its only entry.
    QVERIFY(!dialog.findFirst());
    QCOMPARE(messages.texts(), QStringList{u"没有找到符合条件的记录。"_s});
}

// ---------------------------------------------------------------------------
// Search

void FindDialogsTest::search_data() {
    QTest::addColumn<int>("column");      // the field searched, taken from the view's current column
    QTest::addColumn<QString>("typed");   // typed one key at a time
    QTest::addColumn<QList<int>>("rows"); // the current row after each key
    QTest::addColumn<bool>("lastFound");

    // Each key searches again with the text typed so far: "0" finds 001 at row 0, "01" finds 010
    // at row 2, and "011" finds row 3.
    QTest::newRow("codes narrow down") << int(Code) << u"011"_s << QList<int>{0, 2, 3} << true;
    QTest::newRow("ignores case") << int(Name) << u"ZHA"_s << QList<int>{4, 4, 4} << true;
    // When "01x" matches nothing, the current row stays on the last match and the status label
    // shows text, which lastFound false expects.
    QTest::newRow("no match stays") << int(Code) << u"01x"_s << QList<int>{0, 2, 2} << false;
    // Dates are searched in their shown text: every prefix up to "2023-0" first matches row 0, and
    // only "2023-04" moves to row 1.
    QTest::newRow("dates") << int(WorkDate) << u"2023-04"_s << QList<int>{0, 0, 0, 0, 0, 0, 1} << true;
}

void FindDialogsTest::search() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QList<int>, rows);
    QFETCH(bool, lastFound);
    Grid grid;
    // The search field must follow the view's current column, read back through the combo's item
    // data.
    grid.setCurrentRow(3, column);
    SearchDialog dialog(grid.view);
    QCOMPARE(dialog.windowTitle(), u"万能搜索"_s);
    QCOMPARE(child<QComboBox>(dialog, u"fieldCombo"_s)->currentData().toInt(), column);
    auto* edit = child<QLineEdit>(dialog, u"searchEdit"_s);
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // The typed strings are ASCII, so toLatin1 gives the key for each character.
        QTest::keyClick(edit, typed.at(i).toLatin1());
        QCOMPARE(grid.currentRow(), rows.at(i));
    }
    QCOMPARE(edit->text(), typed);
    QCOMPARE(child<QLabel>(dialog, u"statusLabel"_s)->text().isEmpty(), lastFound);
}

void FindDialogsTest::searchEnterKeepsAndEscapeRestores_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("finalRow");
    QTest::newRow("enter keeps") << int(Qt::Key_Return) << int(QDialog::Accepted) << 4;
    QTest::newRow("escape restores") << int(Qt::Key_Escape) << int(QDialog::Rejected) << 1;
}

void FindDialogsTest::searchEnterKeepsAndEscapeRestores() {
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(int, finalRow);
    Grid grid;
    grid.setCurrentRow(1, Name);
    SearchDialog dialog(grid.view);
    dialog.show(); // Enter goes to the default button of a shown dialog
    auto* edit = child<QLineEdit>(dialog, u"searchEdit"_s);
    // "z" in the Name column finds "zhang" at row 4.
    QTest::keyClicks(edit, u"z"_s);
    QCOMPARE(grid.currentRow(), 4);
    // Enter accepts and keeps row 4, while Escape rejects and returns the view to row 1, where it
    // stood when the dialog opened.
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(dialog.result(), result);
    QCOMPARE(grid.currentRow(), finalRow);
}

// ---------------------------------------------------------------------------
// Record view

void FindDialogsTest::recordViewMoves_data() {
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::newRow("next") << 1 << u"nextButton"_s << 2;
    QTest::newRow("prior") << 1 << u"priorButton"_s << 0;
    QTest::newRow("first") << 3 << u"firstButton"_s << 0;
    QTest::newRow("last") << 1 << u"lastButton"_s << 4;
    QTest::newRow("prior at the first row") << 0 << u"priorButton"_s << 0;
    QTest::newRow("next at the last row") << 4 << u"nextButton"_s << 4;
}

void FindDialogsTest::recordViewMoves() {
    QFETCH(int, startRow);
    QFETCH(QString, button);
    QFETCH(int, row);
    // A read-only grid, so the dialog only moves between rows.
    Grid grid(false);
    grid.setCurrentRow(startRow);
    FakeMessages messages;
    RecordView dialog(grid.view, messages);
    QCOMPARE(child<QLineEdit>(dialog, u"value_bh"_s)->text(), kRows.at(startRow).code);
    child<QPushButton>(dialog, button)->click(); // a disabled button does nothing
    QCOMPARE(dialog.currentRow(), row);
    QCOMPARE(grid.currentRow(), row);
    QCOMPARE(child<QLineEdit>(dialog, u"value_bh"_s)->text(), kRows.at(row).code);
    QCOMPARE(child<QLineEdit>(dialog, u"value_xm"_s)->text(), kRows.at(row).name);
    QCOMPARE(child<QLineEdit>(dialog, u"value_gzrq"_s)->text(), kRows.at(row).workDate.left(10));
    // The label counts from 1 out of the five rows.
    QCOMPARE(child<QLabel>(dialog, u"positionLabel"_s)->text(), u"第 %1 条，共 5 条"_s.arg(row + 1));
    QCOMPARE(child<QPushButton>(dialog, u"priorButton"_s)->isEnabled(), row > 0);
    QCOMPARE(child<QPushButton>(dialog, u"nextButton"_s)->isEnabled(), row < 4);
}

void FindDialogsTest::recordViewEdits_data() {
    QTest::addColumn<QString>("amountText"); // typed for the second row's amount
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("ok writes") << u"20.25"_s << u"okButton"_s << true << QStringList{};
    QTest::newRow("cancel discards") << u"20.25"_s << u"cancelButton"_s << false << QStringList{};
    // "abc" is not a number, so OK shows one message naming the field and the value, and writes
    // nothing, not even the valid name edit on row 0.
    QTest::newRow("bad number writes nothing")
        << u"abc"_s << u"okButton"_s << false << QStringList{u"“金额”的值“abc”不正确。"_s};
}

void FindDialogsTest::recordViewEdits() {
    QFETCH(QString, amountText);
    QFETCH(QString, button);
    QFETCH(bool, written);
    QFETCH(QStringList, messages);
    Grid grid;
    // The view's current column is Name, but the record view still shows every field.
    grid.setCurrentRow(0, Name);
    FakeMessages shown;
    RecordView dialog(grid.view, shown);
    QVERIFY(dialog.isEditable());
    // The item holds only the double, so the edit shows 12.5 rather than a formatted text.
    QCOMPARE(child<QLineEdit>(dialog, u"value_je"_s)->text(), u"12.5"_s);

    auto* name = child<QLineEdit>(dialog, u"value_xm"_s);
    name->selectAll();
    QTest::keyClicks(name, u"Zhao"_s);
    // Row 0's name and row 1's amount are edited on different rows, held across moves, and must be
    // written together only by OK.
    child<QPushButton>(dialog, u"nextButton"_s)->click();
    auto* amount = child<QLineEdit>(dialog, u"value_je"_s);
    amount->selectAll();
    QTest::keyClicks(amount, amountText);
    // Edits are kept while moving.
    child<QPushButton>(dialog, u"priorButton"_s)->click();
    QCOMPARE(name->text(), u"Zhao"_s);
    child<QPushButton>(dialog, u"nextButton"_s)->click();
    QCOMPARE(amount->text(), amountText);

    child<QPushButton>(dialog, button)->click();
    QCOMPARE(shown.texts(), messages);
    QCOMPARE(dialog.result() == QDialog::Accepted, written);
    const QVariant storedAmount = grid.model.index(1, Amount).data(Qt::EditRole);
    if (written) {
        QCOMPARE(grid.model.index(0, Name).data().toString(), u"Zhao"_s);
        // The amount is written back as a double, the type of the value it replaces, not as the
        // typed text.
        QCOMPARE(storedAmount.typeId(), int(QMetaType::Double)); // written as the type it replaces
        QCOMPARE(storedAmount.toDouble(), 20.25);
    } else {
        QCOMPARE(grid.model.index(0, Name).data().toString(), u"张三"_s);
        QCOMPARE(storedAmount.toDouble(), 100.0);
    }
    QCOMPARE(grid.model.index(0, Code).data().toString(), u"001"_s); // untouched fields stay
    // After a refused value the dialog stays on the row holding it, row 1.
    if (!messages.isEmpty())
        QCOMPARE(dialog.currentRow(), 1); // the refused value is shown
}

void FindDialogsTest::recordViewReadOnly() {
    Grid grid(false);
    grid.view.setColumnHidden(Amount, true);
    // With the amount hidden and the name moved before the code, the record view must omit hidden
    // columns and follow the view's visual order.
    grid.view.horizontalHeader()->moveSection(Name, Code); // name shown first
    grid.setCurrentRow(2);
    FakeMessages messages;
    RecordView dialog(grid.view, messages);
    QCOMPARE(dialog.windowTitle(), u"记录查看"_s);
    QVERIFY(!dialog.isEditable());
    QVERIFY(child<QPushButton>(dialog, u"okButton"_s)->isHidden());
    // Read-only, the dialog hides OK and relabels cancel as its close button.
    QCOMPARE(child<QPushButton>(dialog, u"cancelButton"_s)->text(), u"关闭"_s);
    QVERIFY(!dialog.findChild<QLineEdit*>(u"value_je"_s));
    QStringList order;
    // findChildren's order is taken as the order in which the dialog lays out its fields.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        QVERIFY(edit->isReadOnly());
        order << edit->objectName();
    }
    QCOMPARE(order, (QStringList{u"value_xm"_s, u"value_bh"_s, u"value_gzrq"_s}));
    QCOMPARE(child<QLineEdit>(dialog, u"value_xm"_s)->text(), u"张三丰"_s);
}

QTEST_MAIN(FindDialogsTest)
#include "FindDialogsTest.moc"
