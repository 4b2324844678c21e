/*
 * Drives the bank transfer file dialog and its layout editor through the main window. The fixture
 * puts a March wage item with three employees' amounts into ygzffb, clears the second one's card
 * number, reads the monthly sheet and shows the main window. Each test registers an onNextModal
 * handler before showBankFileDialog, because the dialog runs modally and the handler works inside
 * it. Answers for file dialogs and messages are queued before the click that asks for them, and
 * the destructor verifies them. The checks cover the summary, the reasons given for people left
 * out, confirmation before replacing a file, editor validation and the bytes written.
 */
#include "BankFileDialog.h"
#include "BankLayoutDialog.h"
#include "MainWindowFixture.h"
#include "MonthlySheet.h"
#include "OnNextModal.h"
#include "TFormMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTest>

// Lets gtest print QString values readably in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const WageMonth kMarch = *WageMonth::of(2024, 3);

// Presses a button the user can reach.
void click(QWidget* window, const char* name) {
    // An ASSERT in this void helper returns only from click, not from the calling test.
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Gives empty bytes when the file cannot be opened, so a missing file compares equal to an emptied
// one.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The demo books with a March sheet of three employees: the first paid
// 3,200.50, the second without a card number, the third owing 12.30.
class BankFileWindows : public MainWindowFixture {
protected:
    BankFileWindows() {
        exec(QStringLiteral("insert into nygzdmb(dm, mc, ny) values('A01', '基本工资', :ny)"),
             {{QStringLiteral(":ny"), kMarch.text()}});
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select bh, xm, xykh from zgqk order by bh limit 3"), q);
        // 3200.50 + 1500.00 − 12.30 = 4688.20, the sheet total shown in the dialog's label.
        const QList<double> amounts = {3200.5, 1500, -12.3};
        for (int i = 0; !q.eof(); q.next(), ++i) {
            people << q.asString(0) + QLatin1Char(' ') + q.asString(1);
            if (i == 0)
                card = q.asString(2);
            exec(QStringLiteral(
                     "insert into ygzffb(zgbh, xm, gzxmdm, je, ny) values(:bh, :xm, 'A01', :je, :ny)"),
                 {{QStringLiteral(":bh"), q.asString(0)},
                  {QStringLiteral(":xm"), q.asString(1)},
                  {QStringLiteral(":je"), amounts.at(i)},
                  {QStringLiteral(":ny"), kMarch.text()}});
        }
        // The bh is the part of "bh xm" before the space.
        exec(QStringLiteral("update zgqk set xykh = null where bh = :bh"),
             {{QStringLiteral(":bh"), people.at(1).section(QLatin1Char(' '), 0, 0)}});
        // The sheet is read after every insert and update, so it holds all three amounts.
        sheet = MonthlySheet::read(dm.ADOConnection1, kMarch,
                                   MonthlySheet::columns(dm.ADOConnection1, kMarch, false));
        main = makeWindow();
        main->show();
    }
    // Verifying in the destructor makes each test use up every answer it scripted.
    ~BankFileWindows() override {
        messages.verify();
        fileDialogs.verify();
    }

    QString name(int i) const { return people.at(i).section(QLatin1Char(' '), 1); }

    QStringList people; // "bh xm" of the three
    QString card;       // the first one's
    MonthlySheet::Sheet sheet;
    std::unique_ptr<TFormMain> main;
};

// The comma-separated GBK layout: one employee written, the two others
// listed with their reasons; an existing file is replaced only when the
// clerk agrees.
TEST_F(BankFileWindows, ExportWritesThePaidAndListsTheLeftOut) {
    ASSERT_FALSE(card.isEmpty());
    const QString path = folder.file(QStringLiteral("三月代发.txt"));
    bool ran = false;
    // The handler runs when the dialog opens modally inside showBankFileDialog; ran proves that it
    // did.
    onNextModal([&](QWidget* modal) {
        ran = true;
        auto* dialog = qobject_cast<BankFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("生成代发工资文件"));
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("SheetLabel"))->text(),
                  QStringLiteral("2024年03月工资表：3人，合计 4688.20 元"));
        EXPECT_EQ(dialog->summary()->text(),
                  QStringLiteral("可写出 1 人，合计 3200.50 元。以下 2 人不写入文件："));
        QTableWidget* leftOut = dialog->leftOutList();
        ASSERT_EQ(leftOut->rowCount(), 2);
        EXPECT_EQ(leftOut->item(0, 1)->text(), name(1));
        EXPECT_EQ(leftOut->item(0, 2)->text(), QStringLiteral("没有银行卡号"));
        EXPECT_EQ(leftOut->item(1, 1)->text(), name(2));
        EXPECT_EQ(leftOut->item(1, 2)->text(), QStringLiteral("实发金额不大于0"));

        QComboBox* box = dialog->layoutBox();
        box->setCurrentIndex(box->findText(QStringLiteral("通用文本（逗号分隔，GBK）")));
        // The save dialog opens during the click, so its answer is queued first. The file name it
        // proposes comes from the month text.
        fileDialogs.scriptAnswer(path);
        click(dialog, "GenerateButton");
        EXPECT_TRUE(fileDialogs.proposals().value(0).endsWith(QStringLiteral("202403代发工资.txt")));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().icon, MessageIcon::Information);
        EXPECT_EQ(messages.texts().first(), QStringLiteral("已写出 1 人，合计 3200.50 元。\n文件：") + path +
                                                QStringLiteral("\n另有 2 人没有写入，原因见列表。"));
        EXPECT_TRUE(
            dialog->summary()->text().startsWith(QStringLiteral("已写出 1 人，合计 3200.50 元，文件：")));

        // Again to the same file: the clerk keeps the one he has.
        QFile::resize(path, 0);
        fileDialogs.scriptAnswer(path);
        messages.scriptAnswer(false);
        click(dialog, "GenerateButton");
        EXPECT_EQ(messages.texts().last(), QStringLiteral("文件 %1 已经存在，要替换它吗？").arg(path));
        EXPECT_EQ(fileBytes(path), QByteArray());
        // Third attempt: agree to replace it, and the final content is the one written this time.
        messages.scriptAnswer(true);
        fileDialogs.scriptAnswer(path);
        click(dialog, "GenerateButton");
        click(dialog, "CloseButton");
    });
    showBankFileDialog(context, sheet, main.get());
    EXPECT_TRUE(ran);
    // One GBK line of card number, name and amount, separated by commas and ended by CRLF.
    EXPECT_EQ(fileBytes(path), QStringEncoder("GBK").encode(card + QLatin1Char(',') + name(0) +
                                                            QStringLiteral(",3200.50\r\n")));
}

// The layout editor refuses a taken name, an empty separator and a layout
// without columns; a layout built in it is what the export dialog offers
// and writes.
TEST_F(BankFileWindows, LayoutEditorChecksAndTheExportUsesWhatItSaved) {
    const QString path = folder.file(QStringLiteral("某银行.txt"));
    bool edited = false;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<BankFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Registered before FormatButton is clicked, so it handles the layout editor opened from
        // within the export dialog.
        onNextModal([&](QWidget* modal) {
            edited = true;
            auto* editor = qobject_cast<BankLayoutDialog*>(modal);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->windowTitle(), QStringLiteral("代发工资文件格式"));
            EXPECT_EQ(editor->layoutList()->count(), 3);
            // Clears the messages, presses Save and returns what was shown; an empty string means
            // the save went through.
            const auto refusal = [&] {
                messages.clear();
                click(editor, "SaveButton");
                return messages.texts().join(QLatin1Char('\n'));
            };
            click(editor, "NewButton");
            // A new layout starts with three columns, and the loop below removes them all by
            // always taking row 0.
            EXPECT_EQ(editor->columnTable()->rowCount(), 3);
            editor->nameEdit()->setText(QStringLiteral("通用（Excel）"));
            EXPECT_EQ(refusal(), QStringLiteral("已经有名为“通用（Excel）”的格式，请换一个名称。"));
            editor->nameEdit()->setText(QStringLiteral("某银行"));
            editor->kindBox()->setCurrentIndex(editor->kindBox()->findText(QStringLiteral("文本文件")));
            editor->separatorBox()->setCurrentText(QString());
            EXPECT_EQ(refusal(), QStringLiteral("文本文件的分隔符不能为空。"));
            editor->separatorBox()->setCurrentText(QStringLiteral("制表符"));
            for (int i = 0; i < 3; ++i) {
                editor->columnTable()->setCurrentCell(0, 0);
                click(editor, "RemoveColumnButton");
            }
            EXPECT_EQ(refusal(), QStringLiteral("格式中还没有列，请至少添加一列。"));

            // 固定文字 "代发工资", 账号 (the card number), 金额 moved up before it.
            QComboBox* fields = editor->fieldBox();
            // Adds the columns in the order fixed text, card number, amount.
            for (const char* field : {"固定文字", "银行卡号", "金额"}) {
                fields->setCurrentIndex(fields->findText(QString::fromUtf8(field)));
                click(editor, "AddColumnButton");
            }
            QTableWidget* columns = editor->columnTable();
            columns->item(0, 2)->setText(QStringLiteral("代发工资"));
            columns->item(1, 1)->setText(QStringLiteral("账号"));
            // Only the fixed-text column takes a value in column 2; the card number column's value
            // cell is not editable.
            EXPECT_FALSE(columns->item(1, 2)->flags() & Qt::ItemIsEditable);
            columns->setCurrentCell(2, 0);
            // Moves the amount column from row 2 to row 1, giving the order fixed text, amount,
            // card number seen in the file.
            click(editor, "UpButton");
            editor->encodingBox()->setCurrentIndex(editor->encodingBox()->findText(QStringLiteral("UTF-8")));
            // Turns on a totals line, which the file ends with: 合计, the sum and the count of
            // payments.
            editor->totalsBox()->setChecked(true);
            EXPECT_EQ(refusal(), QString());
            EXPECT_EQ(editor->layoutList()->count(), 4);
            EXPECT_EQ(editor->layoutList()->currentItem()->text(), QStringLiteral("某银行"));

            // A change not saved is asked about when leaving.
            editor->nameEdit()->setText(QStringLiteral("某银行改"));
            // Declining to save the rename keeps the stored layout named 某银行, which the query
            // after the dialog looks up.
            messages.scriptAnswer(false);
            click(editor, "CloseButton");
            EXPECT_EQ(messages.texts().last(), QStringLiteral("格式“某银行改”已经修改，要保存吗？"));
        });
        click(dialog, "FormatButton");
        // After the editor closes, the export dialog selects the layout just saved.
        EXPECT_EQ(dialog->layoutBox()->currentText(), QStringLiteral("某银行"));
        fileDialogs.scriptAnswer(path);
        messages.clear();
        click(dialog, "GenerateButton");
        EXPECT_TRUE(messages.texts().value(0).startsWith(QStringLiteral("已写出 1 人，合计 3200.50 元。")));
        click(dialog, "CloseButton");
    });
    showBankFileDialog(context, sheet, main.get());
    EXPECT_TRUE(edited);
    // Type, separator, encoding and the totals flag, joined into one string: text, a tab, UTF-8
    // and 1.
    EXPECT_EQ(
        value(QStringLiteral("select lx || '/' || fgf || '/' || bm || hjh from dfmb where mc = '某银行'")),
        QVariant(QStringLiteral("text/\t/UTF-81")));
    // A header line of column titles, the one payment, then the totals line, each ended by CRLF
    // and written in UTF-8.
    EXPECT_EQ(QString::fromUtf8(fileBytes(path)), QStringLiteral("固定文字\t金额\t账号\r\n") +
                                                      QStringLiteral("代发工资\t3200.50\t") + card +
                                                      QStringLiteral("\r\n合计\t3200.50\t共1笔\r\n"));
}
