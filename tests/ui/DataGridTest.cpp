/*
 * Tests a data grid over an in-memory table, the table's own field checks, the sort mark drawn in
 * the grid's titles and the separator lines of a record navigator. Each grid test builds a
 * Fixture: a three-row table with a third field that gets no column, a lookup table that names two
 * of the three codes, and a grid showing quantity and then code. The tests read what Qt actually
 * shows through the grid's view, header and proxy, and what the grid would print through
 * snapshot(). The fixture detaches the grid from its model before deleting the tables it created.
 */
#include "DataGrid.h"
#include "DbError.h"
#include "FakeMessages.h"
#include "MemTable.h"
#include "ModelRoles.h"
#include "RecordNavigator.h"
#include "RowFilterProxy.h"
#include "TitleHeader.h"

#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

// Three rows of codes with a lookup list that names them.
struct Fixture {
    FakeMessages messages;
    // Created with no parent, so the fixture deletes both tables itself; the third field, secret,
    // is never given a grid column.
    MemTable* rows = CreateMemTable(
        {{QStringLiteral("code"), {}}, {QStringLiteral("qty"), {}}, {QStringLiteral("secret"), {}}}, nullptr);
    MemTable* names = CreateMemTable({{QStringLiteral("id"), {}}, {QStringLiteral("name"), {}}}, nullptr);
    // Declared after the tables, so it is built after them, but it still has to be detached from
    // rows by hand before they are deleted.
    DataGrid grid{messages};

    Fixture() {
        rows->appendRow({QStringLiteral("A"), 2.5, QStringLiteral("x")});
        rows->appendRow({QStringLiteral("B"), 10, QStringLiteral("y")});
        // Code Z has no row in names, so its lookup yields nothing; this is the blank second cell
        // that snapshot row 2 checks.
        rows->appendRow({QStringLiteral("Z"), 1, QStringLiteral("z")});
        names->appendRow({QStringLiteral("A"), QStringLiteral("甲")});
        names->appendRow({QStringLiteral("B"), QStringLiteral("乙")});
        // The third argument is the column's width in characters, which the snapshot reports as
        // widthChars whatever the width on screen.
        GridColumn code(QStringLiteral("code"), QStringLiteral("名称"), 8);
        code.lookup.model = names;
        code.lookup.codeField = QStringLiteral("id");
        code.lookup.showField = QStringLiteral("name");
        grid.setModel(rows);
        // The list order sets the display order: qty first, then code, although code comes first
        // in the table.
        grid.setColumns({{QStringLiteral("qty"), QStringLiteral("数量"), 6}, code});
    }
    ~Fixture() {
        // Detaching first keeps the grid from pointing at a model that is deleted on the next
        // line.
        grid.setModel(nullptr);
        delete rows;
        delete names;
    }
};

} // namespace

TEST(DataGrid, ShowsOnlyDefinedColumnsInOrderAndSnapshotsWhatItShows) {
    Fixture f;
    // A field with no grid column stays in the model, but its view column is hidden.
    EXPECT_TRUE(f.grid.view()->isColumnHidden(f.grid.modelColumn(QStringLiteral("secret"))));
    // Visual index 0 because qty is first in setColumns, although it is model column 1.
    EXPECT_EQ(f.grid.header()->visualIndex(f.grid.modelColumn(QStringLiteral("qty"))), 0);
    f.grid.setFooterText(QStringLiteral("code"), QStringLiteral("3条"));
    f.grid.setFooterText(QStringLiteral("qty"), QStringLiteral("13.5"));

    // Columns, rows and footer come out in display order, so the footer text set for code comes
    // second.
    const GridSnapshot s = f.grid.snapshot();
    ASSERT_EQ(s.columns.size(), 2);
    EXPECT_EQ(s.columns[0].title, QStringLiteral("数量"));
    EXPECT_TRUE(s.columns[0].numeric);
    EXPECT_EQ(s.columns[1].title, QStringLiteral("名称"));
    EXPECT_FALSE(s.columns[1].numeric);
    ASSERT_EQ(s.rows.size(), 3);
    // Row 0: the qty value 2.5 is shown as stored, and code A shows its looked-up name 甲 rather
    // than the code.
    EXPECT_EQ(s.rows[0], (QStringList{QStringLiteral("2.5"), QStringLiteral("甲")}));
    EXPECT_EQ(s.rows[2], (QStringList{QStringLiteral("1"), QString()}))
        << "a code without a name shows nothing";
    EXPECT_EQ(s.footer, (QStringList{QStringLiteral("13.5"), QStringLiteral("3条")}));

    // Stretched across a wide window, the last column still prints at its own width.
    f.grid.resize(1600, 300);
    f.grid.show();
    // At 1600 pixels the last column stretches past 1000 pixels, yet the snapshot keeps the 8
    // characters it was defined with.
    ASSERT_GT(f.grid.view()->columnWidth(f.grid.modelColumn(QStringLiteral("code"))), 1000);
    EXPECT_EQ(f.grid.snapshot().columns[1].widthChars, 8);
}

TEST(DataGrid, AFooterTotalWiderThanItsColumnWidensTheColumn) {
    Fixture f;
    f.grid.setFooterVisible(true);
    f.grid.resize(600, 300);
    f.grid.show();
    const int qty = f.grid.modelColumn(QStringLiteral("qty"));
    const int before = f.grid.view()->columnWidth(qty);
    // A 17-character total, far wider than a 6-character column in a 600-pixel window.
    const QString total = QStringLiteral("99999999211260.20");
    f.grid.setFooterText(QStringLiteral("qty"), total);
    // The total is measured in the grid's own font made bold; the widened column must be at least
    // that wide.
    QFont bold = f.grid.font();
    bold.setBold(true);
    EXPECT_GT(f.grid.view()->columnWidth(qty), before);
    EXPECT_GE(f.grid.view()->columnWidth(qty), QFontMetrics(bold).horizontalAdvance(total));
}

TEST(DataGrid, MultiSelectionReportsModelRows) {
    Fixture f;
    f.grid.setMultiSelect(true);
    f.grid.view()->selectRow(0);
    f.grid.view()->selectionModel()->select(f.grid.proxy()->index(2, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // selectedSourceRows maps proxy rows back to table rows; no sorting is applied here, so proxy
    // rows 0 and 2 are table rows 0 and 2.
    EXPECT_EQ(f.grid.selectedSourceRows(), (QList<int>{0, 2}));
}

TEST(MemTable, KeepsItsDefinitionsAndSaysWhatARowLacks) {
    // Each field gives name, caption, number kind, size and required flag: cpbm holds at most 4
    // characters and is required, jhsl is a required decimal, and xs is an optional integer.
    std::unique_ptr<MemTable> table(
        CreateMemTable({{QStringLiteral("cpbm"), QStringLiteral("产品编码"), NumberKind::None, 4, true},
                        {QStringLiteral("jhsl"), QStringLiteral("计划数量"), NumberKind::Decimal, 0, true},
                        {QStringLiteral("xs"), QStringLiteral("箱数"), NumberKind::Integer}},
                       nullptr));
    ASSERT_TRUE(table);
    // An empty field list yields no table at all, rather than a table without fields.
    EXPECT_EQ(CreateMemTable({}, nullptr), nullptr);
    // appendRow returns the new row's index, which every later access uses.
    const int row = table->appendRow({});
    // Each cell reports its field's number kind through a custom role, as an int.
    EXPECT_EQ(NumberKind(table->index(row, 1).data(ModelRoles::NumberKindRole).toInt()), NumberKind::Decimal);

    struct Step {
        const char* field;
        const char* typed;
        QString problem; // what checkRow says afterwards
    };
    // The steps run in order on the same row, so each expected problem depends on the values left
    // by earlier steps, and the problem reported is the earliest field's. For example, once
    // cpbm=P001 fits, the next problem is the still-empty required jhsl. The value 1,5 is refused
    // as a number, while the spaces around 12.5 are accepted.
    const Step steps[] = {
        {"cpbm", "", DbErrorText::valueRequired(QStringLiteral("产品编码"))},
        {"cpbm", "P0001", DbErrorText::valueTooLong(QStringLiteral("产品编码"))},
        {"cpbm", "P001", DbErrorText::valueRequired(QStringLiteral("计划数量"))},
        {"jhsl", "1,5", DbErrorText::notANumber(QStringLiteral("计划数量"))},
        {"jhsl", " 12.5 ", QString()},
        {"xs", "2.5", DbErrorText::notANumber(QStringLiteral("箱数"))},
        {"xs", "3", QString()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.field) + "=" + s.typed);
        table->setData(table->index(row, table->fieldIndex(QString::fromLatin1(s.field))),
                       QString::fromUtf8(s.typed));
        EXPECT_EQ(table->checkRow(row), s.problem);
    }
    // Typed text is stored converted to its field's number kind: a decimal becomes a double and an
    // integer a qlonglong.
    EXPECT_EQ(table->value(row, QStringLiteral("jhsl")), QVariant(12.5));
    EXPECT_EQ(table->value(row, QStringLiteral("xs")), QVariant(qlonglong(3)));
}

// The title image is drawn, not only reported: the sorted title carries a
// triangle pointing down (descending) or up (ascending), the others none.
TEST(DataGrid, TitleClickDrawsTheSortMarkOnTheSortedTitleOnly) {
    Fixture f;
    f.grid.setTitleSorting(true);
    f.grid.resize(400, 200);
    f.grid.show();
    TitleHeader* header = f.grid.header();
    // The rows of the mark's pixels in a section.
    auto markRows = [&](const QString& field) {
        // Only pixels of the exact mark colour in the rendered header count; asking the header for
        // its sort state would not show what is drawn.
        const QImage image = header->grab().toImage();
        const int section = f.grid.modelColumn(field);
        const int left = header->sectionViewportPosition(section);
        QList<int> rows;
        // Only the section's own horizontal span is scanned, so a mark in another title is not
        // counted.
        for (int x = left; x < left + header->sectionSize(section); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == TitleHeader::markColour())
                    rows << y;
        return rows;
    };
    struct Click {
        const char* field;
        const char* other;
        bool descending;
    };
    // Clicking qty twice flips it from descending to ascending; clicking code then sorts code
    // descending and must remove the mark from qty.
    const Click clicks[] = {{"qty", "code", true}, {"qty", "code", false}, {"code", "qty", true}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.field);
        f.grid.clickTitle(QString::fromLatin1(c.field));
        const QList<int> rows = markRows(QString::fromLatin1(c.field));
        ASSERT_GT(rows.size(), 6);
        // A triangle pointing down has most of its pixels in its upper half.
        const auto [top, bottom] = std::minmax_element(rows.begin(), rows.end());
        // For example, a downward triangle spanning rows 5 to 11 has middle 8; its wide base at
        // the top pulls the mean above 8.
        const double middle = (*top + *bottom) / 2.0;
        const double mean = std::accumulate(rows.begin(), rows.end(), 0.0) / double(rows.size());
        EXPECT_EQ(mean < middle, c.descending) << "mean row " << mean << ", middle " << middle;
        EXPECT_TRUE(markRows(QString::fromLatin1(c.other)).isEmpty());
    }
}

// The navigator's QFrame children are its separator lines. A line shows only between groups that
// both keep a button, so the four moving buttons alone give none, and moving buttons plus search
// give one.
TEST(RecordNavigator, LinesShowOnlyBetweenGroupsThatKeepAButton) {
    using B = RecordNavigator::Button;
    struct Case {
        const char* what;
        QList<B> buttons;
        int lines;
    };
    const Case cases[] = {
        {"all", RecordNavigator::allButtons(), 3},
        {"browse", RecordNavigator::browseButtons(), 3},
        {"moving only", {B::First, B::Prior, B::Next, B::Last}, 0},
        {"moving and search", {B::First, B::Last, B::Search}, 1},
        {"refresh only", {B::Refresh}, 0},
    };
    for (const Case& c : cases) {
        // Each case builds its own grid and navigator, so no case sees buttons set by another.
        Fixture f;
        RecordNavigator navigator(&f.grid);
        navigator.setButtons(c.buttons);
        const QList<QFrame*> frames = navigator.findChildren<QFrame*>();
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](QFrame* line) { return !line->isHidden(); }),
                  c.lines)
            << c.what;
    }
}
