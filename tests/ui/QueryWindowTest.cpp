/*
 * Exercises QueryWindow over a view with Chinese column names on 1500 work rows, enough for the
 * list to be read lazily. The footer's count and sums must cover every selected row while the list
 * holds only its first page. Conditions reach the statement as bound values, whether set directly,
 * built by a conditions panel that may refuse, or chosen in a FilterDialog. A SQL failure in the
 * rows or in the footer must show one message and empty both, and the window must still read
 * afterwards. The last test drives DataGrid and QueryModel directly, to check columns set early
 * and pinyin sorting.
 */
#include "QueryWindow.h"
#include "DataGrid.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "FilterDialog.h"
#include "ModelRoles.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "TempFolder.h"
#include "UiServices.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A multiple of 3, so workshop B has exactly kRows / 3 = 500 rows.
constexpr int kRows = 1500; // several pages of a lazy list

// Work records of two workshops: quantity 0.5 each, amounts in ten-thousandths
// that a sum of doubles would not keep exact. Two employees have names that
// look like SQL.
class QueryWindowTest : public ::testing::Test {
protected:
    QueryWindowTest() {
        db.openForSetup(folder.file(QStringLiteral("query.db")));
        DbQuery q(db);
        ExecSql(QStringLiteral(
                    "create table work(xh integer primary key, bh text, xm text, cj text, sl real, je real)"),
                q);
        // The window, its columns and its conditions use these Chinese names, not the table's.
        ExecSql(
            QStringLiteral("create view v_work as select xh as 流水号, bh as 编号, xm as 姓名, cj as 车间,"
                           " sl as 数量, je as 金额 from work"),
            q);
        Transaction t(db);
        // Row 7 gets a name with an apostrophe and row 8 a name shaped like SQL, so exact matches
        // on them show that values are bound. Serials are zero-padded to four digits, so text
        // order matches number order.
        for (int i = 1; i <= kRows; ++i) {
            QString name = QStringLiteral("职工%1").arg(i);
            if (i == 7)
                name = QStringLiteral("O'Brien");
            if (i == 8)
                name = QStringLiteral("1' or '1'='1");
            ExecSql(QStringLiteral("insert into work values(:xh, :bh, :xm, :cj, 0.5, :je)"), q,
                    {{QStringLiteral(":xh"), i},
                     {QStringLiteral(":bh"), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))},
                     {QStringLiteral(":xm"), name},
                     {QStringLiteral(":cj"), i % 3 == 0 ? QStringLiteral("B") : QStringLiteral("A")},
                     {QStringLiteral(":je"), Money::fromUnits(1001 + i).toDouble()}});
        }
        t.commit();
    }

    // The amount total of the records whose serial passes `keep`, in units.
    static Money amounts(const std::function<bool(int)>& keep) {
        Money total;
        for (int i = 1; i <= kRows; ++i)
            if (keep(i))
                total += Money::fromUnits(1001 + i);
        return total;
    }

    // No SumsShow is passed here. Even so, the tests expect 数量 as a plain number (750 for 1500 ×
    // 0.5) and 金额 in money text such as "0.10".
    std::unique_ptr<QueryWindow> makeWindow() {
        auto w = std::make_unique<QueryWindow>(
            services, db, QStringLiteral("工作量查询"), QStringLiteral("select * from v_work"),
            QList<GridColumn>{{QStringLiteral("编号"), QStringLiteral("编号"), 6},
                              {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
                              {QStringLiteral("车间"), QStringLiteral("车间"), 4},
                              {QStringLiteral("数量"), QStringLiteral("数量"), 8},
                              {QStringLiteral("金额"), QStringLiteral("金额"), 10}});
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setOrderBy(QStringLiteral("编号"));
        w->setFooterLabel(QStringLiteral("编号"));
        w->setFooterCount(QStringLiteral("姓名"));
        w->setFooterSums({QStringLiteral("数量"), QStringLiteral("金额")});
        return w;
    }

    // Texts under 编号, 姓名, 数量 and 金额, in that order: label, count and the two sums.
    static QStringList footer(const QueryWindow& w) {
        QStringList texts;
        for (const char* field : {"编号", "姓名", "数量", "金额"})
            texts << w.grid()->footerText(QString::fromUtf8(field));
        return texts;
    }

    static QString moneyText(Money m) { return QueryTotals::Sum{QString(), true, m}.text(); }

    TempFolder folder;
    FakeMessages messages;
    FakeFileDialogs fileDialogs;
    FakeShell shell;
    UiServices services{messages, fileDialogs, shell};
    DbConnection db{QStringLiteral("query")};
};

TEST_F(QueryWindowTest, FooterCoversEveryRowWhileOnlyTheFirstPageIsRead) {
    auto w = makeWindow();
    // Only the first page is read: more can still be fetched, and fewer than kRows rows are
    // listed.
    ASSERT_TRUE(w->open());
    EXPECT_TRUE(w->model()->canFetchMore());
    EXPECT_LT(w->model()->rowCount(), kRows);
    EXPECT_EQ(w->grid()->value(0, QStringLiteral("编号")).toString(), QStringLiteral("0001"));

    const Money all = amounts([](int) { return true; });
    EXPECT_EQ(w->totals().rows, kRows);
    ASSERT_NE(w->totals().sum(QStringLiteral("金额")), nullptr);
    EXPECT_EQ(w->totals().sum(QStringLiteral("金额"))->total, all);
    EXPECT_EQ(footer(*w), (QStringList{QStringLiteral("合计"), QString::number(kRows), QStringLiteral("750"),
                                       moneyText(all)}));
    // The totals come from a separate statement, so the list still has rows left to fetch.
    EXPECT_TRUE(w->model()->canFetchMore()) << "the footer reads no rows into the list";
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(QueryWindowTest, ConditionValuesAreBoundNeverSpliced) {
    struct Case {
        const char* name;
        QueryConditions conditions;
        QStringList expected; // 编号 of the rows, in order
    };
    const QString like = QStringLiteral("职工1%");
    // Each value is matched literally: O'Brien finds only 0007, and the SQL-shaped name finds only
    // 0008. In the third case the code bound to 车间 equals no workshop, so nothing is found despite
    // the serial limit. In the fourth case, the B rows from 0004 to 0012 are the multiples of 3:
    // 0006, 0009 and 0012.
    const std::vector<Case> cases{
        {"a value with a quote",
         QueryConditions().add(QStringLiteral("姓名 = :xm"),
                               {{QStringLiteral(":xm"), QStringLiteral("O'Brien")}}),
         {QStringLiteral("0007")}},
        {"a value written as an injection",
         QueryConditions().add(QStringLiteral("姓名 = :xm"),
                               {{QStringLiteral(":xm"), QStringLiteral("1' or '1'='1")}}),
         {QStringLiteral("0008")}},
        {"an injection in a second condition",
         QueryConditions()
             .add(QStringLiteral("车间 = :cj"), {{QStringLiteral(":cj"), QStringLiteral("B' or '1'='1")}})
             .add(QStringLiteral("编号 <= :to"), {{QStringLiteral(":to"), QStringLiteral("0010")}}),
         {}},
        {"two conditions together",
         QueryConditions()
             .add(QStringLiteral("车间 = :cj"), {{QStringLiteral(":cj"), QStringLiteral("B")}})
             .add(QStringLiteral("编号 between :from and :to"),
                  {{QStringLiteral(":from"), QStringLiteral("0004")},
                   {QStringLiteral(":to"), QStringLiteral("0012")}}),
         {QStringLiteral("0006"), QStringLiteral("0009"), QStringLiteral("0012")}},
    };
    auto w = makeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each setConditions replaces the previous set, as the final count of 3 from the last case
        // shows.
        w->setConditions(c.conditions);
        ASSERT_TRUE(w->requery());
        QStringList found;
        for (int r = 0; r < w->grid()->rowCount(); ++r)
            found << w->grid()->value(r, QStringLiteral("编号")).toString();
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(w->totals().rows, c.expected.size());
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(w->totals().rows, 3);
}

TEST_F(QueryWindowTest, ConditionsPanelRequeriesRowsAndFooterAndRefusedInputChangesNothing) {
    auto w = makeWindow();
    auto* panel = new QWidget;
    auto* workshop = new QLineEdit(panel);
    auto* query = new QPushButton(QStringLiteral("查询"), panel);
    // The builder refuses by showing a message and returning nullopt; a click then leaves the rows
    // and footer as they were.
    w->setConditionsPanel(panel, query, [&]() -> std::optional<QueryConditions> {
        if (workshop->text().isEmpty()) {
            messages.show(QStringLiteral("请录入车间!"));
            return std::nullopt;
        }
        return QueryConditions().add(QStringLiteral("车间 = :cj"),
                                     {{QStringLiteral(":cj"), workshop->text()}});
    });
    ASSERT_TRUE(w->open());
    EXPECT_EQ(w->totals().rows, kRows);

    workshop->setText(QStringLiteral("B"));
    query->click();
    // Workshop B has 500 rows, the first with serial 0003, and a quantity of 250 = 500 × 0.5.
    EXPECT_EQ(w->totals().rows, kRows / 3);
    EXPECT_EQ(w->grid()->value(0, QStringLiteral("编号")).toString(), QStringLiteral("0003"));
    const QStringList workshopB{QStringLiteral("合计"), QString::number(kRows / 3), QStringLiteral("250"),
                                moneyText(amounts([](int i) { return i % 3 == 0; }))};
    EXPECT_EQ(footer(*w), workshopB);

    workshop->clear();
    query->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请录入车间!")});
    EXPECT_EQ(footer(*w), workshopB);
    EXPECT_EQ(w->grid()->value(0, QStringLiteral("编号")).toString(), QStringLiteral("0003"));

    // A result without rows still shows its figures, as zeros.
    workshop->setText(QStringLiteral("Z"));
    query->click();
    EXPECT_EQ(w->grid()->rowCount(), 0);
    // Zeros, not the empty texts an error leaves: count 0, quantity 0, money "0.00".
    EXPECT_EQ(footer(*w), (QStringList{QStringLiteral("合计"), QStringLiteral("0"), QStringLiteral("0"),
                                       QStringLiteral("0.00")}));
}

TEST_F(QueryWindowTest, SqlErrorIsShownEmptiesTheListAndTheWindowStaysUsable) {
    auto w = makeWindow();
    // A list not read yet offers nothing to move to.
    for (RecordNavigator::Button b :
         {RecordNavigator::Next, RecordNavigator::NextPage, RecordNavigator::Last})
        EXPECT_FALSE(w->navigator()->action(b)->isEnabled()) << int(b);
    ASSERT_TRUE(w->open());
    struct Case {
        const char* name;
        QueryConditions conditions;
    };
    // The rows fail; the rows read but the footer fails (a sum that overflows).
    const std::vector<Case> cases{
        {"rows", QueryConditions().add(QStringLiteral("no_such_column = :x"), {{QStringLiteral(":x"), 1}})},
        {"footer", QueryConditions().add(QStringLiteral("1 = :one"), {{QStringLiteral(":one"), 1}})},
    };
    DbQuery q(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Case has no flag for this, so the name picks the footer case. Its 1 = :one keeps every
        // row, so the rows read. The update turns 20 amounts into 9e14 each, 1.8e16 in all, which
        // the footer fails to sum.
        if (std::string(c.name) == "footer")
            ExecSql(QStringLiteral("update work set je = 9e14 where xh <= 20"), q);
        w->setConditions(c.conditions);
        EXPECT_FALSE(w->requery());
        EXPECT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(w->grid()->rowCount(), 0);
        // Empty texts, not zeros: after a failure no figure is shown.
        EXPECT_EQ(footer(*w), (QStringList{QStringLiteral("合计"), QString(), QString(), QString()}));
    }
    // A readable amount lets the window read again. Row 0005 has quantity 0.5 and now amount 0.1,
    // shown as "0.10".
    ExecSql(QStringLiteral("update work set je = 0.1 where xh <= 20"), q);
    messages.clear();
    w->setConditions(QueryConditions().add(QStringLiteral("编号 = :bh"),
                                           {{QStringLiteral(":bh"), QStringLiteral("0005")}}));
    ASSERT_TRUE(w->requery());
    EXPECT_EQ(w->grid()->rowCount(), 1);
    EXPECT_EQ(footer(*w), (QStringList{QStringLiteral("合计"), QStringLiteral("1"), QStringLiteral("0.5"),
                                       QStringLiteral("0.10")}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(QueryWindowTest, OpeningFilterNarrowsTheFooterToTheRowsItLetsThroughAcrossEveryRow) {
    auto w = makeWindow();
    w->setOpeningFilter({{QStringLiteral("车间"), QStringLiteral("车间")}}, QStringLiteral("万能查询"));
    QString title;
    // Queued with zero delay, so it runs inside the modal loop that open starts for the
    // FilterDialog, where the dialog is the active modal widget. A failing ASSERT returns from
    // this lambda only.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FilterDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        dialog->setConditions({{QStringLiteral("车间"), QStringLiteral("B")}});
        dialog->accept();
    });
    ASSERT_TRUE(w->open());
    EXPECT_EQ(title, QStringLiteral("万能查询"));
    // The filter 车间 = B lets 500 rows through, and the footer covers all of them.
    EXPECT_EQ(w->grid()->rowCount(), kRows / 3);
    EXPECT_EQ(footer(*w),
              (QStringList{QStringLiteral("合计"), QString::number(kRows / 3), QStringLiteral("250"),
                           moneyText(amounts([](int i) { return i % 3 == 0; }))}));

    // Cleared through the navigator's filter, the footer is the whole list's again.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<FilterDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->setConditions({});
        dialog->accept();
    });
    // The timer above is queued before the trigger, so it runs once the filter dialog is modal.
    w->navigator()->setFilterFields({QStringLiteral("车间")});
    w->navigator()->action(RecordNavigator::Filter)->trigger(); // as a click does
    EXPECT_EQ(w->totals().rows, kRows);
    EXPECT_EQ(w->grid()->footerText(QStringLiteral("金额")), moneyText(amounts([](int) { return true; })));
}

} // namespace

// A grid whose columns are set before its lazy list is first read shows them
// once the rows come, and a title click orders Chinese names by pinyin.
TEST_F(QueryWindowTest, ColumnsSetBeforeTheFirstReadShowAndNamesSortByPinyin) {
    DbQuery q(db);
    // By pinyin the order is 包装, 上领, 张三 (bao, shang, zhang), while 上 comes before 包 in code
    // points. The expected order below is therefore pinyin, not code point.
    ExecSql(QStringLiteral(
                "update work set xm = case xh % 3 when 0 then '张三' when 1 then '包装' else '上领' end"),
            q);
    DataGrid grid(messages);
    QueryModel model(db);
    grid.setModel(&model);
    // Columns set before open: only 编号 and 姓名 should show, with 姓名 under the title 名字.
    grid.setColumns({{QStringLiteral("编号"), QStringLiteral("编号"), 6},
                     {QStringLiteral("姓名"), QStringLiteral("名字"), 8}});
    model.open(QStringLiteral("select * from v_work where 流水号 <= 3"));

    QStringList shown;
    // This loop goes by model column, not by header position.
    for (int c = 0; c < model.columnCount(); ++c)
        if (!grid.view()->isColumnHidden(c))
            shown << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("编号"), QStringLiteral("名字")}));

    // false gives ascending order here, over the three rows the statement keeps.
    model.sortBy(QStringLiteral("姓名"), false);
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << grid.value(r, QStringLiteral("姓名")).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("包装"), QStringLiteral("上领"), QStringLiteral("张三")}));
}
