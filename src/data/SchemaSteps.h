#pragma once

#include "Schema.h"

#include <QList>
#include <QString>

#include <functional>

class DbConnection;

// One numbered change of structure, run on a connection inside the
// transaction of an upgrade. Throws DbError when it cannot be made.
using UpgradeStep = std::function<void(DbConnection&)>;

// The numbered upgrade steps of both kinds of database. The scripts in
// resources/schema make version 1; step N of a list brings a file of version
// N-1 to version N, so a kind's newest version is one more than its number of
// steps. New files go through the same steps after the script, so a new file
// and an upgraded one are built by the same statements.
class SchemaSteps {
public:
    SchemaSteps(QList<UpgradeStep> system, QList<UpgradeStep> account);

    // The steps this build of the program knows.
    static const SchemaSteps& program();
    // A step that runs a script of one or more statements.
    static UpgradeStep sql(const QString& script);
    // A step that changes a constraint in a table's declaration without
    // rebuilding the table: `before` must stand exactly once in the stored
    // CREATE TABLE text and becomes `after`. Fit only for changes the stored
    // rows already satisfy (a wider length check, a reference every row
    // meets); the step checks the references and the file's integrity after it.
    static UpgradeStep changeDeclaration(const QString& table, const QString& before, const QString& after);
    // A step that gives a table without a declared key the column `column`
    // as its integer primary key, holding each row's existing row number, so
    // lists can name their rows by a declared key and keep their order.
    static UpgradeStep addRowKey(const QString& table, const QString& column);

    // A step that guards every text column of every table: a width check
    // for each text without one (kMemoWidth characters), and beside each
    // width check one refusing a NUL character, which would end the text
    // for the width check (length() stops at it). NUL characters already
    // stored are removed first.
    static UpgradeStep guardTexts();
    static constexpr int kMemoWidth = 2000;

    const QList<UpgradeStep>& of(Schema::Kind kind) const;
    // The version a file of `kind` has once every step has run on it.
    int newest(Schema::Kind kind) const { return 1 + int(of(kind).size()); }
    // The step that brings a file of `kind` from version - 1 to `version`.
    const UpgradeStep& to(Schema::Kind kind, int version) const { return of(kind).at(version - 2); }

private:
    QList<UpgradeStep> m_system;
    QList<UpgradeStep> m_account;
};
