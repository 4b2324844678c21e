// The reference lists: their rows in code order, the name for a code, the
// codes for a name, and the lists shown in windows reading again after a
// change is reported.
#include "ReferenceLists.h"
#include "FakeMessages.h"
#include "MasterFixture.h"
#include "ModelRoles.h"
#include "ReferenceListModel.h"

namespace {

// Flattens rows to code=name strings so a whole list compares in one expectation; for example code
// 01 with name 裁剪车间 gives 01=裁剪车间.
QStringList codes(const QList<ReferenceRow>& rows) {
    QStringList result;
    for (const ReferenceRow& row : rows)
        result << row.code + QLatin1Char('=') + row.name;
    return result;
}

} // namespace

TEST_F(MasterFixture, ReferenceListsReadTheirRowsInCodeOrder) {
    addSampleData();
    // Code 00 sorts before the sample's 01, so finding it first shows the order comes from the
    // code, not from insertion; its fzr is read back below.
    exec("insert into chejian(dm, mc, fzr) values('00', '包装车间', '李四')");
    exec("insert into pinming(dm, mc, jldw, dj) values('P0', '外套', '件', 12.5)");
    // G9 goes in before G3 so the Processes case can tell set-up order from code order.
    exec("insert into pmgx(pmdm, gxdm, gxmc, dj) values('P''2', 'G9', '熨烫', 0.2), ('P''2', 'G3', '锁边', "
         "0.3)");
    exec("insert into gwgz(id, name, gx) values('W2', '缝纫工', 'G2'), ('W1', '裁剪工', 'G1')");
    exec("insert into mz(id, name) values('99', '测试族')");
    const ReferenceLists lists(dm.ADOConnection1);
    struct Case {
        ReferenceList list;
        const char* product;
        QStringList rows;
    };
    // Products expect P'2 before P0 because the quote character sorts below the digit 0.
    const QList<Case> cases = {
        {ReferenceList::Workshops, "", {"00=包装车间", "01=裁剪车间", "02=缝纫车间"}},
        {ReferenceList::Products, "", {"P'2=裤子", "P0=外套", "P1=衬衫"}},
        // A product's processes in the order they were set up; none for an
        // unknown product.
        {ReferenceList::Processes, "P'2", {"G9=熨烫", "G3=锁边"}},
        {ReferenceList::Processes, "P1", {"G1=裁剪", "G2=缝合"}},
        {ReferenceList::Processes, "P9", {}},
        {ReferenceList::CommonProcesses, "", {"G1=裁剪", "G2=缝合"}},
        {ReferenceList::JobTypes, "", {"W1=裁剪工", "W2=缝纫工"}},
    };
    for (const Case& c : cases) {
        // Traced by the expected rows, since several cases share one list.
        SCOPED_TRACE(c.rows.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(codes(lists.rows(c.list, QString::fromUtf8(c.product))), c.rows);
    }
    // The lists a new account set brings along, with the rows added here, in
    // code order.
    const QList<QPair<ReferenceList, QString>> installed = {
        {ReferenceList::Banks, QStringLiteral("B1=测试银行")},
        {ReferenceList::NativePlaces, QStringLiteral("J1=测试")},
        {ReferenceList::Nationalities, QStringLiteral("99=测试族")}};
    // These lists arrive with rows of their own, so only the added row's presence and the sort
    // order are checked, not the whole list.
    for (const auto& [list, added] : installed) {
        SCOPED_TRACE(added.toStdString());
        const QStringList rows = codes(lists.rows(list));
        EXPECT_TRUE(rows.contains(added));
        QStringList sorted = rows;
        sorted.sort();
        EXPECT_EQ(rows, sorted);
    }

    // Every field of a row under its column name.
    const QList<ReferenceRow> workshops = lists.rows(ReferenceList::Workshops);
    const QStringList fields = ReferenceLists::fields(ReferenceList::Workshops);
    EXPECT_EQ(fields, (QStringList{"dm", "mc", "fzr", "bz"}));
    // first() is the 00 row added above, the only workshop with fzr set.
    EXPECT_EQ(workshops.first().value(fields, QStringLiteral("fzr")).toString(), QStringLiteral("李四"));
    const QList<ReferenceRow> products = lists.rows(ReferenceList::Products);
    const QStringList productFields = ReferenceLists::fields(ReferenceList::Products);
    // With rows ordered P'2, P0, P1, index 1 is P0, the product inserted with a price.
    EXPECT_EQ(products.at(1).value(productFields, QStringLiteral("dj")).toDouble(), 12.5);
    EXPECT_EQ(products.at(1).value(productFields, QStringLiteral("jldw")).toString(), QStringLiteral("件"));
}

TEST_F(MasterFixture, ReferenceListsGiveTheNameForACodeAndTheCodesForAName) {
    addSampleData();
    // A second workshop named like 02 makes codesOf return more than one code.
    exec("insert into chejian(dm, mc) values('03', '缝纫车间')");
    const ReferenceLists lists(dm.ADOConnection1);
    struct Case {
        ReferenceList list;
        const char* code;
        const char* product;
        const char* name;
    };
    const QList<Case> cases = {
        {ReferenceList::Workshops, "02", "", "缝纫车间"},
        {ReferenceList::Workshops, "99", "", ""},          // unknown
        {ReferenceList::Workshops, "", "", ""},            // empty
        {ReferenceList::Workshops, "' or '1'='1", "", ""}, // a bound value, not SQL
        {ReferenceList::Products, "P'2", "", "裤子"},      // a quote is just a character
        {ReferenceList::Processes, "G2", "P1", "缝合"},
        {ReferenceList::Processes, "G2", "P'2", ""}, // another product's process
        {ReferenceList::CommonProcesses, "G1", "", "裁剪"},
        {ReferenceList::Banks, "B1", "", "测试银行"},
        {ReferenceList::NativePlaces, "J1", "", "测试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Unknown, empty and cross-product codes all give an empty name rather than an error.
        EXPECT_EQ(lists.nameOf(c.list, QString::fromUtf8(c.code), QString::fromUtf8(c.product)),
                  QString::fromUtf8(c.name));
    }
    // Both codes come back, 02 before 03.
    EXPECT_EQ(lists.codesOf(ReferenceList::Workshops, QStringLiteral("缝纫车间")), (QStringList{"02", "03"}));
    EXPECT_EQ(lists.codesOf(ReferenceList::Workshops, QStringLiteral("裁剪车间")), QStringList{"01"});
    // A name no row uses gives an empty list.
    EXPECT_TRUE(lists.codesOf(ReferenceList::Workshops, QStringLiteral("无此车间")).isEmpty());
}

// The lists windows show read again when a change of theirs is reported, and
// only then; the change counter counts each report.
TEST_F(MasterFixture, ReferenceListModelsReadAgainAfterAReportedChange) {
    addSampleData();
    // Only dm gets a caption; the other columns fall back to their field names.
    ReferenceListModel workshops(context, ReferenceList::Workshops, nullptr,
                                 {{QStringLiteral("dm"), QStringLiteral("代码")}});
    ReferenceListModel banks(context, ReferenceList::Banks);
    // The model reads its rows on construction, so the counts below need no explicit load.
    ASSERT_TRUE(workshops.isRead());
    EXPECT_EQ(workshops.rowCount(), 2);
    EXPECT_EQ(workshops.headerData(0, Qt::Horizontal, ModelRoles::FieldName).toString(),
              QStringLiteral("dm"));
    EXPECT_EQ(workshops.headerData(0, Qt::Horizontal).toString(), QStringLiteral("代码"));
    EXPECT_EQ(workshops.headerData(1, Qt::Horizontal).toString(), QStringLiteral("mc"));
    EXPECT_EQ(workshops.nameOf(QStringLiteral("02")).toString(), QStringLiteral("缝纫车间"));
    EXPECT_TRUE(workshops.nameOf(QStringLiteral("99")).isNull());
    EXPECT_TRUE(workshops.nameOf(QVariant()).isNull());

    const int banksBefore = banks.rowCount();
    exec("insert into chejian(dm, mc) values('03', '包装车间')");
    exec("insert into bank(id, name) values('B2', '第二银行')");
    // Without a report the model keeps the rows it read, so the new workshop is not seen yet.
    EXPECT_EQ(workshops.rowCount(), 2);
    const int before = ReferenceLists::changeCount(ReferenceList::Workshops);
    int resets = 0;
    // Connected only now, so resets counts just what the report below triggers.
    QObject::connect(&workshops, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    // Reporting Workshops raises its counter by one and resets the workshops model once, reading
    // the new row in.
    ReferenceLists::listChanged(ReferenceList::Workshops);
    EXPECT_EQ(ReferenceLists::changeCount(ReferenceList::Workshops), before + 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(workshops.rowCount(), 3);
    EXPECT_EQ(workshops.nameOf(QStringLiteral("03")).toString(), QStringLiteral("包装车间"));
    // Banks had a row added too, but with no report of its own its model still shows the old
    // count.
    EXPECT_EQ(banks.rowCount(), banksBefore); // its own list did not change
    EXPECT_TRUE(messages.texts().isEmpty());

    // A product's processes follow the product chosen.
    ReferenceListModel processes(context, ReferenceList::Processes, nullptr, {}, QStringLiteral("P1"));
    EXPECT_EQ(processes.rowCount(), 2);
    // P'2 has no processes in the sample data, so switching to it empties the list: the rows are
    // read again for the new product.
    processes.setProduct(QStringLiteral("P'2"));
    EXPECT_EQ(processes.rowCount(), 0);
}
