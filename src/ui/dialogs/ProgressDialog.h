#pragma once

#include <QDialog>

class Messages;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a long run on the user-interface thread: a caption, a bar
// with the percentage and a stop button. While it shows, the rest of the
// program takes no input. Stopping (the button, Enter, Escape or the close
// box) first asks the stop question; only a Yes marks the run as stopped, and
// the run sees it at its next advance().
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(Messages& messages, const QString& caption, int total, const QString& stopQuestion,
                   QWidget* parent = nullptr);

    // Shows `done` of the total, lets the windows repaint and the stop button
    // work. False once the user has confirmed stopping.
    bool advance(int done);
    // The same with a new total.
    bool advance(int done, int total);
    // A line above the bar that says what the run is doing now.
    void setStage(const QString& text);
    bool stopped() const { return m_stopped; }
    // What the stop button does: asks, and on Yes marks the run as stopped.
    void askToStop();

    QPushButton* stopButton() const { return m_stop; }
    QProgressBar* bar() const { return m_bar; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Messages& m_messages;
    QString m_question;
    QLabel* m_stage;
    QProgressBar* m_bar;
    QPushButton* m_stop;
    bool m_stopped = false;
    bool m_asking = false;
};
