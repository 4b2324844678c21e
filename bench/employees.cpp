// The employee selection and the employee maintenance window on books with
// 2,000 employees, each with a photo, against bare queries in the same run:
//
// 1. preparing a batch window's selection (copy of the employees who have not
//    left) and "全选>>", against "select bh,xm,cjdm from zgqk" reading every row;
// 2. the maintenance window's first screen, against reading the first 100 rows
//    of v_zgqk without the photo column, with the memory the window takes.
//
//   bench_employees ACCOUNT.mdb SYSTEM.mdb [--password P]
//
// Books without photos get one per employee first (a JPEG of 20-40 KB, a
// different picture for each employee), in one transaction.
#include "AppState.h"
#include "BatchSelection.h"
#include "BenchSupport.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "EmployeeSelection.h"
#include "EmployeeSelectionPanel.h"
#include "FileDialogs.h"
#include "PicturePane.h"
#include "Shell.h"
#include "TDataModule1.h"
#include "TFormZgqkwh.h"
#include "TableModel.h"
#include "UiServices.h"
#include "WidgetMessages.h"
#include "WindowContext.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;
using bench::residentKb;

// A portrait-like picture: a background gradient, a head and shoulders, and
// fine noise, as a camera photo has, so that it compresses like one.
QByteArray photo(int number) {
    // The picture is drawn at 300 by 400, then noised and compressed until it fits the 20-40 KB
    // the books are meant to hold.
    QImage image(300, 400, QImage::Format_RGB32);
    // Seeded from the employee number, so each employee gets his own colours and noise, and a
    // rerun draws the same picture for the same number.
    QRandomGenerator random(quint32(number) * 2654435761u);
    QPainter p(&image);
    QLinearGradient background(0, 0, 0, 400);
    background.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), 60, 230));
    background.setColorAt(1, QColor::fromHsv(int(random.bounded(360)), 80, 120));
    p.fillRect(image.rect(), background);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 90));
    // The shoulders run from y 260 to 480, past the bottom edge at 400, so only their upper half
    // is drawn.
    p.drawEllipse(QRect(40, 260, 220, 220));
    p.setBrush(QColor(225, 190, 160));
    p.drawEllipse(QRect(95, 90, 110, 140));
    p.setPen(Qt::black);
    // The number in the picture tells the photos apart when one is shown.
    p.drawText(QRect(0, 360, 300, 30), Qt::AlignCenter, QString::number(number));
    p.end();
    // Every pixel's three channels are moved by the same amount, from -12 to 12 (bounded(25) gives
    // 0 to 24, less 12), and clamped, so a red of 250 moved by 12 stays at 255.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(25)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    QByteArray bytes;
    // Tries qualities 95, 90 and so on down to 10, and keeps the first result of at most 40 KB; if
    // even quality 10 is larger, that last, larger result is returned.
    for (int quality = 95; quality >= 10; quality -= 5) {
        // Cleared before each attempt so the size check sees this quality's bytes alone.
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", quality);
        if (bytes.size() <= 40 * 1024)
            break;
    }
    return bytes;
}

void addPhotos(DbConnection& account) {
    DbQuery count(account);
    // Only employees without a row in zgzp get a photo, so books that already have every photo are
    // left as they are.
    OpenSql(QStringLiteral("select count(*) from zgqk where xh not in (select xh from zgzp)"), count);
    if (count.asInt(0) == 0)
        return;
    std::printf("adding a photo to each of %lld employees...\n", count.asInt(0));
    // Every insert runs in this transaction; a failed insert throws before the commit is reached.
    Transaction transaction(account);
    QSqlQuery rows(account.database());
    rows.exec(QStringLiteral("select xh from zgqk where xh not in (select xh from zgzp)"));
    // The numbers are read in full before any insert, so the select over zgzp's complement is not
    // still reading while zgzp grows.
    QList<qint64> numbers;
    while (rows.next())
        numbers << rows.value(0).toLongLong();
    QSqlQuery update(account.database());
    // The values are bound in the order of the placeholders: the photo, then xh.
    update.prepare(QStringLiteral("insert into zgzp (photo, xh) values (?, ?)"));
    qint64 total = 0;
    for (qint64 xh : numbers) {
        const QByteArray bytes = photo(int(xh));
        total += bytes.size();
        update.addBindValue(bytes);
        update.addBindValue(xh);
        if (!update.exec())
            throw DbError(update.lastError().text());
    }
    transaction.commit();
    // numbers is not empty here, since the count above was not 0.
    std::printf("photos: %.1f KB on average\n", double(total) / numbers.size() / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Both the account books and the system books are needed; the password is the only option.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_employees ACCOUNT.mdb SYSTEM.mdb [--password P]\n");
        return 2;
    }
    WidgetMessages messages;
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    TDataModule1 dm(messages, bench::passwordArgument(args));
    AppState state;
    WindowContext context{dm, state, services};
    try {
        // ADOConnection1 holds the account books, which get the photos; ADOConnection2 holds the
        // system books.
        dm.openDatabase(dm.ADOConnection1, args.at(1));
        dm.openDatabase(dm.ADOConnection2, args.at(2));
        addPhotos(dm.ADOConnection1);
        DbQuery count(dm.ADOConnection1);
        OpenSql(QStringLiteral(
                    "select count(*), sum(zt = '在职'), (select avg(length(photo)) from zgzp) from zgqk"),
                count);
        std::printf("books: %s, %lld employees (%lld employed), photos of %.1f KB on average\n",
                    qPrintable(args.at(1)), count.asInt(0), count.asInt(1), count.asDouble(2) / 1024.0);

        // 1. The selection.
        const QString bareSelection = QStringLiteral("select bh,xm,cjdm from zgqk");
        std::vector<double> ratios, panelRatios;
        // Nine runs; the first only warms the caches and is kept out of the ratios, so each median
        // is taken over eight, which picks the upper of the two middle values.
        for (int run = 1; run <= 9; ++run) {
            // The bare read is timed in the same run, just before, so both see the same cache
            // state.
            const double bare = bench::readRowsMs(dm.ADOConnection1, bareSelection, -1);
            QElapsedTimer timer;
            timer.start();
            int selected = 0;
            {
                EmployeeSelection selection(dm);
                selection.prepare();
                selection.xzqbzg();
                // Read before the selected employees are counted, so the count is not in the time.
                const double ms = timer.nsecsElapsed() / 1e6;
                selected = int(selection.selected().size());
                std::printf(
                    "selection %d: bare query, every row %6.2f ms; prepare and 全选>> %6.2f ms (%.1fx), "
                    "%d selected\n",
                    run, bare, ms, ms / bare, selected);
                if (run > 1)
                    ratios.push_back(ms / bare);
            }
            // The same through the panel of a batch window: lists opened,
            // "全选>>" pressed and both lists shown again.
            QElapsedTimer shown;
            shown.start();
            {
                // The host owns the panel through its parent, so both go at the end of the scope.
                QWidget host;
                BatchSelection selection(dm);
                auto* panel = new EmployeeSelectionPanel(messages, selection, &host);
                (new QVBoxLayout(&host))->addWidget(panel);
                selection.selection().prepare();
                if (!panel->openLists())
                    throw DbError(QStringLiteral("the panel could not be opened"));
                host.resize(900, 600);
                host.show();
                panel->selectAll();
                // grab() paints the window at once, so the painting is inside the time.
                host.grab();
                const double ms = shown.nsecsElapsed() / 1e6;
                std::printf("            with the panel shown and painted %6.2f ms (%.1fx)\n", ms, ms / bare);
                if (run > 1)
                    panelRatios.push_back(ms / bare);
            }
        }
        std::printf("selection: median %.1fx the bare query (target within 3x); with the panel %.1fx\n",
                    median(ratios), median(panelRatios));

        // 2. The maintenance window.
        const QString bareList = bench::employeesWithoutPhoto(dm.ADOConnection1);
        std::vector<double> windowRatios, dataRatios;
        long memory = 0;
        for (int run = 1; run <= 9; ++run) {
            // The window is compared with both its first 100 rows and a bare read of every row.
            const double bare = bench::readRowsMs(dm.ADOConnection1, bareList, 100);
            const double bareAll = bench::readRowsMs(dm.ADOConnection1, bareList, -1);
            // The window's list alone: every employee without the photos.
            QElapsedTimer reading;
            reading.start();
            {
                // The list is built, opened and thrown away on its own, to show what the data
                // alone costs.
                TableModel list(dm.ADOConnection1);
                list.setTable(QStringLiteral("v_zgqk"), QStringLiteral("xh"));
                list.setDeferredFields({QStringLiteral("照片")});
                list.open();
            }
            const double listMs = reading.nsecsElapsed() / 1e6;
            // Resident memory is sampled around the window, so growth is the difference in kB,
            // printed divided by 1024 as MB.
            const long before = residentKb();
            QElapsedTimer timer;
            timer.start();
            TFormZgqkwh window(context);
            // The window lives on the stack, so close() below must not delete it.
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            // Taken once the constructor returns: the time to build the window and load its data.
            const double dataMs = timer.nsecsElapsed() / 1e6;
            window.resize(1200, 800);
            window.show();
            // Forces the first screen to be painted before the timer is read.
            window.grab();
            const double ms = timer.nsecsElapsed() / 1e6;
            const long grown = residentKb() - before;
            std::printf(
                "maintenance %d: bare first 100 rows %5.2f ms (all %d rows %5.2f ms); window built %6.1f ms, "
                "first screen %6.1f ms (%.1fx the 100 rows, %.1fx all rows; the list alone %.1f ms), "
                "photo shown: %s, "
                "memory %+.1f MB%s\n",
                run, bare, window.employees()->recordCount(), bareAll, dataMs, ms, ms / bare, ms / bareAll,
                listMs, window.picture()->hasPicture() ? "yes" : "no", grown / 1024.0,
                run == 1 ? " (cold caches)" : "");
            // Run 1 runs on cold caches, so only runs 2 to 9 give ratios, and memory keeps the
            // largest growth among them.
            if (run > 1) {
                windowRatios.push_back(ms / bare);
                dataRatios.push_back(ms / bareAll);
                memory = std::max(memory, grown);
            }
            // Closed each run, so the next run builds a window from nothing.
            window.close();
        }
        std::printf(
            "maintenance: median first screen %.1fx the bare first 100 rows (target within 3x), %.1fx a bare "
            "read of every row; largest memory growth %.1f MB (target under 50 MB)\n",
            median(windowRatios), median(dataRatios), memory / 1024.0);
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
