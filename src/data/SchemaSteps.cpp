#include "SchemaSteps.h"

const SchemaSteps& SchemaSteps::program() {
    // Files clerks keep must open in every later build. A change of structure is
    // one more line at the end of its list (the comment names the version it
    // makes); released steps and the scripts in resources/schema are never
    // edited. The tests check that the version-1 fixtures, brought up to date,
    // have the structure of a new file.
    static const SchemaSteps steps(
        // System database (db.mdb)
        {},
        // Account sets
        {});
    return steps;
}

SchemaSteps::SchemaSteps(QList<UpgradeStep> system, QList<UpgradeStep> account)
    : m_system(std::move(system)), m_account(std::move(account)) {}

UpgradeStep SchemaSteps::sql(const QString& script) {
    return [script](DbConnection& connection) { Schema::runScript(connection, script); };
}

const QList<UpgradeStep>& SchemaSteps::of(Schema::Kind kind) const {
    return kind == Schema::Kind::System ? m_system : m_account;
}
