#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbConnection;

// The reference lists every window picks codes from and shows names through.
enum class ReferenceList {
    Workshops,       // chejian: dm, mc, fzr, bz
    Products,        // pinming: dm, mc, jldw, dj, bz
    Processes,       // pmgx of one product: gxdm, gxmc, dj, mrbzgzl
    CommonProcesses, // workproc: id, name, ckdj
    JobTypes,        // gwgz: id, name, gx
    Banks,           // bank: id, name
    Nationalities,   // mz: id, name
    NativePlaces,    // jg: id, name
};

// One row of a reference list: its code, its name and every field of the row
// under its column name, in the order `fields` lists them.
struct ReferenceRow {
    QString code;
    QString name;
    QVariantList values;

    QVariant value(const QStringList& fields, const QString& field) const {
        return values.value(int(fields.indexOf(field)));
    }
};

// Reads the reference lists of an account database, each with one statement
// of its own, in code order (a product's processes in the order they were set
// up): the rows, the name for a code and the codes for a name (names need not
// be unique). Values are bound; every read throws DbError. `product` chooses the
// product whose processes Processes lists and is ignored by the other lists.
//
// The master-data windows report a list they changed (listChanged); the
// lists shown elsewhere listen and read again. Imports, account-set changes
// and other writes past those windows are reported the same way.
class ReferenceLists {
public:
    explicit ReferenceLists(DbConnection& connection) : m_connection(connection) {}

    // The column names of a list, code and name first.
    static QStringList fields(ReferenceList list);
    QList<ReferenceRow> rows(ReferenceList list, const QString& product = {}) const;
    // The name for `code`; empty for an empty or unknown code.
    QString nameOf(ReferenceList list, const QString& code, const QString& product = {}) const;
    // The codes of the rows named `name`, in the list's order.
    QStringList codesOf(ReferenceList list, const QString& name, const QString& product = {}) const;

    // Tells every listener that `list` changed, and counts the change.
    static void listChanged(ReferenceList list);
    // How often `list` changed since the program started.
    static int changeCount(ReferenceList list);

private:
    DbConnection& m_connection;
};

// Where the changes of the reference lists are announced.
class ReferenceListChanges : public QObject {
    Q_OBJECT
public:
    static ReferenceListChanges& instance();

signals:
    void changed(ReferenceList list);
};
