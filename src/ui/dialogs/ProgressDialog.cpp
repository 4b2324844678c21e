/*
 * Tracks a loop that runs on the user-interface thread. The caller calls advance after each step.
 * advance shows the dialog on its first call, moves the bar and processes pending events, so that
 * Stop, Escape and the close box can reach askToStop between steps. m_stopped is only ever set,
 * never cleared.
 */
#include "ProgressDialog.h"

#include "Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ProgressDialog::ProgressDialog(Messages& messages, const QString& caption, int total,
                               const QString& stopQuestion, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_question(stopQuestion), m_stage(new QLabel(this)),
      m_bar(new QProgressBar(this)), m_stop(new QPushButton(QStringLiteral("停止"), this)) {
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    // A negative total is held at 0; a range of 0 to 0 makes the bar show a busy indicator instead
    // of a percentage.
    m_bar->setRange(0, std::max(total, 0));
    m_bar->setValue(0);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_bar->setMinimumWidth(360);
    m_stop->setObjectName(QStringLiteral("StopButton"));
    // Enter stops, as the caption tells the user.
    m_stop->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    m_stage->setObjectName(QStringLiteral("Stage"));
    m_stage->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stage);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    connect(m_stop, &QPushButton::clicked, this, &ProgressDialog::askToStop);
}

bool ProgressDialog::advance(int done) {
    if (!isVisible())
        show();
    // Values beyond the total are held at the maximum: advance(120) with a total of 100 shows
    // 100%.
    m_bar->setValue(std::min(done, m_bar->maximum()));
    // Events handled here may re-enter askToStop, which m_asking guards.
    QApplication::processEvents();
    return !m_stopped;
}

bool ProgressDialog::advance(int done, int total) {
    m_bar->setMaximum(std::max(total, 0));
    return advance(done);
}

void ProgressDialog::setStage(const QString& text) {
    m_stage->setText(text);
    m_stage->setVisible(!text.isEmpty());
}

void ProgressDialog::askToStop() {
    // No second question while one is open, and none once stopping is confirmed.
    if (m_stopped || m_asking)
        return;
    m_asking = true;
    m_stopped = m_messages.ask(m_question, windowTitle());
    m_asking = false;
}

void ProgressDialog::reject() {
    // Escape would otherwise close the dialog; here it only asks.
    askToStop();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    // The window goes with its run; closing it is a request to stop.
    event->ignore();
    askToStop();
}
