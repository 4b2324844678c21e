#include "SchemaSteps.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "TextMeasure.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString storedDeclaration(DbConnection& connection, const QString& table) {
    DbQuery query(connection);
    OpenSql(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = :name"), query,
            {{QStringLiteral(":name"), table}});
    return query.isEmpty() ? QString() : query.asString(0);
}

// Replaces a table's stored CREATE TABLE text. Fit only for declarations
// the stored rows already satisfy; the caller checks the file afterwards.
void writeDeclaration(DbConnection& connection, const QString& table, const QString& declaration) {
    DbQuery query(connection);
    OpenSql(QStringLiteral("PRAGMA schema_version"), query);
    const qint64 version = query.asInt(0);
    ExecSql(QStringLiteral("PRAGMA writable_schema = ON"), query);
    ExecSql(QStringLiteral("UPDATE sqlite_schema SET sql = :sql WHERE type = 'table' AND name = :name"),
            query, {{QStringLiteral(":sql"), declaration}, {QStringLiteral(":name"), table}});
    // A new schema version makes every connection read the changed declaration.
    ExecSql(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1), query);
    ExecSql(QStringLiteral("PRAGMA writable_schema = OFF"), query);
}

const QRegularExpression& widthCheck() {
    static const QRegularExpression width(
        QStringLiteral(R"((CHECK\s*\(\s*length\((\w+)\)\s*<=\s*(\d+)\s*\)))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return width;
}

// The widths a table's declaration gives its columns, by column.
QHash<QString, int> declaredWidths(const QString& declaration) {
    QHash<QString, int> widths;
    for (auto it = widthCheck().globalMatch(declaration); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        widths.insert(m.captured(2), m.captured(3).toInt());
    }
    return widths;
}

// The declaration with the text guards of guardTexts; `memoWidths` gives
// each text column without a width its width.
QString guardedDeclaration(const QString& declaration, const QHash<QString, int>& memoWidths) {
    const QRegularExpression& width = widthCheck();
    QString text = declaration;
    text.replace(width, QStringLiteral("\\1 CHECK (instr(\\2, char(0)) = 0)"));
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return text;
    // The column definitions and table constraints, split at the commas
    // outside parentheses and quotes.
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    qsizetype start = open + 1;
    for (qsizetype i = open + 1; i < close; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')'))
            --depth;
        else if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << text.mid(start, close - start);
    static const QRegularExpression textColumn(QStringLiteral(R"(^\s*(\w+)\s+TEXT\b)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    for (QString& part : parts) {
        const QRegularExpressionMatch m = textColumn.match(part);
        if (!m.hasMatch() || part.contains(QStringLiteral("length(")))
            continue;
        qsizetype end = part.size();
        while (end > 0 && part.at(end - 1).isSpace())
            --end;
        part.insert(end, QStringLiteral(" CHECK (length(%1) <= %2) CHECK (instr(%1, char(0)) = 0)")
                             .arg(m.captured(1))
                             .arg(memoWidths.value(m.captured(1), SchemaSteps::kMemoWidth)));
    }
    return text.left(open + 1) + parts.join(QLatin1Char(',')) + text.mid(close);
}

} // namespace

const SchemaSteps& SchemaSteps::program() {
    // Files clerks keep must open in every later build. A change of structure is
    // one more line at the end of its list (the comment names the version it
    // makes); released steps and the scripts in resources/schema are never
    // edited. The tests check that the version-1 fixtures, brought up to date,
    // have the structure of a new file.
    static const SchemaSteps steps(
        // System database (db.mdb)
        {
            // 2: budget rows belong to the budget that computed them (ysbh, a key
            // unique across programs and users of the folder) and carry the moment
            // they were made (ysrq), so rows a crashed program left can be removed.
            // Rows from before have neither and count as left behind.
            sql(QStringLiteral(
                "ALTER TABLE gzb ADD COLUMN ysbh TEXT;\n"
                "ALTER TABLE gzb ADD COLUMN ysrq TEXT;\n"
                "CREATE INDEX gzb_ysbh ON gzb (ysbh, bh);\n"
                "CREATE INDEX gzb_ysrq ON gzb (ysrq);\n"
                "DROP VIEW v_gzb;\n"
                "CREATE VIEW v_gzb AS\n"
                "SELECT bh, xm, cjdm,\n"
                "       jjgz AS 计件工资,\n"
                "       jsgz AS 计时工资,\n"
                "       kkjb AS 扣款加班,\n"
                "       round(coalesce(jjgz, 0) + coalesce(jsgz, 0) + coalesce(kkjb, 0), 4) AS 合计,\n"
                "       ysbh\n"
                "FROM gzb;\n")),
            // 3: the registry of account sets gets a declared key, as the
            // account sets' edited tables do in their step 7.
            addRowKey(QStringLiteral("zt"), QStringLiteral("xh")),
            // 4: every text has a width, and no NUL gets past it.
            guardTexts(),
        },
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
            // 5: photos live in a table of their own. In zgqk every photo lay
            // between an employee's number and his workshop and status, so any
            // list of employees read every photo's pages (2,000 photos of 38 KB:
            // 50 ms for a bare list of numbers instead of 1 ms). v_zgqk keeps its
            // column 照片; a photo goes with its employee.
            sql(QStringLiteral(
                "CREATE TABLE zgzp (\n"
                "    xh    INTEGER PRIMARY KEY REFERENCES zgqk (xh) ON DELETE CASCADE,\n"
                "    photo BLOB NOT NULL\n"
                ");\n"
                "INSERT INTO zgzp (xh, photo) SELECT xh, photo FROM zgqk WHERE photo IS NOT NULL;\n"
                "DROP VIEW v_zgqk;\n"
                "ALTER TABLE zgqk DROP COLUMN photo;\n"
                "CREATE VIEW v_zgqk AS\n"
                "SELECT z.bh AS 职工编号, z.xm AS 姓名, z.xb AS 性别, z.sr AS 出生日期, z.sfzh AS 身份证号,\n"
                "       z.jtzz AS 家庭住址, z.gddh AS 电话, z.yddh AS 手机, z.yb AS 邮编, z.gzsj AS "
                "聘用时间,\n"
                "       z.zt AS 状态, z.bz AS 备注, p.photo AS 照片, z.cjdm AS 车间代码,\n"
                "       z.shbxhm AS 社会保险号码, z.gwgz AS 岗位工种代码, z.xykh AS 信用卡号, c.mc AS "
                "车间名称,\n"
                "       g.name AS 岗位工种, z.bank AS 银行代码, b.name AS 开户银行, z.mz AS 民族代码,\n"
                "       m.name AS 民族, z.jg AS 籍贯代码, j.name AS 籍贯, z.xh AS xh\n"
                "FROM zgqk AS z\n"
                "LEFT JOIN zgzp AS p ON p.xh = z.xh\n"
                "LEFT JOIN chejian AS c ON c.dm = z.cjdm\n"
                "LEFT JOIN gwgz AS g ON g.id = z.gwgz\n"
                "LEFT JOIN bank AS b ON b.id = z.bank\n"
                "LEFT JOIN mz AS m ON m.id = z.mz\n"
                "LEFT JOIN jg AS j ON j.id = z.jg;\n"
                "CREATE TRIGGER v_zgqk_insert INSTEAD OF INSERT ON v_zgqk\n"
                "BEGIN\n"
                "    INSERT INTO zgqk (xh, bh, xm, xb, sr, sfzh, jtzz, gddh, yddh, yb, gzsj, mz, zt, bz,\n"
                "                      cjdm, jg, shbxhm, gwgz, xykh, bank)\n"
                "    VALUES (NEW.xh, NEW.职工编号, NEW.姓名, NEW.性别, NEW.出生日期, NEW.身份证号, "
                "NEW.家庭住址,\n"
                "            NEW.电话, NEW.手机, NEW.邮编, NEW.聘用时间, NEW.民族代码, coalesce(NEW.状态, "
                "'在职'),\n"
                "            NEW.备注, NEW.车间代码, NEW.籍贯代码, NEW.社会保险号码, NEW.岗位工种代码,\n"
                "            NEW.信用卡号, NEW.银行代码);\n"
                "    INSERT INTO zgzp (xh, photo) SELECT last_insert_rowid(), NEW.照片 WHERE NEW.照片 IS NOT "
                "NULL;\n"
                "END;\n"
                "CREATE TRIGGER v_zgqk_update INSTEAD OF UPDATE ON v_zgqk\n"
                "BEGIN\n"
                "    UPDATE zgqk\n"
                "    SET bh = NEW.职工编号, xm = NEW.姓名, xb = NEW.性别, sr = NEW.出生日期, sfzh = "
                "NEW.身份证号,\n"
                "        jtzz = NEW.家庭住址, gddh = NEW.电话, yddh = NEW.手机, yb = NEW.邮编, gzsj = "
                "NEW.聘用时间,\n"
                "        mz = NEW.民族代码, zt = NEW.状态, bz = NEW.备注, cjdm = NEW.车间代码,\n"
                "        jg = NEW.籍贯代码, shbxhm = NEW.社会保险号码, gwgz = NEW.岗位工种代码, xykh = "
                "NEW.信用卡号,\n"
                "        bank = NEW.银行代码\n"
                "    WHERE xh = OLD.xh;\n"
                "    DELETE FROM zgzp WHERE xh = OLD.xh AND NEW.照片 IS NULL;\n"
                "    INSERT OR REPLACE INTO zgzp (xh, photo)\n"
                "    SELECT OLD.xh, NEW.照片 WHERE NEW.照片 IS NOT NULL AND NEW.照片 IS NOT OLD.照片;\n"
                "END;\n"
                "CREATE TRIGGER v_zgqk_delete INSTEAD OF DELETE ON v_zgqk\n"
                "BEGIN\n"
                "    DELETE FROM zgqk WHERE xh = OLD.xh;\n"
                "END;\n")),
            // 6: the quantities a plan line has recorded, which every piece-work
            // save sums for its plan check and finished flag, are read from the
            // index alone instead of from every record of the line.
            sql(QStringLiteral("DROP INDEX jjgzl_plan;\n"
                               "CREATE INDEX jjgzl_plan ON jjgzl (jhdm, pmdm, gxdm, sl);\n")),
            // 7: the tables that lists edit or read in the order rows were
            // entered get a declared key: the rows keep their numbers, and the
            // lists name a row by its key, never by the engine's row number.
            [](DbConnection& connection) {
                for (const char* table : {"company", "bumen", "modules", "workplan"})
                    addRowKey(QString::fromLatin1(table), QStringLiteral("xh"))(connection);
            },
            // 8: every text has a width (remarks and memos 2,000 characters),
            // and no NUL gets past it.
            guardTexts(),
            // 9: the wage sums of an employee or a workshop (unpaid records of
            // a date range: quantity × price, hours × hourly wage, amounts)
            // are read from the index alone instead of one table look-up per
            // record. The narrower indexes they replace served the same
            // searches.
            sql(QStringLiteral("DROP INDEX jjgzl_zgxh;\n"
                               "CREATE INDEX jjgzl_zgxh ON jjgzl (zgxh, yxbz, gzrq, sl, dj);\n"
                               "DROP INDEX jjgzl_cjdm;\n"
                               "CREATE INDEX jjgzl_cjdm ON jjgzl (cjdm, yxbz, gzrq, sl, dj);\n"
                               "DROP INDEX jsgzl_zgxh;\n"
                               "CREATE INDEX jsgzl_zgxh ON jsgzl (zgxh, yxbz, gzrq, gzsj, xsgz);\n"
                               "DROP INDEX jsgzl_cjdm;\n"
                               "CREATE INDEX jsgzl_cjdm ON jsgzl (cjdm, yxbz, gzrq, gzsj, xsgz);\n"
                               "DROP INDEX kkjb_zgxh;\n"
                               "CREATE INDEX kkjb_zgxh ON kkjb (zgxh, yxbz, gzrq, je);\n"
                               "DROP INDEX kkjb_cjdm;\n"
                               "CREATE INDEX kkjb_cjdm ON kkjb (cjdm, yxbz, gzrq, je);\n")),
            // 10: the work cross-table of a plan line sums a product's unpaid
            // records by employee and process from this index alone (the
            // product's records read in employee order, without a table
            // look-up per record).
            sql(QStringLiteral(
                "CREATE INDEX jjgzl_pmdm_unpaid ON jjgzl (pmdm, yxbz, zgxh, gxdm, jhdm, sl, dj);\n")),
            // 11: attendance records and fixed wages are edited in lists,
            // which name a row by a declared key.
            [](DbConnection& connection) {
                for (const char* table : {"cqb", "gdgz"})
                    addRowKey(QString::fromLatin1(table), QStringLiteral("xh"))(connection);
            },
            // 12: a record's batch number holds as many characters as the
            // batch number of the paid rows (20), so every batch's records
            // can be marked and found again.
            [](DbConnection& connection) {
                for (const char* table : {"jjgzl", "jsgzl", "kkjb", "old_jjgzl", "old_jsgzl", "old_kkjb"})
                    changeDeclaration(QString::fromLatin1(table), QStringLiteral("CHECK (length(pc) <= 10)"),
                                      QStringLiteral("CHECK (length(pc) <= 20)"))(connection);
            },
            // 13: the layouts of bank transfer files (代发工资) and their
            // ordered columns, with three generic layouts to start from.
            sql(QStringLiteral(
                "CREATE TABLE dfmb (\n"
                "    id   INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                "    mc   TEXT NOT NULL CHECK (mc <> '') CHECK (length(mc) <= 30) CHECK (instr(mc, char(0)) "
                "= "
                "0),\n"
                "    lx   TEXT NOT NULL CHECK (lx IN ('xlsx', 'text')),\n"
                "    fgf  TEXT NOT NULL DEFAULT ',' CHECK (length(fgf) <= 5) CHECK (instr(fgf, char(0)) = "
                "0),\n"
                "    bm   TEXT NOT NULL DEFAULT 'GBK' CHECK (bm IN ('GBK', 'UTF-8')),\n"
                "    btsh INTEGER NOT NULL DEFAULT 1 CHECK (btsh IN (0, 1)),\n"
                "    hjh  INTEGER NOT NULL DEFAULT 0 CHECK (hjh IN (0, 1))\n"
                ");\n"
                "CREATE UNIQUE INDEX dfmb_mc ON dfmb (mc);\n"
                "CREATE TABLE dfmbl (\n"
                "    mbid INTEGER NOT NULL REFERENCES dfmb (id) ON DELETE CASCADE,\n"
                "    xh   INTEGER NOT NULL,\n"
                "    zd   TEXT NOT NULL CHECK (zd IN ('xykh', 'xm', 'je', 'sfzh', 'bh', 'bank', 'text')),\n"
                "    bt   TEXT NOT NULL DEFAULT '' CHECK (length(bt) <= 30) CHECK (instr(bt, char(0)) = 0),\n"
                "    wb   TEXT NOT NULL DEFAULT '' CHECK (length(wb) <= 50) CHECK (instr(wb, char(0)) = 0),\n"
                "    PRIMARY KEY (mbid, xh)\n"
                ");\n"
                "INSERT INTO dfmb (id, mc, lx, fgf, bm, btsh, hjh) VALUES\n"
                "    (1, '通用（Excel）', 'xlsx', ',', 'GBK', 1, 0),\n"
                "    (2, '通用文本（逗号分隔，GBK）', 'text', ',', 'GBK', 0, 0),\n"
                "    (3, '通用文本（竖线分隔，UTF-8，含合计行）', 'text', '|', 'UTF-8', 1, 1);\n"
                "INSERT INTO dfmbl (mbid, xh, zd, bt) VALUES\n"
                "    (1, 1, 'xykh', '银行卡号'), (1, 2, 'xm', '姓名'), (1, 3, 'je', '金额'),\n"
                "    (2, 1, 'xykh', '银行卡号'), (2, 2, 'xm', '姓名'), (2, 3, 'je', '金额'),\n"
                "    (3, 1, 'xykh', '银行卡号'), (3, 2, 'xm', '姓名'), (3, 3, 'je', '金额'),\n"
                "    (3, 4, 'sfzh', '身份证号');\n")),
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
        const QString declaration = storedDeclaration(connection, table);
        if (declaration.count(before) != 1)
            throw DbError(QStringLiteral("数据表 '%1' 的结构与预期不同，无法升级。").arg(table));
        QString changed = declaration;
        changed.replace(before, after);

        writeDeclaration(connection, table, changed);

        OpenSql(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check(:name)"), query,
                {{QStringLiteral(":name"), table}});
        if (query.asInt(0) != 0)
            throw DbError(QStringLiteral("数据表 '%1' 中有记录缺少相关记录，无法升级。").arg(table));
        OpenSql(QStringLiteral("PRAGMA quick_check"), query);
        if (query.asString(0) != QStringLiteral("ok"))
            throw DbError(QStringLiteral("数据表 '%1' 升级后校验失败：%2").arg(table, query.asString(0)));
    };
}

UpgradeStep SchemaSteps::addRowKey(const QString& table, const QString& column) {
    return [table, column](DbConnection& connection) {
        DbQuery query(connection);
        QString declaration = storedDeclaration(connection, table);
        const qsizetype end = declaration.lastIndexOf(QLatin1Char(')'));
        if (end < 0 || !connection.primaryKey(table).isEmpty())
            throw DbError(QStringLiteral("数据表 '%1' 的结构与预期不同，无法升级。").arg(table));
        // An INTEGER PRIMARY KEY is the row number itself and is not stored
        // in the rows, so declaring it last changes no row: every row reads
        // its own number through it.
        declaration.insert(end, QStringLiteral(",\n    %1 INTEGER PRIMARY KEY\n").arg(column));

        writeDeclaration(connection, table, declaration);

        OpenSql(QStringLiteral("PRAGMA quick_check"), query);
        if (query.asString(0) != QStringLiteral("ok"))
            throw DbError(QStringLiteral("数据表 '%1' 升级后校验失败：%2").arg(table, query.asString(0)));
    };
}

UpgradeStep SchemaSteps::guardTexts() {
    return [](DbConnection& connection) {
        DbQuery tables(connection);
        OpenSql(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                tables);
        DbQuery query(connection);
        for (tables.first(); !tables.eof(); tables.next()) {
            const QString table = tables.asString(0);
            const QString declaration = tables.asString(1);
            const QHash<QString, int> widths = declaredWidths(declaration);
            OpenSql(QStringLiteral("SELECT name FROM pragma_table_info(:table) WHERE upper(type) = 'TEXT'"),
                    query, {{QStringLiteral(":table"), table}});
            QStringList columns;
            for (query.first(); !query.eof(); query.next())
                columns << query.asString(0);
            QHash<QString, int> memoWidths;
            for (const QString& column : columns) {
                // The engine's own text functions stop at a NUL, so the
                // stored texts are mended here. What stood behind a NUL got
                // past the width check: the text keeps what its width allows.
                const int width = widths.value(column, -1);
                OpenSql(QStringLiteral("SELECT rowid, \"%2\" FROM \"%1\" WHERE instr(\"%2\", char(0)) > 0")
                            .arg(table, column),
                        query);
                QList<QPair<qint64, QString>> mended;
                for (query.first(); !query.eof(); query.next()) {
                    QString text = query.asString(1);
                    text.remove(QChar(0));
                    if (width >= 0)
                        text = leftCharacters(text, width);
                    mended.append({query.asInt(0), text});
                }
                for (const auto& [row, text] : mended)
                    ExecSql(QStringLiteral("UPDATE \"%1\" SET \"%2\" = :text WHERE rowid = :row")
                                .arg(table, column),
                            query, {{QStringLiteral(":text"), text}, {QStringLiteral(":row"), row}});
                if (width >= 0)
                    continue;
                // A remark longer than the new width keeps all of it: the
                // column's width is then its longest text.
                OpenSql(
                    QStringLiteral("SELECT coalesce(max(length(\"%2\")), 0) FROM \"%1\"").arg(table, column),
                    query);
                memoWidths.insert(column, std::max<int>(kMemoWidth, int(query.asInt(0))));
            }
            const QString guarded = guardedDeclaration(declaration, memoWidths);
            if (guarded != declaration)
                writeDeclaration(connection, table, guarded);
        }
        OpenSql(QStringLiteral("PRAGMA quick_check"), query);
        if (query.asString(0) != QStringLiteral("ok"))
            throw DbError(QStringLiteral("数据表升级后校验失败：%1").arg(query.asString(0)));
    };
}

const QList<UpgradeStep>& SchemaSteps::of(Schema::Kind kind) const {
    return kind == Schema::Kind::System ? m_system : m_account;
}
