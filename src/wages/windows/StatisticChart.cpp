/*
 * Builds charts from StatisticChartData and shows, paints or saves them. Every path goes through
 * makeChart. setData swaps a fresh chart into the widget's view and deletes the old one. paint
 * lays a throwaway chart out in an offscreen scene at a fixed width and scales it into a box.
 * image and saveAsPng paint into a picture, and saveAsPng first asks for a path and confirms
 * replacing an existing file.
 */
#include "StatisticChart.h"

#include "FileDialogs.h"
#include "Messages.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHash>
#include <QLineSeries>
#include <QPainter>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <memory>

namespace {

// Printed charts and pictures are laid out at this width in pixels and
// scaled to where they go: on a page's width their texts come out at about
// the size of the table's.
constexpr double kLayoutWidth = 720;
// More categories than this get their labels slanted.
constexpr int kUprightLabels = 6;

// Returns a new chart that the caller owns. Empty data gives a titled chart with its legend
// hidden; otherwise a line chart or a bar chart, chosen by data.line.
QChart* makeChart(const StatisticChartData& data) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(data.title);
    QFont title = chart->titleFont();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    chart->setTitleFont(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (data.isEmpty()) {
        chart->legend()->hide();
        return chart;
    }
    if (data.line) {
        auto* categories = new QBarCategoryAxis;
        categories->append(data.categories);
        if (data.categories.size() > kUprightLabels)
            categories->setLabelsAngle(-45);
        chart->addAxis(categories, Qt::AlignBottom);
        auto* values = new QValueAxis;
        values->setTitleText(data.valueTitle);
        values->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(values, Qt::AlignLeft);
        // low and high start at 0, so the axis always takes in zero. For example, values 5 and 12
        // give 0..12. When all values are 0, high equals low, and the range becomes 0..1 so that
        // it is never empty.
        double low = 0, high = 0;
        for (const StatisticChartData::Series& series : data.series) {
            auto* points = new QLineSeries;
            points->setName(series.name);
            points->setPointsVisible(true);
            // Each value goes at x = its index, so the i-th value sits over the i-th category
            // label.
            for (qsizetype i = 0; i < series.values.size(); ++i) {
                points->append(double(i), series.values[i]);
                low = std::min(low, series.values[i]);
                high = std::max(high, series.values[i]);
            }
            chart->addSeries(points);
            points->attachAxis(categories);
            points->attachAxis(values);
        }
        values->setRange(low, high > low ? high : low + 1);
        values->applyNiceNumbers();
        return chart;
    }
    // A stacked series piles each category's values from all series into one bar; the plain one
    // sets them side by side.
    QAbstractBarSeries* bars = data.stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                            : static_cast<QAbstractBarSeries*>(new QBarSeries);
    for (const StatisticChartData::Series& series : data.series) {
        auto* set = new QBarSet(series.name);
        for (double value : series.values)
            set->append(value);
        bars->append(set);
    }
    chart->addSeries(bars);
    auto* categories = new QBarCategoryAxis;
    categories->append(data.categories);
    if (data.categories.size() > kUprightLabels)
        categories->setLabelsAngle(-45);
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    auto* values = new QValueAxis;
    values->setTitleText(data.valueTitle);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);
    values->applyNiceNumbers();
    return chart;
}

} // namespace

// Pairs codes with names by index. A missing or empty name gives the code, and a name used more
// than once in names gets its code added. For example, names {张三, 张三, 李四} with codes {01, 02, 03}
// give 张三(01), 张三(02), 李四.
QStringList StatisticChartLabels(const QStringList& codes, const QStringList& names) {
    QHash<QString, int> uses;
    for (const QString& name : names)
        ++uses[name];
    QStringList labels;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString name = names.value(i);
        if (name.isEmpty())
            labels << codes[i];
        else if (uses.value(name) > 1)
            labels << name + QLatin1Char('(') + codes[i] + QLatin1Char(')');
        else
            labels << name;
    }
    return labels;
}

StatisticChart::StatisticChart(QWidget* parent) : QWidget(parent), m_view(new QChartView(this)) {
    m_view->setObjectName(QStringLiteral("ChartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumWidth(220);
    // Replacing the view's own chart through setData also deletes that chart.
    setData(m_data); // in place of the view's own empty chart
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

QChart* StatisticChart::chart() const {
    return m_view->chart();
}

void StatisticChart::setData(const StatisticChartData& data) {
    m_data = data;
    // The view gives up the chart it showed (its own first) without deleting
    // it.
    std::unique_ptr<QChart> previous(m_view->chart());
    // The previous chart is deleted only when setData returns, after the view has taken the new
    // chart.
    m_view->setChart(makeChart(m_data));
}

void StatisticChart::clear() {
    setData(StatisticChartData{});
}

void StatisticChart::paint(const StatisticChartData& data, QPainter& painter, const QRectF& box) {
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // The layout keeps the box's proportions at 720 pixels wide. For example, a 360×180 box lays
    // out at 720×360 and renders at half scale, so texts come out half size.
    const QRectF layout(0, 0, kLayoutWidth, kLayoutWidth * box.height() / box.width());
    QGraphicsScene scene;
    QChart* chart = makeChart(data);
    scene.addItem(chart); // the scene owns it
    chart->setGeometry(layout);
    // Activating the layout places the chart's items now, before the single render; without it
    // they could still be unplaced.
    if (chart->layout())
        chart->layout()->activate();
    scene.setSceneRect(layout);
    // The chart goes with the scene when this function returns.
    scene.render(&painter, box, layout);
}

QImage StatisticChart::image(const StatisticChartData& data, const QSize& size) {
    // The white fill gives the picture an opaque background, since the chart is painted over
    // whatever is there.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(data, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

// Returns true only when the file was written. An empty chart, a cancelled dialog, a refused
// overwrite and a write error all return false.
bool StatisticChart::saveAsPng(FileDialogs& fileDialogs, Messages& messages, const QString& baseName) {
    if (m_data.isEmpty()) {
        messages.show(QStringLiteral("还没有统计结果，没有可保存的图表。"));
        return false;
    }
    QString path = fileDialogs.saveFile(this, QStringLiteral("保存图表"),
                                        QDir::current().absoluteFilePath(baseName + QStringLiteral(".png")),
                                        FileFilters::kPngPictures);
    if (path.isEmpty())
        return false;
    // Any other suffix is kept and ".png" is added after it, so "a.jpg" becomes "a.jpg.png". The
    // existence check is made on that final path.
    if (QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".png");
    if (QFileInfo::exists(path) &&
        !messages.ask(QStringLiteral("文件 %1 已经存在，要替换它吗？").arg(QDir::toNativeSeparators(path))))
        return false;
    // Written under a temporary name and put in place only when complete.
    QSaveFile file(path);
    // At 1800 pixels wide, the 720-pixel layout is drawn 2.5 times larger.
    const QImage picture = image(m_data, QSize(1800, 1050));
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        messages.error(
            QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}
