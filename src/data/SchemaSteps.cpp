#include "SchemaSteps.h"

#include "DbError.h"
#include "DbQuery.h"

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
        {
            // 2: employees' job types refer to the job-type list, so a job type in
            // use cannot be deleted. Codes no list row holds get a row of their own
            // first, so no employee loses his job type.
            [](DbConnection& connection) {
                sql(QStringLiteral("INSERT INTO gwgz (id, name) SELECT DISTINCT gwgz, gwgz FROM zgqk "
                                   "WHERE gwgz IS NOT NULL AND gwgz NOT IN (SELECT id FROM gwgz);\n"
                                   "CREATE INDEX zgqk_gwgz ON zgqk (gwgz);\n"))(connection);
                changeDeclaration(
                    QStringLiteral("zgqk"), QStringLiteral("gwgz   TEXT CHECK (length(gwgz) <= 3)"),
                    QStringLiteral("gwgz   TEXT REFERENCES gwgz (id) CHECK (length(gwgz) <= 3)"))(connection);
            },
            // 3: native places have names up to 50 characters
            // ("浙江省温州市鹿城区五马街道").
            changeDeclaration(QStringLiteral("jg"), QStringLiteral("name TEXT CHECK (length(name) <= 10)"),
                              QStringLiteral("name TEXT CHECK (length(name) <= 50)")),
            // 4: an operator holds an action at most once. Two equal rows made
            // the action unavailable (the check wants exactly one), so the copies
            // go first: the operator keeps the action the copy was meant to give.
            // A department is found by its number, so a new or renumbered one
            // needs a number no other department has; departments kept from
            // before stay as they are, since operators refer to their numbers.
            sql(QStringLiteral(
                "DELETE FROM permission WHERE rowid NOT IN "
                "(SELECT min(rowid) FROM permission GROUP BY empid, actionname);\n"
                "DROP INDEX permission_empid;\n"
                "CREATE UNIQUE INDEX permission_empid ON permission (empid, actionname);\n"
                "CREATE TRIGGER bumen_number_insert BEFORE INSERT ON bumen\n"
                "WHEN NEW.bm IS NULL OR EXISTS (SELECT 1 FROM bumen WHERE bm = NEW.bm)\n"
                "BEGIN SELECT RAISE(ABORT, '部门编号不能为空，也不能与其他部门的编号重复。'); END;\n"
                "CREATE TRIGGER bumen_number_update BEFORE UPDATE OF bm ON bumen\n"
                "WHEN NEW.bm IS NULL OR EXISTS (SELECT 1 FROM bumen WHERE bm = NEW.bm AND rowid <> "
                "OLD.rowid)\n"
                "BEGIN SELECT RAISE(ABORT, '部门编号不能为空，也不能与其他部门的编号重复。'); END;\n")),
            // 5: the quantities a plan line has recorded, which every piece-work
            // save sums for its plan check and finished flag, are read from the
            // index alone instead of from every record of the line.
            sql(QStringLiteral("DROP INDEX jjgzl_plan;\n"
                               "CREATE INDEX jjgzl_plan ON jjgzl (jhdm, pmdm, gxdm, sl);\n")),
        });
    return steps;
}

SchemaSteps::SchemaSteps(QList<UpgradeStep> system, QList<UpgradeStep> account)
    : m_system(std::move(system)), m_account(std::move(account)) {}

UpgradeStep SchemaSteps::sql(const QString& script) {
    return [script](DbConnection& connection) { Schema::runScript(connection, script); };
}

UpgradeStep SchemaSteps::changeDeclaration(const QString& table, const QString& before,
                                           const QString& after) {
    return [table, before, after](DbConnection& connection) {
        DbQuery query(connection);
        OpenSql(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = :name"), query,
                {{QStringLiteral(":name"), table}});
        const QString declaration = query.isEmpty() ? QString() : query.asString(0);
        if (declaration.count(before) != 1)
            throw DbError(QStringLiteral("数据表 '%1' 的结构与预期不同，无法升级。").arg(table));
        QString changed = declaration;
        changed.replace(before, after);

        OpenSql(QStringLiteral("PRAGMA schema_version"), query);
        const qint64 version = query.asInt(0);
        ExecSql(QStringLiteral("PRAGMA writable_schema = ON"), query);
        ExecSql(QStringLiteral("UPDATE sqlite_schema SET sql = :sql WHERE type = 'table' AND name = :name"),
                query, {{QStringLiteral(":sql"), changed}, {QStringLiteral(":name"), table}});
        // A new schema version makes every connection read the changed declaration.
        ExecSql(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1), query);
        ExecSql(QStringLiteral("PRAGMA writable_schema = OFF"), query);

        OpenSql(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check(:name)"), query,
                {{QStringLiteral(":name"), table}});
        if (query.asInt(0) != 0)
            throw DbError(QStringLiteral("数据表 '%1' 中有记录缺少相关记录，无法升级。").arg(table));
        OpenSql(QStringLiteral("PRAGMA quick_check"), query);
        if (query.asString(0) != QStringLiteral("ok"))
            throw DbError(QStringLiteral("数据表 '%1' 升级后校验失败：%2").arg(table, query.asString(0)));
    };
}

const QList<UpgradeStep>& SchemaSteps::of(Schema::Kind kind) const {
    return kind == Schema::Kind::System ? m_system : m_account;
}
