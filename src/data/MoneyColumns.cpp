#include "MoneyColumns.h"

#include <QHash>
#include <QSet>

namespace {

struct Declared {
    const char* table;
    const char* column;
};

// Every money column, by table or view. A column name listed here must mean
// money in every table and view that has it (the schema tests hold the
// declaration to that), so that query results can be recognised by name.
const Declared kMoney[] = {
    // Prices and reference prices.
    {"pinming", "dj"},
    {"workproc", "ckdj"},
    {"pmgx", "dj"},
    {"v_pmgx", "标准工价"},
    // Piece work, current and archived.
    {"jjgzl", "dj"},
    {"old_jjgzl", "dj"},
    {"v_jjgzl", "单价"},
    {"v_jjgzl", "金额"},
    {"v_jjgzl1", "单价"},
    {"v_jjgzl1", "金额"},
    {"v_jjgzl2", "单价"},
    {"v_jjgzl2", "金额"},
    {"v_jjgzhj", "工资合计"},
    {"v_pmgzl", "金额"},
    // Time work.
    {"jsgzl", "xsgz"},
    {"old_jsgzl", "xsgz"},
    {"v_jsgzl", "小时工资"},
    // Deductions and extras, goods taken, fixed wages, payments.
    {"kkjb", "je"},
    {"old_kkjb", "je"},
    {"v_kkjb", "金额"},
    {"lywp", "je"},
    {"gdgz", "je"},
    {"ygzffb", "je"},
    // Monthly wage sheets.
    {"sfgzb", "jjgz"},
    {"sfgzb", "jsgz"},
    {"sfgzb", "kkjb"},
    {"v_sfgzb", "计件工资"},
    {"v_sfgzb", "计时工资"},
    {"v_sfgzb", "扣款加班"},
    {"v_sfgzb", "合计"},
    {"gzb", "jjgz"},
    {"gzb", "jsgz"},
    {"gzb", "kkjb"},
    {"v_gzb", "计件工资"},
    {"v_gzb", "计时工资"},
    {"v_gzb", "扣款加班"},
    {"v_gzb", "合计"},
    {"cjgz", "计件工资"},
    {"cjgz", "计时工资"},
    {"cjgz", "扣款加班"},
    {"v_cjgz", "计件工资"},
    {"v_cjgz", "计时工资"},
    {"v_cjgz", "扣款加班"},
    {"v_cjgz", "合计"},
};

struct Index {
    QSet<QString> pairs; // "table\ncolumn", lower case
    QSet<QString> names;
    Index() {
        for (const Declared& d : kMoney) {
            const QString table = QString::fromUtf8(d.table).toLower();
            const QString column = QString::fromUtf8(d.column).toLower();
            pairs.insert(table + QLatin1Char('\n') + column);
            names.insert(column);
        }
    }
};

const Index& index() {
    static const Index i;
    return i;
}

} // namespace

namespace MoneyColumns {

bool isMoney(const QString& table, const QString& column) {
    return index().pairs.contains(table.toLower() + QLatin1Char('\n') + column.toLower());
}

bool isMoneyName(const QString& column) {
    return index().names.contains(column.toLower());
}

QList<QPair<QString, QString>> declared() {
    QList<QPair<QString, QString>> all;
    for (const Declared& d : kMoney)
        all.append({QString::fromUtf8(d.table), QString::fromUtf8(d.column)});
    return all;
}

} // namespace MoneyColumns
