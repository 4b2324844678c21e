/*
 * Builds a parentless box without margins: a bold title, the optional extra, then content with
 * stretch 1; the caller takes the returned box.
 */
#include "TitledPane.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* TitledPane(const QString& title, QWidget* content, QWidget* extra) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, box);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    if (extra)
        layout->addWidget(extra);
    layout->addWidget(content, 1);
    return box;
}
