/*
 * Tests the entry-window base class and two helpers it works with. HostForm builds its boxes by
 * hand and adds a look-up and two save checks; DeclaredForm builds its boxes from a table of
 * fields and clears the quantity when an entry is reset. The tests show each window active with
 * fake message, file-dialog and shell services, drive it with simulated keys, and read back the
 * focus, the texts and the messages FakeMessages recorded. Two further tests bind plain Qt
 * controls to a table row in a database file in a temporary folder, and check the date box that
 * may stay empty.
 */
#include "EntryForm.h"
#include "CharacterLimit.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "FieldBinder.h"
#include "OptionalDateEdit.h"
#include "TableModel.h"
#include "TempFolder.h"
#include "UiServices.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A small entry window of the kind the entry forms are: an employee code
// looked up on leaving its box (filling the name), a quantity and a remark.
class HostForm : public EntryForm {
public:
    explicit HostForm(UiServices& services) : EntryForm(services, QStringLiteral("录入")) {
        code->setObjectName(QStringLiteral("EditBh"));
        quantity->setObjectName(QStringLiteral("EditSl"));
        remark->setObjectName(QStringLiteral("EditBz"));
        // The name label cannot take focus, so leaving code moves straight on to quantity.
        for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(name),
                           static_cast<QWidget*>(quantity), static_cast<QWidget*>(remark)})
            contentLayout()->addWidget(w);
        // Makes quantity accept only the characters of a decimal number: typing 1a2.5x leaves
        // 12.5.
        makeNumberBox(quantity, NumberKind::Decimal);
        // The look-up runs when code is left. An empty result means accepted; any other text is
        // shown as a message, and the focus stays in the box. An empty box is accepted without a
        // message.
        setLookUp(code, [this](const QString& text) {
            ++lookUps;
            if (text.isEmpty())
                return QString();
            if (text != QStringLiteral("001"))
                return QStringLiteral("没有这个职工：") + text;
            name->setText(QStringLiteral("张三"));
            return QString();
        });
        // Save checks run in the order added, and the first that fails shows its message and moves
        // the focus to its box, so an empty code is reported before a zero quantity.
        addSaveCheck([this] { return !code->text().isEmpty(); }, QStringLiteral("请输入职工编号"), code);
        addSaveCheck([this] { return quantity->text().toDouble() > 0; }, QStringLiteral("数量必须大于0"),
                     quantity);
    }
    // Members are initialised before the constructor body runs, so these widgets exist when it
    // names them and lays them out.
    QLineEdit* code = new QLineEdit(this);
    QLabel* name = new QLabel(this);
    QLineEdit* quantity = new QLineEdit(this);
    QLineEdit* remark = new QLineEdit(this);
    // Counts look-up calls, including those for an empty box.
    int lookUps = 0;
};

class EntryFormTest : public ::testing::Test {
protected:
    // Focus and key events behave as they do for a clerk only in the active window, so the helper
    // waits until the window system reports this window active.
    void showActive(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    FakeMessages messages;
    FakeFileDialogs fileDialogs;
    FakeShell shell;
    // Declared after the three fakes it refers to, so they are built first and destroyed after it.
    UiServices services{messages, fileDialogs, shell};
};

// An entry window whose boxes come from a table of fields.
class DeclaredForm : public EntryForm {
public:
    explicit DeclaredForm(UiServices& services) : EntryForm(services, QStringLiteral("录入")) {
        using Kind = EntryField::Kind;
        // Each entry describes one box: the kind chooses the control (a line box when no kind is
        // given), size 4 caps the code at four characters, and the Own kind places the given
        // widget. The save button follows the boxes in the Tab order.
        setFields(
            {{.caption = QStringLiteral("编号"), .objectName = QStringLiteral("EditBh"), .size = 4},
             {.caption = QStringLiteral("姓名"), .objectName = QStringLiteral("EditXm"), .readOnly = true},
             {.caption = QStringLiteral("日期"),
              .objectName = QStringLiteral("DateGzrq"),
              .kind = Kind::Date},
             {.caption = QStringLiteral("数量"),
              .objectName = QStringLiteral("EditSl"),
              .kind = Kind::Number,
              .number = NumberKind::Integer},
             {.caption = QStringLiteral("提示"), .kind = Kind::Own, .widget = hint},
             {.caption = QStringLiteral("备注"),
              .objectName = QStringLiteral("MemoBz"),
              .kind = Kind::Remark,
              .size = 3}},
            {save});
    }
    // Called after a successful save only, never after a failed one; here it clears the quantity
    // and counts the calls.
    void resetEntry() override {
        ++resets;
        lineBox(QStringLiteral("EditSl"))->clear();
    }
    // Built before the constructor body runs, so setFields can take it as the Own widget.
    QLabel* hint = new QLabel(QStringLiteral("红字"), this);
    QPushButton* save = new QPushButton(QStringLiteral("保存&S"), this);
    int resets = 0;
};

} // namespace

TEST_F(EntryFormTest, FieldTableMakesTheBoxesTheirTabOrderAndTheSaveStatus) {
    DeclaredForm form(services);
    // The form lives on the stack, so it must not delete itself when it is closed; the other tests
    // keep this flag off for the same reason.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    showActive(&form);
    QLineEdit* number = form.lineBox(QStringLiteral("EditBh"));
    QLineEdit* name = form.lineBox(QStringLiteral("EditXm"));
    QLineEdit* quantity = form.lineBox(QStringLiteral("EditSl"));
    QPlainTextEdit* remark = form.remarkBox(QStringLiteral("MemoBz"));
    ASSERT_TRUE(number && name && quantity && remark && form.dateBox(QStringLiteral("DateGzrq")));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("EditBh")), number) << "the object name is set";
    EXPECT_EQ(characterLimitOf(number), 4);
    // Characters are counted as the database counts them: of five emoji put
    // in at once, four fit.
    QInputMethodEvent emoji;
    // Five emoji are ten UTF-16 units. Committed as one input-method string, they are cut to four
    // characters (eight units), not to four units.
    emoji.setCommitString(QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"));
    QApplication::sendEvent(number, &emoji);
    EXPECT_EQ(number->text(), QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600\U0001F600"));
    number->clear();
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(quantity->alignment() & Qt::AlignRight, Qt::AlignRight);
    QTest::keyClicks(quantity, QStringLiteral("1.5"));
    // The integer box drops the decimal point, so typing 1.5 gives 15.
    EXPECT_EQ(quantity->text(), QStringLiteral("15")) << "an integer box takes no decimal point";

    // Tab walks the editable boxes in the table's order, passing the
    // read-only name and the hint, then reaches the button (the date box
    // takes a Tab for each of its sections first).
    EXPECT_EQ(QApplication::focusWidget(), number) << "the first editable box has the focus";
    QList<QWidget*> visited;
    // At most eight Tabs, which covers the date box's sections and the later boxes; the loop stops
    // once the save button has the focus. A widget is recorded only on its first visit, so
    // repeated Tabs inside the date box count once.
    for (int i = 0; i < 8 && QApplication::focusWidget() != form.save; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!visited.contains(QApplication::focusWidget()))
            visited << QApplication::focusWidget();
    }
    EXPECT_EQ(visited,
              (QList<QWidget*>{form.dateBox(QStringLiteral("DateGzrq")), quantity, remark, form.save}));

    // A failed save only sets the status; the boxes keep their text, so resetEntry is not called.
    form.saveFailed();
    EXPECT_EQ(form.statusText(), QStringLiteral("保存失败!"));
    EXPECT_EQ(form.resets, 0);
    EXPECT_EQ(quantity->text(), QStringLiteral("15")) << "a failed save keeps what was typed";
    form.saveSucceeded();
    EXPECT_EQ(form.statusText(), QStringLiteral("保存成功!"));
    EXPECT_EQ(form.resets, 1);
    EXPECT_TRUE(quantity->text().isEmpty());
}

TEST_F(EntryFormTest, LookUpRunsOnLeavingABoxAndARefusedBoxKeepsTheFocus) {
    HostForm form(services);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    showActive(&form);
    form.code->setFocus();
    // 999 fails the look-up: its message is shown, the focus stays in code and the name stays
    // empty.
    QTest::keyClicks(form.code, QStringLiteral("999"));
    QTest::keyClick(form.code, Qt::Key_Return); // Enter moves on, which leaves the box
    QApplication::processEvents();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有这个职工：999")});
    EXPECT_EQ(QApplication::focusWidget(), form.code);
    EXPECT_TRUE(form.name->text().isEmpty());

    messages.clear();
    // The text is set rather than typed, and pressing Return still runs the look-up.
    form.code->setText(QStringLiteral("001"));
    QTest::keyClick(form.code, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(form.name->text(), QStringLiteral("张三"));
    EXPECT_EQ(QApplication::focusWidget(), form.quantity);

    // Only numbers can be typed into a number box.
    QTest::keyClicks(form.quantity, QStringLiteral("1a2.5x"));
    EXPECT_EQ(form.quantity->text(), QStringLiteral("12.5"));
}

TEST_F(EntryFormTest, SaveChecksRunInOrderWithTheirMessageAndFocus) {
    HostForm form(services);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    showActive(&form);
    struct Step {
        const char* code;
        const char* quantity;
        QStringList messages;
        // The box that should hold the focus after the check, or null when every check passes and
        // the focus stays on remark.
        QLineEdit* HostForm::*focus;
    };
    const Step steps[] = {
        {"", "", {QStringLiteral("请输入职工编号")}, &HostForm::code},
        {"001", "0", {QStringLiteral("数量必须大于0")}, &HostForm::quantity},
        {"001", "3", {}, nullptr},
    };
    for (const Step& s : steps) {
        messages.clear();
        // The focus starts on remark, so a failing check shows up as the focus moving to its box.
        form.remark->setFocus();
        form.code->setText(QString::fromUtf8(s.code));
        form.quantity->setText(QString::fromUtf8(s.quantity));
        // checkBeforeSave stops at the first failing check, so each step shows at most one
        // message.
        EXPECT_EQ(form.checkBeforeSave(), s.focus == nullptr) << s.code << s.quantity;
        EXPECT_EQ(messages.texts(), s.messages);
        EXPECT_EQ(QApplication::focusWidget(), s.focus ? form.*(s.focus) : form.remark);
    }
}

TEST_F(EntryFormTest, FieldBinderFillsAndWritesEveryKindOfControl) {
    TempFolder folder;
    DbConnection db(QStringLiteral("binder"));
    db.openForSetup(folder.file(QStringLiteral("binder.db")));
    DbQuery q(db);
    ExecSql(QStringLiteral(
                "create table rec(name text primary key, sl real, cjdm text, gzrq text, yxbz integer)"),
            q);
    // The date is stored as text with a time part; the binder shows only the date and writes it
    // back in the same form.
    ExecSql(QStringLiteral("insert into rec values('甲', 1.5, 'B', '2024-03-05 00:00:00', 1)"), q);
    TableModel table(db);
    table.setTable(QStringLiteral("rec"));
    table.open();

    QWidget host;
    auto* name = new QLineEdit(&host);
    auto* quantity = new QLineEdit(&host);
    auto* workshop = new QComboBox(&host);
    auto* date = new QDateEdit(&host);
    auto* valid = new QCheckBox(&host);
    FieldBinder binder(table, &host);
    binder.bind(name, QStringLiteral("name"));
    binder.bindNumber(quantity, QStringLiteral("sl"), NumberKind::Decimal);
    // A combo box bound with code–caption pairs shows the captions but reads and writes the codes,
    // so the stored B shows as 缝纫车间.
    binder.bind(workshop, QStringLiteral("cjdm"),
                {{QStringLiteral("A"), QStringLiteral("裁剪车间")},
                 {QStringLiteral("B"), QStringLiteral("缝纫车间")}});
    binder.bind(date, QStringLiteral("gzrq"));
    binder.bind(valid, QStringLiteral("yxbz"));
    // load fills each control from the current row without putting the table into editing.
    binder.load();
    EXPECT_EQ(name->text(), QStringLiteral("甲"));
    EXPECT_EQ(quantity->text(), QStringLiteral("1.5"));
    EXPECT_EQ(workshop->currentText(), QStringLiteral("缝纫车间"));
    EXPECT_EQ(date->date(), QDate(2024, 3, 5));
    EXPECT_TRUE(valid->isChecked());
    EXPECT_EQ(table.state(), TableModel::State::Browse) << "loading changes nothing";

    // The typing is added after 1.5; the decimal box refuses the x, which leaves 1.52.
    QTest::keyClicks(quantity, QStringLiteral("x2"));
    workshop->setCurrentIndex(0);
    date->setDate(QDate(2024, 4, 1));
    valid->setChecked(false);
    table.post();
    // A fresh query reads the stored row, so the check sees what post wrote, not what the model
    // holds.
    DbQuery check(db);
    OpenSql(QStringLiteral("select sl, cjdm, gzrq, yxbz from rec"), check);
    EXPECT_DOUBLE_EQ(check.value(0).toDouble(), 1.52);
    EXPECT_EQ(check.value(1).toString(), QStringLiteral("A"));
    EXPECT_EQ(check.value(2).toString(), QStringLiteral("2024-04-01 00:00:00"));
    EXPECT_EQ(check.value(3).toInt(), 0);
}

TEST_F(EntryFormTest, AnEmptyDateBoxTakesTypedDatesAndTabAlwaysLeavesIt) {
    QWidget host;
    auto* date = new OptionalDateEdit(&host);
    auto* next = new QLineEdit(&host);
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(date);
    layout->addWidget(next);
    showActive(&host);
    // dateChanged counts accepted changes of date; invalidText fires once for each refused text.
    QSignalSpy changed(date, &OptionalDateEdit::dateChanged);
    QSignalSpy refused(date, &OptionalDateEdit::invalidText);

    // The cases run in order on the same box, so a refused text keeps the date of the case before
    // it: 1996-13-01 has no month 13, and the date stays 1996-06-08. An emptied box has an invalid
    // date.
    const struct {
        const char* typed;
        QDate date; // invalid: none
        bool refused;
    } cases[] = {
        {"1996-06-06", QDate(1996, 6, 6), false},
        {"19960607", QDate(1996, 6, 7), false},
        {"1996/6/8", QDate(1996, 6, 8), false},
        {"1996-13-01", QDate(1996, 6, 8), true}, // kept as typed, marked, reported
        {"", QDate(), false},
    };
    for (const auto& c : cases) {
        date->lineEdit()->setFocus();
        // The old text is cleared by selecting it all and deleting it, as a clerk would, before
        // the next text is typed.
        date->lineEdit()->selectAll();
        QTest::keyClick(date->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(date->lineEdit(), QString::fromLatin1(c.typed));
        // Cleared just before Tab, so only a refusal caused by leaving the box is counted.
        refused.clear();
        QTest::keyClick(date->lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << c.typed << ": Tab leaves the box";
        EXPECT_EQ(date->date(), c.date) << c.typed;
        EXPECT_EQ(refused.size(), c.refused ? 1 : 0) << c.typed;
        EXPECT_EQ(date->hasAcceptableInput(), !c.refused) << c.typed;
    }
    // Four changes: three accepted dates plus the emptying; the refused text changes nothing.
    EXPECT_EQ(changed.size(), 4) << "three dates and the emptied box";

    // The calendar of an empty box opens at today.
    date->calendarButton()->click();
    auto* calendar = host.findChild<QCalendarWidget*>(QStringLiteral("Calendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    // Emitting clicked acts as a click on that day; the box takes the date and shows it as
    // yyyy-MM-dd.
    emit calendar->clicked(QDate(2024, 5, 6));
    EXPECT_EQ(date->date(), QDate(2024, 5, 6));
    EXPECT_EQ(date->lineEdit()->text(), QStringLiteral("2024-05-06"));
}
