#include "DataGrid.h"
#include "FilterDialog.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "QueryPane.h"
#include "StatisticChart.h"
#include "TFormGzbCx.h"
#include "TFormGzffcx.h"
#include "TFormGzgc.h"
#include "TFormMain.h"
#include "WageRecordsDialog.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The demo books with three batches over two months for their first
// employee, whose records are marked with them (the batch number of twenty
// characters too), and records of the same employee in no batch.
class WageQueryWindows : public MainWindowFixture {
protected:
    WageQueryWindows() {
        bh = value(QStringLiteral("select min(bh) from zgqk")).toString();
        const QString longBatch = QStringLiteral("202611-ABCDEFGHIJKLM"); // 20 characters
        addBatch(QStringLiteral("202610-1"), QStringLiteral("202610"), {{10, 1.5}, {4, 2.25}}, {{8, 12.5}},
                 {-20});
        addBatch(QStringLiteral("202611-1"), QStringLiteral("202611"), {{3, 1.1}}, {}, {15, -7.5});
        addBatch(longBatch, QStringLiteral("202611"), {{1, 0.33}}, {{2, 10}}, {});
        // Unpaid records and records of a batch that are not this employee's.
        addPiece(QString(), 100, 1);
        addPiece(QStringLiteral("202609-1"), 100, 1);
    }

    void addPiece(const QString& pc, double sl, double dj) {
        exec(QStringLiteral(
                 "insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj, yxbz, pc) "
                 "select z.xh, r.jhdm, r.pmdm, r.gxdm, r.cjdm, '2026-10-05 08:00:00', :sl, :dj, :valid, :pc "
                 "from zgqk as z, (select * from jjgzl limit 1) as r where z.bh = :bh"),
             {{QStringLiteral(":sl"), sl},
              {QStringLiteral(":dj"), dj},
              {QStringLiteral(":valid"), pc.isEmpty() ? 1 : 0},
              {QStringLiteral(":pc"), pc.isEmpty() ? QVariant() : QVariant(pc)},
              {QStringLiteral(":bh"), bh}});
    }
    // A batch of the employee: its records and its paid row with their sums.
    void addBatch(const QString& pc, const QString& ny, const QList<QPair<double, double>>& pieces,
                  const QList<QPair<double, double>>& hours, const QList<double>& amounts) {
        Money piece, time, deductions;
        for (const auto& [sl, dj] : pieces) {
            addPiece(pc, sl, dj);
            piece += Money::fromDouble(dj).times(sl);
        }
        for (const auto& [gzsj, xsgz] : hours) {
            exec(QStringLiteral(
                     "insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz, yxbz, pc) "
                     "select xh, cjdm, '2026-10-06 00:00:00', :h, :w, 0, :pc from zgqk where bh = :bh"),
                 {{QStringLiteral(":h"), gzsj},
                  {QStringLiteral(":w"), xsgz},
                  {QStringLiteral(":pc"), pc},
                  {QStringLiteral(":bh"), bh}});
            time += Money::fromDouble(xsgz).times(gzsj);
        }
        for (const double je : amounts) {
            exec(QStringLiteral(
                     "insert into kkjb(zgxh, cjdm, gzrq, je, yxbz, pc) "
                     "select xh, cjdm, '2026-10-07 00:00:00', :je, 0, :pc from zgqk where bh = :bh"),
                 {{QStringLiteral(":je"), je}, {QStringLiteral(":pc"), pc}, {QStringLiteral(":bh"), bh}});
            deductions += Money::fromDouble(je);
        }
        exec(QStringLiteral("insert into sfgzb(bh, xm, cjdm, jjgz, jsgz, kkjb, pc, ny) "
                            "select bh, xm, cjdm, :j, :s, :k, :pc, :ny from zgqk where bh = :bh"),
             {{QStringLiteral(":j"), piece.toDouble()},
              {QStringLiteral(":s"), time.toDouble()},
              {QStringLiteral(":k"), deductions.toDouble()},
              {QStringLiteral(":pc"), pc},
              {QStringLiteral(":ny"), ny},
              {QStringLiteral(":bh"), bh}});
    }
    template <typename W> W* openFrom(const char* action) {
        main->action(QString::fromLatin1(action))->trigger();
        QApplication::processEvents();
        return qobject_cast<W*>(main->clientArea()->subWindowList().last()->widget());
    }

    QString bh;
    std::unique_ptr<TFormMain> main = makeWindow();
};

// Batches come newest number first; the rows follow the current batch with
// their footer; a double click on a row opens its composition.
TEST_F(WageQueryWindows, BatchesNewestFirstRowsFollowAndADoubleClickOpensTheComposition) {
    main->show();
    auto* w = openFrom<TFormGzbCx>("ActionGzbCx");
    ASSERT_NE(w, nullptr);
    DataGrid* batches = w->batches()->grid();
    ASSERT_EQ(batches->rowCount(), 3);
    EXPECT_EQ(batches->value(0, QStringLiteral("工资表")).toString(), QStringLiteral("202611-ABCDEFGHIJKLM"));
    EXPECT_EQ(batches->value(1, QStringLiteral("工资表")).toString(), QStringLiteral("202611-1"));
    EXPECT_EQ(batches->value(2, QStringLiteral("工资表")).toString(), QStringLiteral("202610-1"));

    // The line of monthly totals: every batch of a month together.
    const StatisticChartData& chart = w->chart()->data();
    ASSERT_TRUE(chart.line);
    EXPECT_EQ(chart.categories, (QStringList{QStringLiteral("2026.10"), QStringLiteral("2026.11")}));
    ASSERT_EQ(chart.series.size(), 1);
    // 202610-1: 24 + 100 − 20; 202611-1: 3.3 + 15 − 7.5; the long batch: 0.33 + 20.
    EXPECT_EQ(chart.series[0].values, (QList<double>{104, 31.13}));

    batches->setCurrentRow(2);
    QApplication::processEvents();
    DataGrid* rows = w->rows()->grid();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->footerText(QStringLiteral("职工编号")), QStringLiteral("合计"));
    EXPECT_EQ(rows->footerText(QStringLiteral("姓名")), QStringLiteral("1"));
    EXPECT_EQ(rows->footerText(QStringLiteral("合计")), QStringLiteral("104.00")); // 24 + 100 − 20
    bool opened = false;
    QTimer::singleShot(0, w, [&] {
        auto* composition = qobject_cast<TFormGzgc*>(QApplication::activeModalWidget());
        if (!composition)
            return;
        opened = composition->windowTitle().contains(QStringLiteral("202610-1"));
        composition->reject();
    });
    rows->setCurrentRow(0);
    emit rows->doubleClicked(0);
    EXPECT_TRUE(opened);
}

// The composition lists exactly the records marked with the batch, each
// kind's total set against the amount paid for it; by month it takes every
// batch of the month.
TEST_F(WageQueryWindows, CompositionListsExactlyTheBatchesRecords) {
    using WageQueries::Kind;
    const struct {
        WageQueries::Paid::By by;
        const char* key;
        int pieces, hours, amounts;
    } cases[] = {{WageQueries::Paid::By::Batch, "202610-1", 2, 1, 1},
                 {WageQueries::Paid::By::Batch, "202611-ABCDEFGHIJKLM", 1, 1, 0},
                 {WageQueries::Paid::By::Month, "202611", 2, 1, 2}};
    for (const auto& c : cases) {
        TFormGzgc w(messages, dm.ADOConnection1, {c.by, QString::fromLatin1(c.key), bh},
                    QStringLiteral("某人"));
        w.read();
        EXPECT_EQ(w.list(Kind::Piece)->grid()->rowCount(), c.pieces) << c.key;
        EXPECT_EQ(w.list(Kind::Time)->grid()->rowCount(), c.hours) << c.key;
        EXPECT_EQ(w.list(Kind::Deduction)->grid()->rowCount(), c.amounts) << c.key;
        for (const Kind kind : {Kind::Piece, Kind::Time, Kind::Deduction})
            EXPECT_TRUE(w.checkText(kind).endsWith(QStringLiteral("相符。")))
                << c.key << qPrintable(w.checkText(kind));
    }
}

// A double click on an amount of a paid row lists the records it was paid
// for, their total equal to the cell.
TEST_F(WageQueryWindows, PaidRowsAmountOpensItsRecordsWithTheirTotalEqualToTheCell) {
    main->show();
    bool seen = false;
    // The filter dialog at opening narrows to the employee's rows, in SQL.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<FilterDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            dialog->setConditions({{QStringLiteral("编号"), bh}});
            dialog->accept();
        }
    });
    answer.start(10);
    auto* w = openFrom<TFormGzffcx>("ActionGzffcx");
    ASSERT_NE(w, nullptr);
    QTest::qWait(100);
    EXPECT_EQ(w->conditions().fragments().size(), 1);
    DataGrid* list = w->grid();
    ASSERT_EQ(list->rowCount(), 3);
    int row = -1;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->value(r, QStringLiteral("批次")).toString() == QStringLiteral("202610-1"))
            row = r;
    ASSERT_GE(row, 0);
    list->setCurrentRow(row);
    const int column = list->modelColumn(QStringLiteral("计件工资"));
    list->view()->setCurrentIndex(
        list->proxy()->mapFromSource(list->model()->index(list->sourceRow(row), column)));
    QTimer::singleShot(0, w, [&] {
        auto* records = qobject_cast<WageRecordsDialog*>(QApplication::activeModalWidget());
        if (!records)
            return;
        seen = records->pane()->grid()->rowCount() == 2 &&
               records->checkText().contains(QStringLiteral("合计 24.00 元，与所选金额 24.00 元相符"));
        records->reject();
    });
    w->showRecordsOfCell();
    EXPECT_TRUE(seen);
}
