/*
 * A status bar whose first label is created by the constructor, takes the spare width and backs
 * setText and text(); added labels keep their natural width.
 */
#include "StatusPanels.h"

#include <QLabel>

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent), m_first(new QLabel(this)) {
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    addWidget(m_first, 1);
}

void StatusPanels::setText(const QString& text) {
    m_first->setText(text);
}

QString StatusPanels::text() const {
    return m_first->text();
}

QLabel* StatusPanels::addPanel(const QString& text) {
    auto* panel = new QLabel(text, this);
    addWidget(panel);
    return panel;
}
