/*
 * Exercises QueryPane inside a ListWindow, mostly as a master list of workshops driving a detail
 * list of their work. followMaster feeds the master's current cj into the detail's :cj. The
 * detail's footer shows a label, a row count and a money sum, all read with the same bound
 * conditions as the rows. The tests check three things: titles show before any statement runs,
 * footer figures stay exact when values look like SQL, and the detail re-reads on each master move
 * and closes when the master has no row.
 */
#include "QueryPane.h"
#include "DataGrid.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "ListWindow.h"
#include "ModelRoles.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "TempFolder.h"
#include "UiServices.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Three workshops, the work of two of them: amounts in ten-thousandths that a
// sum of doubles would not keep exact, one workshop code that looks like SQL.
class QueryPaneTest : public ::testing::Test {
protected:
    // Workshop A gets the 20 serials not divisible by 3, the SQL-looking code gets the other 10,
    // and C gets none. Serials are zero-padded to three digits, so 7 becomes "007" and text order
    // matches number order.
    QueryPaneTest() {
        db.openForSetup(folder.file(QStringLiteral("pane.db")));
        exec(QStringLiteral("create table shop(cj text primary key, mc text)"));
        exec(QStringLiteral("create table work(xh integer primary key, cj text, bh text, sl real, je real)"));
        // The doubled quotes are SQL escapes, so the stored code equals the string bound for every
        // third work row.
        exec(QStringLiteral("insert into shop values('A', '甲'), ('B'' or ''1''=''1', '乙'), ('C', '丙')"));
        DbQuery q(db);
        for (int i = 1; i <= 30; ++i)
            ExecSql(
                QStringLiteral("insert into work values(:xh, :cj, :bh, 0.5, :je)"), q,
                {{QStringLiteral(":xh"), i},
                 {QStringLiteral(":cj"), i % 3 == 0 ? QStringLiteral("B' or '1'='1") : QStringLiteral("A")},
                 {QStringLiteral(":bh"), QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))},
                 {QStringLiteral(":je"), Money::fromUnits(1001 + i).toDouble()}});
    }

    void exec(const QString& sql) {
        DbQuery q(db);
        ExecSql(sql, q);
    }

    // The workshops beside the work of the current one, with its footer.
    struct Window {
        std::unique_ptr<ListWindow> window;
        QueryPane* shops;
        QueryPane* work;
    };
    // The detail reads nothing of its own accord: followMaster binds the master's cj column to
    // :cj, so the detail stays closed until w.shops is read.
    Window makeWindow() {
        Window w;
        w.window = std::make_unique<ListWindow>(services, QStringLiteral("车间工作量"));
        // Kept from deleting itself on close, since the unique_ptr in Window owns it.
        w.window->setAttribute(Qt::WA_DeleteOnClose, false);
        w.shops = w.window->addQueryPane(db, QStringLiteral("select * from shop"),
                                         {{QStringLiteral("cj"), QStringLiteral("车间"), 6}});
        w.shops->setOrderBy(QStringLiteral("cj"));
        w.work = w.window->addQueryPane(db, QStringLiteral("select * from work where cj = :cj"),
                                        {{QStringLiteral("bh"), QStringLiteral("编号"), 6},
                                         {QStringLiteral("sl"), QStringLiteral("数量"), 8},
                                         {QStringLiteral("je"), QStringLiteral("金额"), 10}});
        w.work->setOrderBy(QStringLiteral("bh"));
        w.work->setFooterLabel(QStringLiteral("bh"));
        w.work->setFooterCount(QStringLiteral("sl"));
        w.work->setFooterSums({QStringLiteral("je")}, QueryPane::SumsShow::AsMoney);
        w.work->followMaster(w.shops, {{QStringLiteral("cj"), QStringLiteral(":cj")}});
        w.window->splitPanes(Qt::Horizontal);
        return w;
    }

    // Walks header positions and maps each to its logical column. Titles therefore come out in
    // on-screen order, which can differ from model order, and hidden columns are left out.
    static QStringList titles(DataGrid* grid) {
        QStringList shown;
        QAbstractItemModel* model = grid->model();
        for (int v = 0; v < model->columnCount(); ++v)
            if (const int c = grid->view()->horizontalHeader()->logicalIndex(v);
                !grid->view()->isColumnHidden(c))
                shown << model->headerData(c, Qt::Horizontal).toString();
        return shown;
    }
    static QStringList footer(DataGrid* grid) {
        return {grid->footerText(QStringLiteral("bh")), grid->footerText(QStringLiteral("sl")),
                grid->footerText(QStringLiteral("je"))};
    }
    // Formats a total the way the footer is expected to show an AsMoney sum, so texts can be
    // compared exactly.
    static QString moneyText(Money m) { return QueryTotals::Sum{QString(), true, m}.text(); }
    // The amount total of the work whose serial passes `keep`.
    static Money amounts(const std::function<bool(int)>& keep) {
        Money total;
        for (int i = 1; i <= 30; ++i)
            if (keep(i))
                total += Money::fromUnits(1001 + i);
        return total;
    }

    TempFolder folder;
    FakeMessages messages;
    FakeFileDialogs fileDialogs;
    FakeShell shell;
    // Declared after the three fakes it refers to, so they are built before services takes them.
    UiServices services{messages, fileDialogs, shell};
    DbConnection db{QStringLiteral("pane")};
};

} // namespace

TEST_F(QueryPaneTest, TitlesShowBeforeTheFirstReadWithoutRunningTheStatement) {
    // The statement names a table that does not exist yet: showing the titles
    // must not run it.
    ListWindow window(services, QStringLiteral("标题"));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    GridColumn hidden(QStringLiteral("hidden"), QStringLiteral("隐"), 6);
    hidden.hidden = true;
    // The grid columns are given as b, hidden, a. Before any read, a sits at model column 2 and
    // only 乙 and 甲 show. After the read the table's own order is a, extra, b, hidden, yet the
    // titles still run 乙 then 甲, and the undeclared extra is not among them.
    QueryPane* pane = window.addQueryPane(db, QStringLiteral("select * from later"),
                                          {{QStringLiteral("b"), QStringLiteral("乙"), 6},
                                           hidden,
                                           {QStringLiteral("a"), QStringLiteral("甲"), 6}});
    DataGrid* grid = pane->grid();
    EXPECT_FALSE(pane->model()->isOpen());
    EXPECT_EQ(titles(grid), (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->modelColumn(QStringLiteral("a")), 2);
    // Nothing to move to, and a title click on no rows reads nothing.
    for (RecordNavigator::Button b :
         {RecordNavigator::Next, RecordNavigator::NextPage, RecordNavigator::Last})
        EXPECT_FALSE(pane->navigator()->action(b)->isEnabled()) << int(b);
    // Running the statement against the missing table would fail with a message, so an empty
    // message list shows the click read nothing.
    grid->clickTitle(QStringLiteral("a"));
    EXPECT_TRUE(messages.shown().isEmpty());

    // Once read, the statement's own columns show under the same titles; a
    // close brings back the titles over no rows.
    exec(QStringLiteral("create table later(a text, extra text, b text, hidden text)"));
    exec(QStringLiteral("insert into later values('1', 'x', '2', 'h')"));
    ASSERT_TRUE(pane->requery());
    EXPECT_TRUE(pane->model()->isOpen());
    EXPECT_EQ(titles(grid), (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
    EXPECT_EQ(grid->value(0, QStringLiteral("a")).toString(), QStringLiteral("1"));
    // close empties the rows but keeps the columns, so the titles are unchanged.
    pane->close();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(titles(grid), (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(QueryPaneTest, FooterSumsComeFromOneStatementWithTheBoundConditions) {
    Window w = makeWindow();
    DataGrid* grid = w.work->grid();
    // Before the master is read the detail stands closed, its figures empty.
    EXPECT_EQ(footer(grid), (QStringList{QStringLiteral("合计"), QString(), QString()}));

    ASSERT_TRUE(w.shops->requery());
    // The master is ordered by cj, so rows 0, 1 and 2 are A, the SQL-looking code and C.
    struct Case {
        const char* name;
        int shopRow;
        QueryConditions conditions;
        std::function<bool(int)> keep;
    };
    const QString sqlLike = QStringLiteral("B' or '1'='1");
    // bh >= "010" compares zero-padded text, so it keeps serials 10 and up. In workshop A that is
    // the 21 serials from 10 to 30 minus 7 multiples of 3, so 14 rows. The SQL-looking condition
    // value equals no bh, so nothing is kept.
    const std::vector<Case> cases{
        {"workshop A", 0, {}, [](int i) { return i % 3 != 0; }},
        {"a workshop code that looks like SQL", 1, {}, [](int i) { return i % 3 == 0; }},
        {"workshop A, serials from 010", 0,
         QueryConditions().add(QStringLiteral("bh >= :from"),
                               {{QStringLiteral(":from"), QStringLiteral("010")}}),
         [](int i) { return i % 3 != 0 && i >= 10; }},
        {"a condition value that looks like SQL", 0,
         QueryConditions().add(QStringLiteral("bh = :bh"), {{QStringLiteral(":bh"), sqlLike}}),
         [](int) { return false; }},
        {"no work", 2, {}, [](int) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.work->setConditions(c.conditions);
        w.shops->grid()->setCurrentRow(c.shopRow);
        // requery reads with the new conditions even when a case picks the same master row as the
        // case before, as the two workshop A cases with conditions do.
        ASSERT_TRUE(w.work->requery());
        int expected = 0;
        for (int i = 1; i <= 30; ++i)
            expected += c.keep(i) ? 1 : 0;
        const Money total = amounts(c.keep);
        EXPECT_EQ(w.work->totals().rows, expected);
        // The total is compared as Money, so the footer sum must come out exact rather than as a
        // sum of doubles.
        EXPECT_EQ(w.work->totals().sum(QStringLiteral("je"))->total, total);
        EXPECT_EQ(footer(grid),
                  (QStringList{QStringLiteral("合计"), QString::number(expected), moneyText(total)}));
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();

    // A footer that cannot be read empties the list and the figures.
    exec(QStringLiteral("update work set je = 9e14"));
    // Each of A's 20 rows now holds 9e14, 1.8e16 in all, which the footer fails to read. The row
    // change alone triggers that read, with no requery, and its one message leaves the detail
    // closed and its figures empty.
    w.work->setConditions({});
    w.shops->grid()->setCurrentRow(0);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_FALSE(w.work->model()->isOpen());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(footer(grid), (QStringList{QStringLiteral("合计"), QString(), QString()}));
}

TEST_F(QueryPaneTest, DetailFollowsTheMasterRowAndClosesWithoutOne) {
    Window w = makeWindow();
    DataGrid* work = w.work->grid();
    int reads = 0;
    // Counts detail reads, so the checks below can show how many reads each master change causes.
    QObject::connect(w.work, &QueryPane::listRead, [&reads] { ++reads; });

    // Reading the master reads the detail of its first row, once.
    ASSERT_TRUE(w.shops->requery());
    EXPECT_EQ(w.shops->grid()->currentRow(), 0);
    EXPECT_EQ(reads, 1);
    // Workshop A holds 20 rows, the first with serial "001"; B, checked next, holds the 10
    // multiples of 3.
    EXPECT_EQ(work->rowCount(), 20);
    EXPECT_EQ(work->currentRow(), 0);
    EXPECT_EQ(work->value(0, QStringLiteral("bh")).toString(), QStringLiteral("001"));

    // Moving the master re-reads the detail with the new key bound.
    w.shops->grid()->setCurrentRow(1);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(work->rowCount(), 10);
    EXPECT_EQ(w.work->totals().rows, 10);
    // C has no work: the detail is read and stays open with no rows, unlike the case with no
    // master row below.
    w.shops->grid()->setCurrentRow(2);
    EXPECT_EQ(work->rowCount(), 0);
    EXPECT_TRUE(w.work->model()->isOpen());

    // A master with no rows, and a closed master, leave the detail closed
    // under its titles.
    w.shops->setConditions(
        QueryConditions().add(QStringLiteral("cj = :none"), {{QStringLiteral(":none"), 1}}));
    // Binding 1 to :none matches no workshop, so the master has no current row to follow.
    ASSERT_TRUE(w.shops->requery());
    EXPECT_FALSE(w.work->model()->isOpen());
    EXPECT_EQ(titles(work),
              (QStringList{QStringLiteral("编号"), QStringLiteral("数量"), QStringLiteral("金额")}));
    w.shops->setConditions({});
    ASSERT_TRUE(w.shops->requery());
    EXPECT_EQ(work->rowCount(), 20);
    // Closing the master closes the detail and sets its row total to 0.
    w.shops->close();
    EXPECT_FALSE(w.work->model()->isOpen());
    EXPECT_EQ(w.work->totals().rows, 0);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}
