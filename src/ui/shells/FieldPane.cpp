/*
 * Builds a grid of right-aligned labels, each with its editor as buddy, filled column by column.
 * The grid is wrapped in a frameless scroll area whose minimum height shows every row, up to 60%
 * of the available screen height, with only vertical scrolling beyond that.
 */
#include "FieldPane.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// Up to this many fields stand in one column; more are laid out in two.
constexpr int kFieldsInOneColumn = 10;
} // namespace

QScrollArea* makeFieldPane(const QList<PaneField>& fields, const QString& paneName, int columnGapChars,
                           const QWidget* sizing) {
    auto* content = new QWidget;
    content->setObjectName(paneName);
    auto* grid = new QGridLayout(content);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const int count = int(fields.size());
    const int columns = count > kFieldsInOneColumn ? 2 : 1;
    // Ceiling division: 15 fields give 2 columns of 8 rows, with 8 fields in the first column and
    // 7 in the second. Zero fields still give 1 row.
    const int rows = qMax(1, (count + columns - 1) / columns);
    for (int i = 0; i < count; ++i) {
        const PaneField& field = fields.at(i);
        auto* label = new QLabel(field.title.isEmpty() ? field.fieldName : field.title);
        label->setObjectName(QStringLiteral("label_") + field.fieldName);
        label->setBuddy(field.edit);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int row = i % rows;
        // Each field column takes two grid columns (label, editor), so the second field column
        // starts at grid column 2.
        const int column = (i / rows) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(field.edit, row, column + 1);
    }
    if (columns == 2)
        grid->setColumnMinimumWidth(2, content->fontMetrics().averageCharWidth() * columnGapChars);
    // The stretch row below the last field keeps short columns pushed to the top.
    grid->setRowStretch(rows, 1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    const QSize wanted = content->sizeHint();
    const QScreen* screen = sizing ? sizing->screen() : QGuiApplication::primaryScreen();
    // 60% of the screen's available height, or 600 pixels when no screen is found.
    const int available = screen ? screen->availableGeometry().height() * 6 / 10 : 600;
    scroll->setMinimumHeight(qMin(wanted.height(), available));
    scroll->setMinimumWidth(
        wanted.width() + (wanted.height() > available ? scroll->verticalScrollBar()->sizeHint().width() : 0));
    return scroll;
}
