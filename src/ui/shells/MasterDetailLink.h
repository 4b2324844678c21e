#pragma once

#include <QObject>
#include <QString>

class Messages;
class TableModel;

// Makes one editable table the detail of another: the detail holds the rows
// whose detail field equals the master field of the master's current row.
//  - A pending detail row is posted before the master moves; when that fails
//    the master stays where it is and the detail keeps its edit.
//  - While the master row is being edited or inserted the detail is closed
//    (its pending change dropped); it follows again once that change ends.
//  - Re-reading or sorting the master leaves the detail of the same master
//    row alone, with any edit in it.
//  - Without a master row the detail takes no new rows.
//  - After a detail row is posted the detail is read again (so the row shows
//    its values as stored), unless a new row was begun meanwhile.
// Make the link before the master is opened; errors are shown.
class MasterDetailLink : public QObject {
    Q_OBJECT
public:
    MasterDetailLink(TableModel* master, const QString& masterField, TableModel* detail,
                     const QString& detailField, Messages& messages, QObject* parent);

    // Brings the detail in line with the master's current row now.
    void follow();

signals:
    // The master has a settled current row (not being edited) and the detail
    // shows its rows; windows update their headings here.
    void followed();

private:
    void closeDetail();
    void openDetail();
    void rereadDetail();

    TableModel* m_master;
    QString m_masterField;
    TableModel* m_detail;
    QString m_detailField;
    Messages& m_messages;
};
