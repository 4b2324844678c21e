#pragma once

#include "DbQuery.h"
#include "GridColumn.h"
#include "Money.h"

#include <QDialog>
#include <optional>

class DbConnection;
class Messages;
class QLabel;
class QueryPane;

// The records behind one amount a wage list shows (a cell of a statistic, a
// paid row, a sheet's item), read-only and modal: the records of a select
// with bound values, the count and the sums in the footer, and a line that
// sets the records' total against the amount clicked (a paid amount as it
// was rounded when paid), so that the clerk sees the figure is made of
// exactly these records.
class WageRecordsDialog : public QDialog {
    Q_OBJECT
public:
    struct Spec {
        QString title;
        QString select; // the records; no order
        SqlParams params;
        QString orderBy;
        QList<GridColumn> columns;
        QString labelField;    // the footer's "合计"
        QString countField;    // the footer's row count
        QStringList sumFields; // the footer's sums
        QString amountField;   // the sum set against the amount clicked
        std::optional<Money> expected;
        // A text shown under the list in place of the comparison.
        QString note;
    };

    WageRecordsDialog(Messages& messages, DbConnection& connection, const Spec& spec,
                      QWidget* parent = nullptr);

    QueryPane* pane() const { return m_pane; }
    // The line under the list: the records' total against the amount.
    QString checkText() const;
    // Reads the records; errors are shown and leave the list empty.
    bool read();

private:
    Spec m_spec;
    QueryPane* m_pane;
    QLabel* m_check;
};

// Opens the records of `spec` modally over `parent`.
void showWageRecords(Messages& messages, DbConnection& connection, const WageRecordsDialog::Spec& spec,
                     QWidget* parent);
