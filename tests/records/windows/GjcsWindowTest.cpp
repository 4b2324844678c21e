/*
 * Tests the modal reprice dialog, which rewrites the price of a plan's valid piece-work records
 * from the chosen product's current process prices. The fixture stores TP1's records on TPLAN,
 * some valid, one paid and one for a process TP1 no longer has, plus a paid-only plan TPAID for
 * TP2. choose() drives the lookup boxes and prices() turns the record grid into a sorted string
 * for comparison. The product must be chosen before the plan, and the plan list follows the
 * product. Each run asks for confirmation through the message recorder and reports its result in
 * the status text.
 */
#include "DataGrid.h"
#include "GridDelegate.h"
#include "MainWindowFixture.h"
#include "ModelRoles.h"
#include "QueryModel.h"
#include "TFormCpgxsz.h"
#include "TFormGjcs.h"
#include "TFormMain.h"
#include "TableModel.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// Puts the box on the row of its list whose `field` holds `value`.
void choose(LookupCombo* box, const QString& field, const QString& value) {
    // Finds the list's column by its field name role, ignoring case. A field that is not in the
    // list leaves column at -1, so no non-empty value can match and the helper fails the test.
    QAbstractItemModel* list = box->model();
    int column = -1;
    for (int c = 0; c < list->columnCount(); ++c)
        if (list->headerData(c, Qt::Horizontal, ModelRoles::FieldName)
                .toString()
                .compare(field, Qt::CaseInsensitive) == 0)
            column = c;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->data(list->index(r, column), Qt::EditRole).toString() == value) {
            box->setCurrentIndex(r);
            return;
        }
    // ADD_FAILURE is non-fatal, so the test runs on with the box unchanged.
    ADD_FAILURE() << "no row " << value.toStdString();
}

// The 单价 of the record grid's rows by process code and validity, sorted.
QString prices(DataGrid* grid) {
    // Each row reads as code, paid tag and price, for example a valid TG2 at 1.2 gives "TG2=1.2".
    QStringList shown;
    for (int r = 0; r < grid->rowCount(); ++r)
        shown << grid->value(r, QStringLiteral("工序代码")).toString() +
                     (grid->value(r, QStringLiteral("有效标志")).toInt() ? QStringLiteral("=")
                                                                         : QStringLiteral("(已发放)=")) +
                     QString::number(grid->value(r, QStringLiteral("单价")).toDouble());
    // Sorting makes the comparison independent of the grid's row order. Because "(" sorts before
    // "=", a paid TG1 comes before a valid one.
    shown.sort();
    return shown.join(QLatin1Char(' '));
}

} // namespace

// Product TP1 (TG1 at 0.35, TG2 at 1.2) on plan TPLAN with a valid record of
// each process, a paid TG1 record and a valid record of a process TG3 the
// product no longer has; product TP2 on plan TPAID, whose only record is paid.
class GjcsWindow : public MainWindowFixture {
protected:
    GjcsWindow() {
        exec(QStringLiteral("insert into chejian(dm, mc) values('Z9', '试验车间')"));
        exec(QStringLiteral("insert into pinming(dm, mc, jldw) values('TP1', '试验产品', '件'), "
                            "('TP2', '另一产品', '件')"));
        exec(QStringLiteral("insert into pmgx(pmdm, gxdm, gxmc, dj) values('TP1', 'TG1', '裁剪', 0.35), "
                            "('TP1', 'TG2', '缝合', 1.2), ('TP2', 'TG1', '裁剪', 0.4)"));
        exec(QStringLiteral("insert into plan(id, rq, dep_id) values('TPLAN', '20240301', 'Z9'), "
                            "('TPAID', '20240301', 'Z9')"));
        exec(QStringLiteral("insert into workplan(ID, pmdm, amount) values('TPLAN', 'TP1', 100), "
                            "('TPAID', 'TP2', 100)"));
        exec(QStringLiteral("insert into zgqk(bh, xm, xb, cjdm) values('T001', '甲一', '男', 'Z9')"));
        // Takes T001's xh from zgqk, so each record points at the fixture employee.
        const QString insert =
            QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj, yxbz, pc) "
                           "select xh, :jhdm, :pmdm, :gxdm, 'Z9', '2024-03-02 08:00:00', 10, :dj, :yxbz, :pc "
                           "from zgqk where bh='T001'");
        const struct {
            const char* plan;
            const char* product;
            const char* process;
            double price;
            bool valid;
        } records[] = {{"TPLAN", "TP1", "TG1", 0.35, true},
                       {"TPLAN", "TP1", "TG2", 1.2, true},
                       {"TPLAN", "TP1", "TG1", 0.35, false},
                       {"TPLAN", "TP1", "TG3", 0.9, true},
                       {"TPAID", "TP2", "TG1", 0.3, false}};
        for (const auto& r : records)
            exec(insert,
                 {{QStringLiteral(":jhdm"), QString::fromLatin1(r.plan)},
                  {QStringLiteral(":pmdm"), QString::fromLatin1(r.product)},
                  {QStringLiteral(":gxdm"), QString::fromLatin1(r.process)},
                  {QStringLiteral(":dj"), r.price},
                  {QStringLiteral(":yxbz"), r.valid},
                  {QStringLiteral(":pc"), r.valid ? QVariant() : QVariant(QStringLiteral("202403"))}});
    }

    // ActionRedo opens the reprice dialog as a modal child of the main window, which is where
    // findChild looks for it.
    TFormGjcs* open(TFormMain& main) {
        main.action(QStringLiteral("ActionRedo"))->trigger();
        auto* w = main.findChild<TFormGjcs*>();
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->isModal());
        }
        return w;
    }
    // Clicks "重算&R"; what it said.
    QStringList clickReprice(TFormGjcs* w) {
        messages.clear();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Reprice")), Qt::LeftButton);
        messages.verify();
        return messages.texts();
    }
};

TEST_F(GjcsWindow, RepricesTheValidRecordsAndAppliesAPriceCorrectedFromTheMenu) {
    auto main = makeWindow();
    main->show();
    TFormGjcs* w = open(*main);
    ASSERT_NE(w, nullptr);

    // Before any choice both grids stand empty under their titles.
    for (DataGrid* grid : {w->processGrid(), w->recordGrid()}) {
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_GT(grid->model()->columnCount(), 0);
    }
    EXPECT_EQ(w->recordGrid()->model()->headerData(w->recordGrid()->modelColumn(QStringLiteral("单价")),
                                                   Qt::Horizontal),
              QStringLiteral("单价"));

    // The product comes first, then the plan; the plans offered are the product's.
    EXPECT_EQ(clickReprice(w), QStringList{QStringLiteral("请选择产品代码")});
    choose(w->productBox(), QStringLiteral("dm"), QStringLiteral("TP1"));
    EXPECT_EQ(w->processGrid()->rowCount(), 2);
    // Only TPLAN is offered, because TPAID belongs to TP2.
    ASSERT_EQ(w->planBox()->count(), 1);
    EXPECT_EQ(w->planBox()->itemText(0), QStringLiteral("TPLAN"));
    EXPECT_EQ(clickReprice(w), QStringList{QStringLiteral("请选择生产计划代码")});
    choose(w->planBox(), QStringLiteral("id"), QStringLiteral("TPLAN"));
    EXPECT_EQ(prices(w->recordGrid()), QStringLiteral("TG1(已发放)=0.35 TG1=0.35 TG2=1.2 TG3=0.9"));

    // Answering No changes nothing.
    exec(QStringLiteral("update jjgzl set dj=1 where gxdm='TG2' and yxbz=1"));
    messages.scriptAnswer(false);
    clickReprice(w);
    EXPECT_EQ(scalar("select count(*) from jjgzl where dj=1"), 1);

    const QStringList asked{QStringLiteral("确认要重算吗?")};
    messages.scriptAnswer(true);
    // Answering Yes puts TG2 back to 1.2. That is one changed record, as the status says.
    EXPECT_EQ(clickReprice(w), asked);
    EXPECT_EQ(w->statusText(), QStringLiteral("重算成功!共有1条记录的单价发生了变化。"));
    EXPECT_EQ(prices(w->recordGrid()), QStringLiteral("TG1(已发放)=0.35 TG1=0.35 TG2=1.2 TG3=0.9"));

    // TG1 goes up to 0.5 in the products-and-processes window; closing it
    // posts the change and the process grid shows it.
    w->findChild<QAction*>(QStringLiteral("ActionEditPrices"))->trigger();
    QPointer<TFormCpgxsz> editor = qobject_cast<TFormCpgxsz*>(w->pricesWindow());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isModal());
    TableModel* products = editor->products();
    for (int r = 0; r < products->recordCount(); ++r)
        if (products->rowValue(r, QStringLiteral("dm")).toString() == QStringLiteral("TP1"))
            editor->productGrid()->setCurrentRow(r);
    TableModel* processes = editor->processes();
    for (int r = 0; r < processes->recordCount(); ++r)
        if (processes->rowValue(r, QStringLiteral("gxdm")).toString() == QStringLiteral("TG1"))
            editor->processGrid()->setCurrentRow(r);
    // Changes TG1's price on the current row of the process grid, which the loops above placed on
    // TP1 and TG1.
    processes->setValue(QStringLiteral("dj"), 0.5);
    // A product added meanwhile is offered afterwards; the choices stay.
    const int productCount = w->productBox()->count();
    exec(QStringLiteral("insert into pinming(dm, mc, jldw) values('TP0', '新产品', '件')"));
    editor->close();
    // Flushes deferred deletes so the QPointer goes null, which shows the editor was deleted when
    // it closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    // The product list is read again after the editor closes, so it includes TP0 while keeping TP1
    // and TPLAN selected.
    EXPECT_EQ(w->productBox()->count(), productCount + 1);
    EXPECT_EQ(w->productBox()->currentText(), QStringLiteral("TP1"));
    EXPECT_EQ(w->planBox()->currentText(), QStringLiteral("TPLAN"));
    EXPECT_EQ(w->processGrid()->value(0, QStringLiteral("gxdm")).toString(), QStringLiteral("TG1"));
    EXPECT_DOUBLE_EQ(w->processGrid()->value(0, QStringLiteral("dj")).toDouble(), 0.5);

    // The second run applies it; the paid record and the removed process keep theirs.
    messages.scriptAnswer(true);
    EXPECT_EQ(clickReprice(w), asked);
    EXPECT_EQ(w->statusText(), QStringLiteral("重算成功!共有1条记录的单价发生了变化。"));
    // Only the valid TG1 record moves from 0.35 to 0.5. The paid TG1 keeps 0.35 and TG3 keeps 0.9,
    // since TP1 has no TG3 price.
    EXPECT_EQ(prices(w->recordGrid()), QStringLiteral("TG1(已发放)=0.35 TG1=0.5 TG2=1.2 TG3=0.9"));
    w->close();
}

TEST_F(GjcsWindow, APaidLineSaysNothingAndAFailingRunIsRolledBackAndSaysSo) {
    auto main = makeWindow();
    main->show();
    TFormGjcs* w = open(*main);
    ASSERT_NE(w, nullptr);
    choose(w->productBox(), QStringLiteral("dm"), QStringLiteral("TP2"));
    choose(w->planBox(), QStringLiteral("id"), QStringLiteral("TPAID"));
    const QStringList asked{QStringLiteral("确认要重算吗?")};
    messages.scriptAnswer(true);
    EXPECT_EQ(clickReprice(w), asked);
    // TPAID's only record is paid, so nothing is repriced and the status stays empty.
    EXPECT_TRUE(w->statusText().isEmpty());
    EXPECT_EQ(prices(w->recordGrid()), QStringLiteral("TG1(已发放)=0.3"));

    // TG2 is refused after TG1 was written; TG1 goes back with it.
    exec(QStringLiteral("update pmgx set dj=dj+1 where pmdm='TP1'"));
    exec(QStringLiteral("create temp trigger refuse_price before update of dj on jjgzl when old.gxdm='TG2' "
                        "begin select raise(abort, '单价不能写入'); end"));
    choose(w->productBox(), QStringLiteral("dm"), QStringLiteral("TP1"));
    choose(w->planBox(), QStringLiteral("id"), QStringLiteral("TPLAN"));
    messages.scriptAnswer(true);
    const QStringList said = clickReprice(w);
    EXPECT_EQ(w->statusText(), QStringLiteral("重算失败!"));
    // The first message is the confirmation question. The second is the failure report, which
    // carries the database's error text.
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("重算失败!")));
    EXPECT_TRUE(said[1].contains(QStringLiteral("单价不能写入")));
    // Neither 1.35 nor 2.2 remains on the plan, so the TG1 write was rolled back together with
    // TG2's.
    EXPECT_EQ(scalar("select count(*) from jjgzl where jhdm='TPLAN' and dj>1.2"), 0);
    w->close();
}
