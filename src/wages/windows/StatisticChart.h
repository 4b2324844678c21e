#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

class FileDialogs;
class Messages;
class QChart;
class QChartView;
class QPainter;

// The figures of a statistic as a bar chart: one group of bars per category
// (a workshop, a product), one bar set per series (an amount, a process),
// the sets side by side or stacked; or as lines through the categories.
struct StatisticChartData {
    struct Series {
        QString name;
        QList<double> values; // one per category
    };
    QString title;
    QStringList categories;
    QList<Series> series;
    bool stacked = false;
    // Each series as a line through its categories instead of bars (a
    // figure over months).
    bool line = false;
    QString valueTitle = QStringLiteral("金额(元)");

    bool isEmpty() const { return categories.isEmpty() || series.isEmpty(); }
};

// Category labels for a chart: each name, or its code when it has none; a
// name that several codes share is followed by its code, so that no two
// labels are alike (the axis would merge them).
QStringList StatisticChartLabels(const QStringList& codes, const QStringList& names);

// The chart beside a statistic's table: it shows the figures it is given
// (nothing before the first statistic), paints them for printing and
// writes them as a PNG picture.
class StatisticChart : public QWidget {
    Q_OBJECT
public:
    explicit StatisticChart(QWidget* parent = nullptr);

    // Shows `data`; empty data clears the chart.
    void setData(const StatisticChartData& data);
    void clear();
    const StatisticChartData& data() const { return m_data; }
    QChartView* view() const { return m_view; }
    QChart* chart() const;

    // Paints `data` into `box` of a printed page (a chart of its own, laid
    // out for the box's proportions).
    static void paint(const StatisticChartData& data, QPainter& painter, const QRectF& box);
    // The chart as a picture of `size` pixels on white.
    static QImage image(const StatisticChartData& data, const QSize& size);

    // Asks for a file name (proposing `baseName`.png in the current folder)
    // and writes the chart there as a PNG picture, complete or not at all.
    // Nothing to save, or a failure, is said through `messages`. True when
    // the file was written.
    bool saveAsPng(FileDialogs& fileDialogs, Messages& messages, const QString& baseName);

private:
    StatisticChartData m_data;
    QChartView* m_view;
};
