#pragma once

#include <QStatusBar>

class QLabel;

// A window's status bar of text panels: the first always exists and takes
// the spare width, the others follow at their natural width.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent);
    void setText(const QString& text);
    QString text() const;
    QLabel* addPanel(const QString& text);

private:
    QLabel* m_first;
};
