/*
 * Drives the new-account window and the account-set manager window through their real widgets and
 * checks the results on disk, in the registry, in the fixture's shared state and in the recorded
 * messages. Inputs come from mouse clicks, triggered actions and answers scripted into the
 * fixture's file dialogs. Each window is built by a helper that hands it to a unique_ptr, so it
 * outlives its own closing and the test can still read its result and visibility. Table-driven
 * cases run in loops under SCOPED_TRACE labels. A case that moves a database file aside moves it
 * back before the next case's checks.
 */
#include "AccountFixture.h"
#include "FileDialogs.h"

#include "DataGrid.h"
#include "DatabaseRepair.h"
#include "DbError.h"
#include "OtherProgram.h"
#include "Setup.h"
#include "TAccount.h"
#include "TFormNewAccount.h"
#include "TFormOpenAccount.h"
#include "TableModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Clears WA_DeleteOnClose before taking ownership. Otherwise a window that closes itself on
// accept, reject or its close box would delete the object the unique_ptr deletes again. Keeping it
// alive also lets the tests read result() and isVisible() after the close.
template <typename W> std::unique_ptr<W> make(W* w) {
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<W>(w);
}

using Keep = TFormNewAccount::Keep;

// Reads the keep boxes in enum order 0 to KeepCount-1, so the list lines up element for element
// with the ten-entry expected lists below.
QList<bool> boxStates(const TFormNewAccount& w) {
    QList<bool> states;
    for (int k = 0; k < TFormNewAccount::KeepCount; ++k)
        states << w.keepBox(Keep(k))->isChecked();
    return states;
}

} // namespace

class AccountWindowsTest : public AccountFixture {
protected:
    // The source argument names the set the new one is made from; the window shows it in the
    // read-only EditSource field.
    std::unique_ptr<TFormNewAccount> newWindow(const QString& source) {
        return make(new TFormNewAccount(dm, folder.path(), services, source));
    }
    std::unique_ptr<TFormOpenAccount> manager() { return make(new TFormOpenAccount(dm, state, services)); }

    // Linear scan on the "name" column that returns -1 when no row matches; the tests use -1 to
    // show that a registration has gone.
    int rowOf(DataGrid* grid, const QString& name) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->value(r, QStringLiteral("name")).toString() == name)
                return r;
        return -1;
    }
    // Names in the grid's row order, so a comparison also checks the order of the listing.
    QStringList gridNames(DataGrid* grid) {
        QStringList names;
        for (int r = 0; r < grid->rowCount(); ++r)
            names << grid->value(r, QStringLiteral("name")).toString();
        return names;
    }
};

TEST_F(AccountWindowsTest, NewAccountWindowShowsItsSourceAndCouplesTheBoxes) {
    auto w = newWindow(Setup::kDemoSetName);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("新建帐套"));
    auto* source = w->findChild<QLineEdit*>(QStringLiteral("EditSource"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->text(), Setup::kDemoSetName);
    EXPECT_TRUE(source->isReadOnly());
    QStringList labels;
    for (const QLabel* l : w->findChildren<QLabel*>())
        labels << l->text();
    for (const char* text : {"根据", "新建帐套", "帐套名称:", "帐套说明:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    const QStringList captions = {
        QStringLiteral("保留车间信息"),         QStringLiteral("保留职工基本信息"),
        QStringLiteral("保留职工固定工资数据"), QStringLiteral("保留品名信息"),
        QStringLiteral("保留工序工价信息"),     QStringLiteral("保留工作计划信息"),
        QStringLiteral("保留计件工作量数据"),   QStringLiteral("保留计时工作量数据"),
        QStringLiteral("保留扣款加班数据"),     QStringLiteral("保留考勤数据"),
    };
    for (int k = 0; k < TFormNewAccount::KeepCount; ++k)
        EXPECT_EQ(w->keepBox(Keep(k))->text(), captions[k]);
    // Defaults: the first five boxes are checked and the last five unchecked.
    const QList<bool> initial = {true, true, true, true, true, false, false, false, false, false};
    EXPECT_EQ(boxStates(*w), initial);

    // Each step clicks one box; the states of all ten afterwards.
    struct Step {
        Keep box;
        QList<bool> after;
    };
    // The steps trace the coupling between boxes. Unchecking Cj also unchecks Zg, while checking
    // Zg alone leaves Cj as it is. Checking JJgz also checks Gzjh, and unchecking Gzjh also
    // unchecks JJgz, while checking Gzjh alone leaves JJgz unchecked. Pm and Kqgz toggle only
    // themselves.
    const Step steps[] = {
        {TFormNewAccount::Cj, {false, false, true, true, true, false, false, false, false, false}},
        {TFormNewAccount::Zg, {false, true, true, true, true, false, false, false, false, false}},
        {TFormNewAccount::Cj, {true, true, true, true, true, false, false, false, false, false}},
        {TFormNewAccount::JJgz, {true, true, true, true, true, true, true, false, false, false}},
        {TFormNewAccount::Gzjh, {true, true, true, true, true, false, false, false, false, false}},
        {TFormNewAccount::Gzjh, {true, true, true, true, true, true, false, false, false, false}},
        {TFormNewAccount::Zg, {true, false, true, true, true, true, false, false, false, false}},
        {TFormNewAccount::Pm, {true, false, true, false, true, true, false, false, false, false}},
        {TFormNewAccount::Kqgz, {true, false, true, false, true, true, false, false, false, true}},
    };
    for (const Step& s : steps) {
        QTest::mouseClick(w->keepBox(s.box), Qt::LeftButton);
        EXPECT_EQ(boxStates(*w), s.after) << "after clicking " << w->keepBox(s.box)->text().toStdString();
    }
}

TEST_F(AccountWindowsTest, NewAccountWindowRefusesInItsOrderAndMakesNothing) {
    struct Case {
        const char* label;
        QString name;
        QString source;
        bool removeCleanFile;
        QString message;
        bool focusName;
    };
    // Each case expects exactly one message, and focusName records whether focus is sent back to
    // the name field. The second and third cases pin the order of the checks. A duplicate name is
    // refused before the unknown source is noticed. A blank name paired with an unknown source
    // gets the source message rather than the blank-name one.
    const QList<Case> cases = {
        {"duplicate name", Setup::kCleanSetName, Setup::kDemoSetName, false,
         QStringLiteral("帐套名称重复,请重新录入帐套名称！"), true},
        // The duplicate test comes before the source test.
        {"duplicate name, unknown source", Setup::kCleanSetName, QStringLiteral("没有"), false,
         QStringLiteral("帐套名称重复,请重新录入帐套名称！"), true},
        // The blank test comes after the source test.
        {"blank name, unknown source", QStringLiteral("   "), QStringLiteral("没有"), false,
         QStringLiteral("找不到源帐套,无法创建帐套！"), false},
        {"blank name", QStringLiteral("   "), Setup::kDemoSetName, false, QStringLiteral("请录入帐套名称"),
         true},
        {"empty name", QString(), Setup::kDemoSetName, false, QStringLiteral("请录入帐套名称"), true},
        {"source file gone", QStringLiteral("新帐套"), Setup::kCleanSetName, true,
         QStringLiteral("源帐套不存在，无法创建新的帐套!"), false},
        {"name not usable as a file name", QStringLiteral("2024/1"), Setup::kDemoSetName, false,
         AccountText::kBadName, true},
    };
    // Snapshots of the database files and the registry size; every refused case must leave both
    // unchanged.
    const QStringList files = databaseFiles();
    const int rows = registry().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages.clear();
        // The clean set stays registered while its file is renamed away, so the window finds the
        // registration but not the file.
        if (c.removeCleanFile) {
            ASSERT_TRUE(QFile::rename(cleanFile(), folder.file(QStringLiteral("挪开.bak"))));
        }
        auto w = newWindow(c.source);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->nameEdit()->setText(c.name);
        // Focus is placed in the memo field first, so focus found on the name field after the
        // click can only have been moved there by the window.
        w->memoEdit()->setFocus();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ButtonNew")), Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList(c.message));
        EXPECT_TRUE(w->isVisible());
        // A result of 0 means the dialog has not finished, because it neither accepted nor
        // rejected.
        EXPECT_EQ(w->result(), 0);
        EXPECT_EQ(w->focusWidget() == w->nameEdit(), c.focusName);
        // The file is moved back before the file-list comparison; otherwise the listing would
        // differ from the snapshot.
        if (c.removeCleanFile) {
            ASSERT_TRUE(QFile::rename(folder.file(QStringLiteral("挪开.bak")), cleanFile()));
        }
        EXPECT_EQ(databaseFiles(), files);
        EXPECT_EQ(registry().size(), rows);
    }
}

TEST_F(AccountWindowsTest, NewAccountWindowPassesEachBoxToTheNewSet) {
    // From the window's defaults, one box is clicked; the table it governs
    // is then kept or emptied the other way round.
    struct Case {
        Keep box;
        const char* table;
    };
    const Case cases[] = {
        {TFormNewAccount::Cj, "chejian"},    {TFormNewAccount::Zg, "zgqk"},
        {TFormNewAccount::Gdgz, "gdgz"},     {TFormNewAccount::Pm, "pinming"},
        {TFormNewAccount::Gxgj, "workproc"}, {TFormNewAccount::Gzjh, "workplan"},
        {TFormNewAccount::JJgz, "jjgzl"},    {TFormNewAccount::Jsgz, "jsgzl"},
        {TFormNewAccount::Kkjb, "kkjb"},     {TFormNewAccount::Kqgz, "cqb"},
    };
    // Each case gets a numbered name so that it creates its own file and registry row; a repeated
    // name would hit the duplicate-name refusal.
    int n = 0;
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        SCOPED_TRACE(c.table);
        messages.clear();
        const QString name = QStringLiteral("新帐套%1").arg(++n);
        auto w = newWindow(Setup::kDemoSetName);
        // The click flips the box away from its default. A box that starts checked ends unchecked,
        // and its table is expected to be empty. For example, Cj starts checked, so after the
        // click chejian should have 0 rows. A box that starts unchecked ends checked, and its
        // table should have as many rows as the demo set's table.
        const bool keptByDefault = w->keepBox(c.box)->isChecked();
        w->nameEdit()->setText(name);
        // A two-line memo shows that the line break is stored in the registry unchanged.
        w->memoEdit()->setPlainText(QStringLiteral("第一行\n第二行"));
        QTest::mouseClick(w->keepBox(c.box), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ButtonNew")), Qt::LeftButton);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->result(), int(QDialog::Accepted));
        const QString file = folder.file(name + QStringLiteral(".mdb"));
        ASSERT_TRUE(QFileInfo(file).isFile());
        const qint64 rows = countIn(file, table);
        if (keptByDefault)
            EXPECT_EQ(rows, 0);
        else
            EXPECT_EQ(rows, countIn(demoFile(), table));
        const Registered row = registered(name);
        EXPECT_EQ(row.filename, name + QStringLiteral(".mdb"));
        // New sets are registered relative to the program folder as "./", not under an absolute
        // path.
        EXPECT_EQ(row.filepath, QStringLiteral("./"));
        EXPECT_EQ(row.memo, QStringLiteral("第一行\n第二行"));
    }
}

TEST_F(AccountWindowsTest, ManagerListsTheRegistryAndShowsTheChosenSetsDescription) {
    auto w = manager();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("帐套管理"));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    DataGrid* grid = w->grid();
    EXPECT_EQ(gridNames(grid), QStringList({Setup::kCleanSetName, Setup::kDemoSetName}));
    // The set in use stands selected, so "确定" alone never switches sets.
    EXPECT_EQ(grid->currentRow(), rowOf(grid, Setup::kDemoSetName));
    struct Column {
        const char* field;
        const char* title;
    };
    const Column columns[] = {{"name", "帐套名称"}, {"filename", "帐套文件名"}, {"filepath", "位置"}};
    QStringList shownTitles;
    const QHeaderView* header = grid->view()->horizontalHeader();
    // Walks the header in visual order and skips hidden sections, so the expected list holds only
    // the three visible columns in their on-screen order.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (!header->isSectionHidden(section))
            shownTitles << grid->model()->headerData(section, Qt::Horizontal).toString();
    }
    QStringList expectedTitles;
    for (const Column& c : columns)
        expectedTitles << QString::fromUtf8(c.title);
    EXPECT_EQ(shownTitles, expectedTitles);
    EXPECT_EQ(grid->view()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->view()->editTriggers(), QAbstractItemView::NoEditTriggers);

    struct Action {
        const char* name;
        const char* caption;
        const char* hint;
        // buttonText is the action's caption without the ampersand marker, as iconText reports it.
        const char* buttonText; // a tool button shows no accelerator; the key works as Alt+letter
        const char* key;
    };
    const Action actions[] = {
        {"ActionNew", "新建&N", "根据您选择的帐套新建一个帐套", "新建", "Alt+N"},
        {"ActionOpen", "打开其它帐套&O", "打开其它帐套", "打开其它帐套", "Alt+O"},
        {"ActionDel", "删除&D", "删除您选择的帐套", "删除", "Alt+D"},
        {"ActionRepair", "修复&R", "修复选择的帐套文件,当帐套无法打开可以尝试修复", "修复", "Alt+R"},
    };
    for (const Action& a : actions) {
        QAction* action = w->action(QString::fromLatin1(a.name));
        ASSERT_TRUE(action) << a.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(a.caption));
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(a.hint));
        EXPECT_EQ(action->iconText(), QString::fromUtf8(a.buttonText));
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(a.key)));
    }

    EXPECT_TRUE(w->memo()->isReadOnly());
    // Moving the current row must refresh the read-only memo from that row's registry entry; the
    // non-empty check ensures the comparison is not between two empty strings.
    for (const QString& name : {Setup::kDemoSetName, Setup::kCleanSetName}) {
        grid->setCurrentRow(rowOf(grid, name));
        EXPECT_EQ(w->memo()->toPlainText(), registered(name).memo);
        EXPECT_FALSE(w->memo()->toPlainText().isEmpty());
    }
}

TEST_F(AccountWindowsTest, ManagerEndsWithTheChosenSetTheProgramsEndOrNoChange) {
    struct Case {
        const char* label;
        // An empty string (first char zero) selects the close-box path in the loop below.
        const char* button; // empty: closed by the window's close box
        int result;
        QString name;
        QString file;
        bool endRequested;
    };
    const QString demoName = Setup::kDemoSetName;
    // Confirm takes the selected row: the name, plus a file built from the stored "./" and the
    // file name. Cancel returns EndProgram and emits programEndRequested once, leaving the state
    // alone. The close box rejects and changes nothing.
    const QList<Case> cases = {
        // The registry's "./" stays as written: relative to the program folder.
        {"confirm", "ButtonOk", int(QDialog::Accepted), Setup::kCleanSetName, QStringLiteral("./标准.mdb"),
         false},
        {"cancel", "ButtonCancel", TFormOpenAccount::EndProgram, demoName, demoFile(), true},
        {"closed", "", int(QDialog::Rejected), demoName, demoFile(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The state is reset in every case because the confirm case overwrites it.
        state.accountName = demoName;
        state.accountFile = demoFile();
        auto w = manager();
        QSignalSpy ended(w.get(), &TFormOpenAccount::programEndRequested);
        w->show();
        // The clean set is selected before every exit, so the cancel and close cases show that a
        // selection alone does not change the state.
        w->grid()->setCurrentRow(rowOf(w->grid(), Setup::kCleanSetName));
        if (*c.button)
            QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        else
            w->close();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), c.result);
        EXPECT_EQ(state.accountName, c.name);
        EXPECT_EQ(state.accountFile, c.file);
        EXPECT_EQ(ended.count(), c.endRequested ? 1 : 0);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(AccountWindowsTest, ManagerOpensAnotherFileAndSelectsItsRow) {
    const QString elsewhere = folder.file(QStringLiteral("别处/外来帐套.mdb"));
    copyDatabase(demoFile(), elsewhere);
    // The copy is renamed inside its own account table so that it registers under a name distinct
    // from the demo set.
    execIn(elsewhere, QStringLiteral("update account set name = '外来帐套', [memo] = '外来的说明'"));
    auto w = manager();
    DataGrid* grid = w->grid();

    struct Case {
        const char* label;
        QString answer; // empty: the dialog is cancelled
        QString selected;
        QStringList names;
    };
    const QList<Case> cases = {
        {"a new file",
         elsewhere,
         QStringLiteral("外来帐套"),
         {Setup::kCleanSetName, Setup::kDemoSetName, QStringLiteral("外来帐套")}},
        {"a file registered as ./",
         demoFile(),
         Setup::kDemoSetName,
         {Setup::kCleanSetName, Setup::kDemoSetName, QStringLiteral("外来帐套")}},
        {"the new file again",
         elsewhere,
         QStringLiteral("外来帐套"),
         {Setup::kCleanSetName, Setup::kDemoSetName, QStringLiteral("外来帐套")}},
        {"cancelled",
         QString(),
         QStringLiteral("外来帐套"),
         {Setup::kCleanSetName, Setup::kDemoSetName, QStringLiteral("外来帐套")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The selection is first moved to the clean set, so a correct final selection proves the
        // open action moved it. In the cancelled case it is set straight back to the expected row,
        // and cancelling must leave it there.
        grid->setCurrentRow(rowOf(grid, Setup::kCleanSetName));
        if (c.answer.isEmpty())
            grid->setCurrentRow(rowOf(grid, c.selected));
        fileDialogs.scriptAnswer(c.answer);
        w->action(QStringLiteral("ActionOpen"))->trigger();
        // Reopening a file already listed, whether registered as "./" or opened earlier, selects
        // its existing row instead of adding a duplicate.
        EXPECT_EQ(gridNames(grid), c.names);
        EXPECT_EQ(grid->currentValue(QStringLiteral("name")).toString(), c.selected);
        EXPECT_EQ(w->memo()->toPlainText(), registered(c.selected).memo);
    }
    // The last filter handed to the file dialog must be the account-file filter.
    EXPECT_EQ(fileDialogs.filters().last(), FileFilters::kAccountFiles);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(AccountWindowsTest, ManagerDeletesRegistrationsButNeverFiles) {
    auto w = manager();
    DataGrid* grid = w->grid();
    // Deletes the demo set, which is the set in use, and then the clean set. Each deletion removes
    // both the grid row and the registry row.
    for (const QString& name : {Setup::kDemoSetName, Setup::kCleanSetName}) {
        grid->setCurrentRow(rowOf(grid, name));
        w->action(QStringLiteral("ActionDel"))->trigger();
        EXPECT_EQ(rowOf(grid, name), -1);
        EXPECT_TRUE(registered(name).name.isEmpty());
    }
    // Both database files must still exist, because deleting affects only registrations.
    EXPECT_TRUE(QFileInfo(demoFile()).isFile());
    EXPECT_TRUE(QFileInfo(cleanFile()).isFile());
    EXPECT_TRUE(w->memo()->toPlainText().isEmpty());
    // With nothing to choose, "确定" leaves the current set alone.
    w->confirm();
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(state.accountFile, demoFile());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(AccountWindowsTest, ManagerRepairsTheChosenSetAndAsksForTheProgramsEnd) {
    auto w = manager();
    QSignalSpy ended(w.get(), &TFormOpenAccount::programEndRequested);
    DataGrid* grid = w->grid();

    // A missing file: said, and the window goes on.
    ASSERT_TRUE(QFile::rename(cleanFile(), folder.file(QStringLiteral("挪开.bak"))));
    grid->setCurrentRow(rowOf(grid, Setup::kCleanSetName));
    w->action(QStringLiteral("ActionRepair"))->trigger();
    // A missing file produces a single message, leaves the window open with result 0 and does not
    // ask for the program to end.
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("没有发现帐套文件!")));
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(ended.count(), 0);

    messages.clear();
    grid->setCurrentRow(rowOf(grid, Setup::kDemoSetName));
    const QByteArray original = bytesOf(demoFile());
    w->action(QStringLiteral("ActionRepair"))->trigger();
    // A successful repair reports once, finishes with EndProgram and emits the end request once.
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("操作成功,系统将退出，请重新进入！")));
    EXPECT_EQ(w->result(), TFormOpenAccount::EndProgram);
    EXPECT_EQ(ended.count(), 1);
    // The backup must hold the demo file's exact bytes from before the repair, and the repaired
    // file must pass the integrity check.
    EXPECT_EQ(bytesOf(folder.file(QStringLiteral("演示修复前备份.mdb"))), original);
    EXPECT_EQ(integrityOf(demoFile()), QStringLiteral("ok"));
    // After the repair, both connections are closed, the temporary file has been removed and no
    // override cursor is left behind.
    EXPECT_FALSE(dm.ADOConnection1.isOpen());
    EXPECT_FALSE(dm.ADOConnection2.isOpen());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("temp98532.mdb"))));
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);
}

// A set another program holds inside a long write is sound: opening it says
// it is in use (not that it is no account set), and a repair, which needs the
// file alone, refuses and leaves it to that program, whose write then lands.
TEST_F(AccountWindowsTest, ManagerTellsASetInUseFromADamagedOne) {
    auto w = manager();
    QSignalSpy ended(w.get(), &TFormOpenAccount::programEndRequested);
    DataGrid* grid = w->grid();
    // closeAll runs before the other program takes the file, so the other program's open write is
    // the only hold on it.
    dm.closeAll();
    OtherProgram other(demoFile());
    ASSERT_TRUE(other.holdWithWrite(QStringLiteral("insert into bumen(bm, mc) values(99, '别的程序')")));

    fileDialogs.scriptAnswer(demoFile());
    w->action(QStringLiteral("ActionOpen"))->trigger();
    // Opening the held file reports that it is in use, rather than any other database error.
    EXPECT_EQ(messages.texts(), QStringList(DbErrorText::inUse(demoFile())));

    messages.clear();
    grid->setCurrentRow(rowOf(grid, Setup::kDemoSetName));
    const QByteArray original = bytesOf(demoFile());
    w->action(QStringLiteral("ActionRepair"))->trigger();
    EXPECT_EQ(messages.texts(), QStringList(DatabaseRepair::inUseText(demoFile())));
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(ended.count(), 0);
    // A refused repair leaves the file byte-for-byte unchanged and makes no backup.
    EXPECT_EQ(bytesOf(demoFile()), original);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("演示修复前备份.mdb"))));
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);

    // An empty string from commit means the other program's held write succeeded. The count of 1
    // then shows the insert reached the file after the refused repair.
    EXPECT_EQ(other.commit(), QString());
    EXPECT_EQ(scalarIn(demoFile(), QStringLiteral("select count(*) from bumen where mc = '别的程序'")), 1);
}

TEST_F(AccountWindowsTest, ManagerMakesANewSetFromTheChosenOneAndListsIt) {
    auto w = manager();
    DataGrid* grid = w->grid();
    grid->setCurrentRow(rowOf(grid, Setup::kDemoSetName));
    QString shownSource;
    // trigger() blocks while the new-account window runs modally. A zero-delay timer therefore
    // runs this lambda inside that window's event loop, where it finds the window as the active
    // modal widget, fills it in and clicks ButtonNew to close it. If no such window is found, the
    // lambda records a failure and returns without touching anything.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TFormNewAccount*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "the new-account window did not open";
            return;
        }
        shownSource = form->findChild<QLineEdit*>(QStringLiteral("EditSource"))->text();
        form->nameEdit()->setText(QStringLiteral("二〇二五年"));
        form->memoEdit()->setPlainText(QStringLiteral("从演示帐套新建"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ButtonNew")), Qt::LeftButton);
    });
    w->action(QStringLiteral("ActionNew"))->trigger();
    EXPECT_EQ(shownSource, Setup::kDemoSetName);
    // The new set stands selected and lies, like the installed ones, in the program folder.
    const int made = rowOf(grid, QStringLiteral("二〇二五年"));
    ASSERT_NE(made, -1);
    EXPECT_EQ(grid->currentRow(), made);
    EXPECT_EQ(grid->value(made, QStringLiteral("filepath")).toString(), QStringLiteral("./"));
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("二〇二五年.mdb"))).isFile());
    // No box was clicked, so Zg keeps its checked default and the new set's zgqk row count must
    // equal the demo set's.
    EXPECT_EQ(countIn(folder.file(QStringLiteral("二〇二五年.mdb")), QStringLiteral("zgqk")),
              countIn(demoFile(), QStringLiteral("zgqk")));
    EXPECT_TRUE(messages.texts().isEmpty());
}
