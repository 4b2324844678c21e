#pragma once

#include "WageQueries.h"

#include <QDialog>

class DbConnection;
class Messages;
class QLabel;
class QueryPane;

// The composition of one employee's pay: the piece-work, time-work and
// deduction/overtime records marked with the batch (or with the batches of
// a wage month), side by side, each with its count and sums and a line that
// sets its total against the amount paid for it. Read-only and modal.
class TFormGzgc : public QDialog {
    Q_OBJECT
public:
    // `name` is the employee's name for the caption.
    TFormGzgc(Messages& messages, DbConnection& connection, const WageQueries::Paid& paid,
              const QString& name, QWidget* parent = nullptr);

    QueryPane* list(WageQueries::Kind kind) const;
    // The line under a list: its total against the amount paid.
    QString checkText(WageQueries::Kind kind) const;
    // Reads the three lists; errors are shown and leave a list empty.
    void read();

private:
    Messages& m_messages;
    DbConnection& m_connection;
    WageQueries::Paid m_paid;
    QueryPane* m_lists[3];
    QLabel* m_checks[3];
};

// Opens the composition of `paid` modally; the caption names the employee
// (read by number).
void showPayComposition(Messages& messages, DbConnection& connection, const WageQueries::Paid& paid,
                        QWidget* parent);
