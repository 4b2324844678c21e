#pragma once

#include "Money.h"

#include <QList>
#include <QString>

class DbConnection;

// The unpaid piece work of one plan line, employee by process, for the
// cross-table: every employee with unpaid work on the product (in any plan)
// gets a row, in the order of their internal numbers; the quantities are
// those of the chosen plan only. Read from two statements: the product's
// processes and the unpaid records grouped by employee and process.
class WorkAmountTable {
public:
    struct Process {
        QString gxdm;
        QString gxmc;
        Money dj;
    };
    struct Row {
        QString bh;
        QString xm;
        // Per process (in the order of processes): the unpaid quantity on
        // this plan, 0 when there is none.
        QList<double> quantities;
    };

    // Throws DbError and then holds nothing.
    void load(DbConnection& connection, const QString& planId, const QString& pmdm);

    // The statement of the unpaid records (binds :jhdm and :pmdm).
    static QString recordsSql();

    const QList<Process>& processes() const { return m_processes; }
    const QList<Row>& rows() const { return m_rows; }

private:
    QList<Process> m_processes;
    QList<Row> m_rows;
};
