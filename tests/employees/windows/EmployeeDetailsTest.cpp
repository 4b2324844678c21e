// The details and import windows as the maintenance window opens them: over
// its model of v_zgqk on a demo installation, inside the main window, driven
// by their real buttons with scripted answers.
#include "DataGrid.h"
#include "EmployeeImport.h"
#include "EmployeePhoto.h"
#include "Installation.h"
#include "MainWindowFixture.h"
#include "MemTable.h"
#include "OptionalDateEdit.h"
#include "PicturePane.h"
#include "QueryModel.h"
#include "TFormImpExlPrn.h"
#include "TFormMain.h"
#include "TFormZgxxxg.h"
#include "TableModel.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <xlsxwriter.h>

namespace {

// A valid number of a woman born 1949-12-31, which the sound case below stores.
const QString kValid = QStringLiteral("11010519491231002X");

class EmployeeDetails : public MainWindowFixture {
protected:
    // main is declared before employees, so the main window exists when the model on v_zgqk, keyed
    // by xh, is opened.
    EmployeeDetails() : main(makeWindow()), employees(dm.ADOConnection1) {
        employees.setTable(QStringLiteral("v_zgqk"), QStringLiteral("xh"));
        employees.open();
    }

    // Opens the dialog modally in the main window, as the maintenance window
    // does, and lets `steps` act while it is open; `steps` must close it.
    void runModal(QDialog& dialog, const std::function<void()>& steps) {
        // Records whether the timer fired at all.
        bool ran = false;
        // A zero-delay timer runs steps inside the dialog's own exec loop, after the dialog is
        // shown. A dialog left open is rejected, so exec returns instead of hanging the test.
        QTimer::singleShot(0, &dialog, [&] {
            ran = true;
            steps();
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog.reject();
            }
        });
        dialog.exec();
        EXPECT_TRUE(ran);
    }

    static void click(QWidget* window, const char* name) {
        // Widgets are found by object name; a missing one fails the test and returns before any
        // click.
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static void type(QWidget* window, const char* name, const QString& text) {
        auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        // Focus and a full selection make the typed text replace whatever the box held.
        edit->setFocus();
        edit->selectAll();
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(edit, text);
        } else {
            // Chinese text arrives as an input method hands it over.
            QInputMethodEvent input;
            input.setCommitString(text);
            QApplication::sendEvent(edit, &input);
        }
        // keyClicks sends no Return and focus never leaves, so editingFinished is emitted by hand.
        emit edit->editingFinished();
    }
    // Closes the details window with 退出 and the answer to "保存吗？".
    void exitAnswering(TFormZgxxxg& w, bool save) {
        // The answer is scripted before the trigger, because the save question is asked during it.
        messages.scriptAnswer(save);
        w.findChild<QAction*>(QStringLiteral("ActionExit"))->trigger();
    }
    QString stored(const QString& bh, const char* column) {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select coalesce(%1, '') from zgqk where bh = :bh")
                    .arg(QString::fromLatin1(column)),
                q, {{QStringLiteral(":bh"), bh}});
        return q.isEmpty() ? QStringLiteral("<none>") : q.asString(0);
    }
    QByteArray storedPhoto(const QString& bh) {
        DbQuery q(dm.ADOConnection1);
        // Photos are read through the view and its Chinese column names.
        OpenSql(QStringLiteral("select 照片 from v_zgqk where 职工编号 = :bh"), q,
                {{QStringLiteral(":bh"), bh}});
        return q.value(0).toByteArray();
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        // Files go into the fixture's folder; the full path returned is what the scripted file
        // dialogs answer.
        QFile file(folder.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Encodes an image as JPEG in memory, at quality 85 unless the caller passes another.
    static QByteArray jpegOf(const QImage& image, int quality = 85) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
        return bytes;
    }

    std::unique_ptr<TFormMain> main;
    // The maintenance list that the details window edits; append adds the row that a new employee
    // fills.
    TableModel employees;
};

TEST_F(EmployeeDetails, IdentityNumbersAreWarnedOrFillBirthDateAndSex) {
    const struct {
        const char* name;
        QString identity;
        QString warningStart; // empty: no warning
        QString birth;        // stored afterwards
        QString sex;
    } cases[] = {
        {"sound", kValid, QString(), QStringLiteral("1949-12-31 00:00:00"), QStringLiteral("女")},
        {"wrong check character", QStringLiteral("110105194912310021"),
         QStringLiteral("身份证号的校验位不正确"), QString(), QString()},
        {"old 15 digits", QStringLiteral("110105491231002"), QStringLiteral("身份证号不是18位"), QString(),
         QString()},
        {"no such region", QStringLiteral("990105194912310023"),
         QStringLiteral("身份证号的前6位不是有效的地区代码"), QString(), QString()},
    };
    // Each case gets its own number (N1, N2, ...), so stored reads only that case's row.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bh = QStringLiteral("N%1").arg(++n);
        employees.append();
        TFormZgxxxg w(context, &employees, main.get());
        runModal(w, [&] {
            type(&w, "EditBh", bh);
            type(&w, "EditXm", QStringLiteral("Test"));
            type(&w, "EditSfzh", c.identity);
            // Each expected warning is a prefix of the window's text; a sound number must leave
            // the text empty.
            EXPECT_TRUE(w.identityWarning().startsWith(c.warningStart)) << w.identityWarning().toStdString();
            EXPECT_EQ(w.identityWarning().isEmpty(), c.warningStart.isEmpty());
            // The clerk may save a doubtful number all the same.
            exitAnswering(w, true);
        });
        // The number is stored as typed even when warned, but only the sound one fills sr and xb;
        // the others leave them empty.
        EXPECT_EQ(stored(bh, "sfzh"), c.identity);
        EXPECT_EQ(stored(bh, "sr"), c.birth);
        EXPECT_EQ(stored(bh, "xb"), c.sex);
        EXPECT_EQ(stored(bh, "zt"), QStringLiteral("在职"));
    }
    // A sound number leaves a birth date and sex already given alone.
    employees.setCurrentRow(0);
    const QString bh = employees.value(QStringLiteral("职工编号")).toString();
    const QString birth = stored(bh, "sr");
    const QString sex = stored(bh, "xb");
    TFormZgxxxg w(context, &employees, main.get());
    runModal(w, [&] {
        // The number typed belongs to the opposite sex (kValid is a woman's, the other a man's
        // born 1880-01-01), so any overwrite would show.
        type(&w, "EditSfzh", sex == QStringLiteral("男") ? kValid : QStringLiteral("440524188001010014"));
        exitAnswering(w, true);
    });
    EXPECT_EQ(stored(bh, "sr"), birth);
    EXPECT_EQ(stored(bh, "xb"), sex);
    messages.verify();
}

TEST_F(EmployeeDetails, EmptyDateBoxesTakeTypedDatesAndRefuseWhatIsNoDate) {
    employees.append();
    TFormZgxxxg w(context, &employees, main.get());
    runModal(w, [&] {
        type(&w, "EditBh", QStringLiteral("D1"));
        type(&w, "EditXm", QStringLiteral("Date"));
        auto* birth = w.findChild<OptionalDateEdit*>(QStringLiteral("DateSr"));
        auto* hired = w.findChild<OptionalDateEdit*>(QStringLiteral("DateGzsj"));
        ASSERT_TRUE(birth && hired);
        // For a new employee the date box starts empty instead of showing a default date.
        EXPECT_TRUE(birth->lineEdit()->text().isEmpty()) << "a new employee has no birth date";
        // Typed as the clerk types them; the box is left.
        const auto typeDate = [](OptionalDateEdit* box, const QString& text) {
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), text);
            emit box->lineEdit()->editingFinished();
        };
        typeDate(birth, QStringLiteral("1996-06-06"));
        EXPECT_EQ(birth->date(), QDate(1996, 6, 6));
        // Text that is no date is said, and the record is not saved with it.
        typeDate(hired, QStringLiteral("20200230"));
        const QString refusal =
            QStringLiteral("聘用时间“20200230”不是日期，请按 2024-05-06 或 20240506 的格式录入。");
        EXPECT_EQ(messages.texts(), QStringList{refusal});
        messages.clear();
        // Saving with the bad date still in the box is refused: the refusal comes second, after
        // the save question that the scripted yes answers, and the window stays open.
        messages.scriptAnswer(true);
        w.findChild<QAction*>(QStringLiteral("ActionExit"))->trigger();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(messages.texts().value(1), refusal);
        messages.clear();
        // Once a real date is typed, nothing is said and the save goes through.
        typeDate(hired, QStringLiteral("20200301"));
        EXPECT_TRUE(messages.texts().isEmpty());
        exitAnswering(w, true);
    });
    // Both dates are stored at midnight, whichever of the two formats was typed.
    EXPECT_EQ(stored(QStringLiteral("D1"), "sr"), QStringLiteral("1996-06-06 00:00:00"));
    EXPECT_EQ(stored(QStringLiteral("D1"), "gzsj"), QStringLiteral("2020-03-01 00:00:00"));
    messages.verify();
}

TEST_F(EmployeeDetails, AnsweringNoDropsTheNewRowAndARefusedSaveKeepsTheWindowOpen) {
    // Row count before the append, to show that the dropped row leaves no trace.
    const int rows = employees.recordCount();
    employees.append();
    {
        TFormZgxxxg w(context, &employees, main.get());
        runModal(w, [&] {
            type(&w, "EditBh", QStringLiteral("DROP1"));
            exitAnswering(w, false);
        });
    }
    // The model is browsing again with its old row count, and DROP1 was never written.
    EXPECT_EQ(employees.state(), TableModel::State::Browse);
    EXPECT_EQ(employees.recordCount(), rows);
    EXPECT_EQ(stored(QStringLiteral("DROP1"), "xm"), QStringLiteral("<none>"));

    // A number in use is refused: the window stays, the clerk corrects it.
    const QString taken = employees.rowValue(0, QStringLiteral("职工编号")).toString();
    employees.append();
    TFormZgxxxg w(context, &employees, main.get());
    runModal(w, [&] {
        type(&w, "EditBh", taken);
        type(&w, "EditXm", QStringLiteral("重号"));
        exitAnswering(w, true);
        // The refused save keeps the window open, with a message starting with the
        // duplicate-number hint.
        EXPECT_TRUE(w.isVisible());
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_TRUE(messages.texts().last().startsWith(
            QStringLiteral("请检查职工编号是否重复以及职工姓名是否填写！")));
        // A new number resolves the clash; the name typed earlier is kept and saved with it.
        type(&w, "EditBh", QStringLiteral("NEW9"));
        exitAnswering(w, true);
    });
    EXPECT_EQ(stored(QStringLiteral("NEW9"), "xm"), QStringLiteral("重号"));
    messages.verify();
}

// File → database → export file keeps the bytes; 观看照片 shows the same
// bytes from the system's temporary folder.
TEST_F(EmployeeDetails, PhotoRoundTripKeepsTheBytes) {
    // A small plain JPEG well under the size limit, so it is stored unchanged.
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    const QByteArray photo = jpegOf(image);
    const QString source = writeFile(QStringLiteral("photo.jpg"), photo);
    // Row 1 supplies the number for the database check and the name for the exported file.
    employees.setCurrentRow(1);
    const QString bh = employees.value(QStringLiteral("职工编号")).toString();
    const QString name = employees.value(QStringLiteral("姓名")).toString();
    {
        TFormZgxxxg w(context, &employees, main.get());
        runModal(w, [&] {
            fileDialogs.scriptAnswer(source);
            click(&w, "ButtonPhotoFromFile");
            EXPECT_TRUE(w.picture()->hasPicture());
            exitAnswering(w, true);
        });
    }
    // The database holds exactly the bytes of the file.
    EXPECT_EQ(storedPhoto(bh), photo);

    // Refreshed so the second window reads the photo back from the database.
    employees.refresh();
    const QString exportFolder = folder.file(QStringLiteral("exported"));
    ASSERT_TRUE(QDir().mkpath(exportFolder));
    TFormZgxxxg w(context, &employees, main.get());
    runModal(w, [&] {
        EXPECT_TRUE(w.picture()->hasPicture());
        // The export asks for a folder and writes <name>.jpg into it. 观看照片 writes a copy to the
        // temporary folder and hands it to the shell.
        fileDialogs.scriptAnswer(exportFolder);
        click(&w, "ButtonExportPhoto");
        click(&w, "ButtonViewPhoto");
        w.close();
    });
    EXPECT_EQ(fileDialogs.captions().last(), QStringLiteral("请选择照片保存文件位置"));
    EXPECT_EQ(readFile(exportFolder + QStringLiteral("/") + name + QStringLiteral(".jpg")), photo);
    ASSERT_EQ(shell.openedFiles().size(), 1);
    const QString viewed = shell.openedFiles().first();
    // The viewed copy lies directly in QDir::tempPath and holds the stored bytes; it is removed
    // afterwards.
    EXPECT_EQ(QFileInfo(viewed).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(readFile(viewed), photo);
    QFile::remove(viewed);
}

TEST_F(EmployeeDetails, APictureThatCannotBeReadIsRefusedAndALargeOneScaledDown) {
    employees.setCurrentRow(0);
    const QString bh = employees.value(QStringLiteral("职工编号")).toString();
    const QString notAPicture = writeFile(QStringLiteral("notes.jpg"), "not a picture at all");
    // Noise does not compress: a large JPEG of it is well over 2 MB.
    QImage noise(1800, 1800, QImage::Format_RGB32);
    // A fixed seed keeps the noise, and so the JPEG size, the same on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    const QByteArray big = jpegOf(noise, 100);
    // The check is meaningful only if the source really exceeds the limit.
    ASSERT_GT(big.size(), EmployeePhoto::kMaxBytes);
    const QString large = writeFile(QStringLiteral("large.jpg"), big);

    TFormZgxxxg w(context, &employees, main.get());
    runModal(w, [&] {
        fileDialogs.scriptAnswer(notAPicture);
        click(&w, "ButtonPhotoFromFile");
        // The unreadable file is refused with its path, and the record is not put into editing.
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("所选文件不是可以读取的图片，照片没有改变：") + notAPicture});
        EXPECT_EQ(employees.state(), TableModel::State::Browse);
        fileDialogs.scriptAnswer(large);
        click(&w, "ButtonPhotoFromFile");
        exitAnswering(w, true);
    });
    const QByteArray stored = storedPhoto(bh);
    // The large picture is stored scaled down to at most kMaxBytes, and still as a JPEG.
    EXPECT_LE(stored.size(), EmployeePhoto::kMaxBytes);
    EXPECT_TRUE(IsPictureOfKind(stored, int(PictureKind::Jpeg)));
    messages.verify();
}

// ---- The import ----------------------------------------------------------

using Rows = QList<QStringList>;

// Writes rows to the first sheet with libxlsxwriter. Every cell is written as a string, which
// keeps leading zeros, and empty cells are skipped so they stay blank.
QString writeWorkbook(const QString& path, const Rows& rows) {
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(),
                                       nullptr);
    // workbook_close writes the file; any result but LXW_NO_ERROR fails the test.
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

TEST_F(EmployeeDetails, ImportListsRefusedRowsAndCountsThem) {
    const QString taken = employees.rowValue(0, QStringLiteral("职工编号")).toString();
    // An existing workshop code when the demo has workshops, else none, so row 0901 raises no
    // workshop problem.
    const QString workshop = scalar(QStringLiteral("select count(*) from chejian")) > 0
                                 ? employees.rowValue(0, QStringLiteral("车间代码")).toString()
                                 : QString();
    // A header plus five rows: 0901 is sound, the taken number is a duplicate, ZZ is no workshop,
    // 0904 has a wrong check character, and 1990-13-01 is no date.
    const QString path = writeWorkbook(
        folder.file(QStringLiteral("staff.xlsx")),
        {{"编号", "姓名", "性别", "车间代码", "出生日期", "身份证号", "住址", "移动电话", "邮编", "入厂时间",
          "民族代码", "备注"},
         {"0901", "新一", "", workshop, "", kValid, "宁波", "013800000001", "015000", "2023-05-01", "01", ""},
         {taken, "重号"},
         {"0903", "新三", "", "ZZ"},
         {"0904", "新四", "", "", "", "110105194912310021"},
         {"0905", "新五", "", "", "1990-13-01"}});
    const qint64 before = scalar(QStringLiteral("select count(*) from zgqk"));
    TFormImpExlPrn w(context, main.get());
    runModal(w, [&] {
        // Importing before a file is chosen only asks for one.
        click(&w, "ButtonImport");
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请选择文件!")});
        messages.clear();
        fileDialogs.scriptAnswer(path);
        click(&w, "ButtonChoose");
        click(&w, "ButtonImport");
        // Two rows go in (0901 and 0904) and three are refused; the notes list has four rows
        // because 0904 is imported with a warning.
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("已导入2条，3条未能导入，原因见列表。")});
        MemTable* notes = w.notes();
        QStringList listed;
        for (int r = 0; r < notes->rowCount(); ++r)
            listed << notes->value(r, QStringLiteral("编号")).toString() + QLatin1Char(':') +
                          notes->value(r, QStringLiteral("导入情况")).toString();
        EXPECT_EQ(listed, (QStringList{taken + QLatin1Char(':') + EmployeeImport::kDuplicateNumber,
                                       QStringLiteral("0903:") + EmployeeImport::unknownWorkshop("ZZ"),
                                       QStringLiteral("0904:已导入，但身份证号的校验位不正确"),
                                       QStringLiteral("0905:") +
                                           EmployeeImport::notADate(EmployeeImport::Birth, "1990-13-01")}));
        // The window's employee list grows by exactly those two rows.
        EXPECT_EQ(w.employees()->rowCount(), before + 2);
        w.close();
    });
    // Leading zeros survive; a sound identity number filled birth date and sex.
    EXPECT_EQ(stored(QStringLiteral("0901"), "yddh"), QStringLiteral("013800000001"));
    EXPECT_EQ(stored(QStringLiteral("0901"), "yb"), QStringLiteral("015000"));
    EXPECT_EQ(stored(QStringLiteral("0901"), "sr"), QStringLiteral("1949-12-31 00:00:00"));
    EXPECT_EQ(stored(QStringLiteral("0901"), "xb"), QStringLiteral("女"));
    EXPECT_EQ(stored(QStringLiteral("0901"), "gzsj"), QStringLiteral("2023-05-01 00:00:00"));
    messages.verify();
}

TEST_F(EmployeeDetails, DeleteAllAsksNamingWhatGoesAndNoKeepsEverything) {
    // Counts of employees and piece records beforehand, which the warning must name.
    const qint64 staff = scalar(QStringLiteral("select count(*) from zgqk"));
    const qint64 pieces = scalar(QStringLiteral("select count(*) from jjgzl"));
    ASSERT_GT(staff, 0);
    ASSERT_GT(pieces, 0);
    TFormImpExlPrn w(context, main.get());
    runModal(w, [&] {
        auto* deleteAll = w.findChild<QAction*>(QStringLiteral("ActionDeleteAll"));
        ASSERT_NE(deleteAll, nullptr);
        // Answering no keeps everything; the warning is one message, captioned 警告, that carries
        // both counts.
        messages.scriptAnswer(false);
        deleteAll->trigger();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("警告"));
        EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("全部%1名职工").arg(staff)));
        EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("%1条计件").arg(pieces)));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from zgqk")), staff);
        // Answering yes empties the window's list and both tables.
        messages.scriptAnswer(true);
        deleteAll->trigger();
        EXPECT_EQ(w.employees()->rowCount(), 0);
        w.close();
    });
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zgqk")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from jjgzl")), 0);
    messages.verify();
}

TEST_F(EmployeeDetails, TemplateIsCopiedFromTheProgramFolder) {
    // Where the scripted save dialog puts the copy.
    const QString target = folder.file(QStringLiteral("copy.xlsx"));
    TFormImpExlPrn w(context, main.get());
    runModal(w, [&] {
        fileDialogs.scriptAnswer(target);
        w.findChild<QAction*>(QStringLiteral("ActionTemplate"))->trigger();
        w.close();
    });
    // The dialog proposes the template's file name, the copy matches the file in the fixture
    // folder byte for byte, and the shell opens the copy.
    EXPECT_EQ(fileDialogs.proposals().last(), Installation::kEmployeeTemplateFileName);
    EXPECT_EQ(readFile(target), readFile(folder.file(Installation::kEmployeeTemplateFileName)));
    EXPECT_EQ(shell.openedFiles(), QStringList{target});
}

} // namespace
