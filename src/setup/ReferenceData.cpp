/*
 * Holds the fixed reference lists as function-local statics, built once on first use and returned
 * by reference, and writes them into a fresh account database. buildAccountSet lays the account
 * schema first. Then, inside one transaction committed only at its end, it inserts the account and
 * empty company rows, the lookup tables, the wage items and rules, department 1, the
 * administrator, the modules table of gated actions and the administrator's permissions.
 * grantRoles and the administrator grant both copy action names out of the modules table, so they
 * rely on it having been filled first.
 */
#include "ReferenceData.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "Schema.h"
#include "Setup.h"

namespace Setup {

// Each entry becomes one modules row in buildAccountSet, and its actor number is what grantRoles
// selects on, so moving an action to another group changes which role grants it.
const QList<GatedAction>& gatedActions() {
    // Every action that opens a window or changes data. Left open to every
    // operator: exit, help, about, the password change (each operator keeps
    // his own password) and the hidden actions without effect. The program
    // registers the batch deduction entry and the wage table query itself.
    static const QList<GatedAction> actions = {
        // 0: system and initial settings
        {QStringLiteral("ActionGzjsffdy"), QStringLiteral("工资计算方法定义"), 0},
        {QStringLiteral("ActionPermission"), QStringLiteral("权限管理"), 0},
        {QStringLiteral("ActionBackupA"), QStringLiteral("数据备份"), 0},
        {QStringLiteral("ActionRestore"), QStringLiteral("数据恢复"), 0},
        {QStringLiteral("ActionBackupSetup"), QStringLiteral("数据备份设置"), 0},
        {QStringLiteral("ActionCjdmwh"), QStringLiteral("加工车间设置"), 0},
        {QStringLiteral("ActionCygxsz"), QStringLiteral("常用工序设置"), 0},
        {QStringLiteral("ActionCpgxsz"), QStringLiteral("产品及其工序工价设置"), 0},
        {QStringLiteral("ActionGzxmsz"), QStringLiteral("工资项目设置"), 0},
        {QStringLiteral("ActionBank"), QStringLiteral("银行信息设置"), 0},
        {QStringLiteral("ActionGwgz"), QStringLiteral("岗位工种设置"), 0},
        {QStringLiteral("ActionJG"), QStringLiteral("籍贯信息设置"), 0},
        {QStringLiteral("ActionBumen"), QStringLiteral("部门设置"), 0},
        {QStringLiteral("ActionCzy"), QStringLiteral("操作员设置"), 0},
        {QStringLiteral("ActionCompany"), QStringLiteral("公司信息"), 0},
        {QStringLiteral("ActionRedo"), QStringLiteral("工价重算"), 0},
        // 1: recording, plans, tickets and payment
        {QStringLiteral("ActionKqqklr"), QStringLiteral("考勤情况录入"), 1},
        {QStringLiteral("ActionMakePlan"), QStringLiteral("制定生产计划"), 1},
        {QStringLiteral("ActionPlan"), QStringLiteral("生产计划维护"), 1},
        {QStringLiteral("ActionJjgzlr1"), QStringLiteral("计件工资录入(按采集表录入)"), 1},
        {QStringLiteral("ActionJjgzllr"), QStringLiteral("计件工作量录入"), 1},
        {QStringLiteral("ActionJjgzlrsh"), QStringLiteral("计件工资录入审核"), 1},
        {QStringLiteral("ActionJjgzlxg"), QStringLiteral("计件工作量修改"), 1},
        {QStringLiteral("ActionDyjjjgp"), QStringLiteral("打印计件记工票"), 1},
        {QStringLiteral("ActionJjjgpbd"), QStringLiteral("计件加工票补打"), 1},
        {QStringLiteral("ActionJsgzllr"), QStringLiteral("计时工作量录入"), 1},
        {QStringLiteral("ActionJsgzlxg"), QStringLiteral("计时工作量修改"), 1},
        {QStringLiteral("ActionDyjsgzlp"), QStringLiteral("打印计时记工票"), 1},
        {QStringLiteral("ActionKkjblr"), QStringLiteral("扣款加班录入"), 1},
        {QStringLiteral("ActionKkjbxg"), QStringLiteral("扣款加班修改"), 1},
        {QStringLiteral("ActionZgjbqkwh"), QStringLiteral("职工基本情况维护"), 1},
        {QStringLiteral("ActionGdgz"), QStringLiteral("职工固定工资维护"), 1},
        {QStringLiteral("ActionZggdgzwh"), QStringLiteral("职工固定工资维护(导航栏)"), 1},
        {QStringLiteral("ActionPltzgdgz"), QStringLiteral("批量调整固定工资"), 1},
        {QStringLiteral("ActionGzffys"), QStringLiteral("计件类工资发放预算"), 1},
        {QStringLiteral("ActionGzff"), QStringLiteral("计件类工资发放"), 1},
        {QStringLiteral("ActionYgzff"), QStringLiteral("月工资表制作"), 1},
        // 2: queries and statistics
        {QStringLiteral("ActionYgzffcx"), QStringLiteral("月工资发放查询"), 2},
        {QStringLiteral("ActionZgjbqkcx"), QStringLiteral("职工基本情况查询"), 2},
        {QStringLiteral("ActionGzffcx"), QStringLiteral("计件工资发放查询"), 2},
        {QStringLiteral("ActionQueryWorkPlan"), QStringLiteral("查询生产计划"), 2},
        {QStringLiteral("ActionJjgzlcx"), QStringLiteral("计件工作量查询"), 2},
        {QStringLiteral("ActionJsgzlcx"), QStringLiteral("计时工作量查询"), 2},
        {QStringLiteral("ActionKkjbcx"), QStringLiteral("扣款加班查询"), 2},
        {QStringLiteral("ActionPztj"), QStringLiteral("品种统计"), 2},
        {QStringLiteral("ActionCjgztj"), QStringLiteral("车间工资统计"), 2},
    };
    return actions;
}

// The position in this list is the code: buildAccountSet numbers entries from 1 and pads them to
// two digits, so inserting or reordering a name shifts the code of every later one (index 0 gets
// "01", index 55 gets "56").
const QStringList& nationalities() {
    static const QStringList names = {
        QStringLiteral("汉族"),       QStringLiteral("蒙古族"),     QStringLiteral("回族"),
        QStringLiteral("藏族"),       QStringLiteral("维吾尔族"),   QStringLiteral("苗族"),
        QStringLiteral("彝族"),       QStringLiteral("壮族"),       QStringLiteral("布依族"),
        QStringLiteral("朝鲜族"),     QStringLiteral("满族"),       QStringLiteral("侗族"),
        QStringLiteral("瑶族"),       QStringLiteral("白族"),       QStringLiteral("土家族"),
        QStringLiteral("哈尼族"),     QStringLiteral("哈萨克族"),   QStringLiteral("傣族"),
        QStringLiteral("黎族"),       QStringLiteral("傈僳族"),     QStringLiteral("佤族"),
        QStringLiteral("畲族"),       QStringLiteral("高山族"),     QStringLiteral("拉祜族"),
        QStringLiteral("水族"),       QStringLiteral("东乡族"),     QStringLiteral("纳西族"),
        QStringLiteral("景颇族"),     QStringLiteral("柯尔克孜族"), QStringLiteral("土族"),
        QStringLiteral("达斡尔族"),   QStringLiteral("仫佬族"),     QStringLiteral("羌族"),
        QStringLiteral("布朗族"),     QStringLiteral("撒拉族"),     QStringLiteral("毛南族"),
        QStringLiteral("仡佬族"),     QStringLiteral("锡伯族"),     QStringLiteral("阿昌族"),
        QStringLiteral("普米族"),     QStringLiteral("塔吉克族"),   QStringLiteral("怒族"),
        QStringLiteral("乌孜别克族"), QStringLiteral("俄罗斯族"),   QStringLiteral("鄂温克族"),
        QStringLiteral("德昂族"),     QStringLiteral("保安族"),     QStringLiteral("裕固族"),
        QStringLiteral("京族"),       QStringLiteral("塔塔尔族"),   QStringLiteral("独龙族"),
        QStringLiteral("鄂伦春族"),   QStringLiteral("赫哲族"),     QStringLiteral("门巴族"),
        QStringLiteral("珞巴族"),     QStringLiteral("基诺族"),
    };
    return names;
}

// Only id and name reach the bank table in buildAccountSet; cardPrefix stays in this list and is
// not written there.
const QList<Bank>& banks() {
    static const QList<Bank> list = {
        {QStringLiteral("01"), QStringLiteral("中国工商银行"), QStringLiteral("622202")},
        {QStringLiteral("02"), QStringLiteral("中国农业银行"), QStringLiteral("622848")},
        {QStringLiteral("03"), QStringLiteral("中国银行"), QStringLiteral("621661")},
        {QStringLiteral("04"), QStringLiteral("中国建设银行"), QStringLiteral("621700")},
        {QStringLiteral("05"), QStringLiteral("交通银行"), QStringLiteral("622260")},
        {QStringLiteral("06"), QStringLiteral("中国邮政储蓄银行"), QStringLiteral("621799")},
    };
    return list;
}

// buildAccountSet stores only id and name in the jg table; area, address and postcode are not
// written there.
const QList<NativePlace>& nativePlaces() {
    static const QList<NativePlace> list = {
        {QStringLiteral("01"), QStringLiteral("浙江温州"), QStringLiteral("330302"),
         QStringLiteral("浙江省温州市鹿城区"), QStringLiteral("325000")},
        {QStringLiteral("02"), QStringLiteral("江苏徐州"), QStringLiteral("320303"),
         QStringLiteral("江苏省徐州市云龙区"), QStringLiteral("221000")},
        {QStringLiteral("03"), QStringLiteral("安徽阜阳"), QStringLiteral("341202"),
         QStringLiteral("安徽省阜阳市颍州区"), QStringLiteral("236000")},
        {QStringLiteral("04"), QStringLiteral("江西赣州"), QStringLiteral("360702"),
         QStringLiteral("江西省赣州市章贡区"), QStringLiteral("341000")},
        {QStringLiteral("05"), QStringLiteral("河南周口"), QStringLiteral("411602"),
         QStringLiteral("河南省周口市川汇区"), QStringLiteral("466000")},
        {QStringLiteral("06"), QStringLiteral("湖北黄冈"), QStringLiteral("421102"),
         QStringLiteral("湖北省黄冈市黄州区"), QStringLiteral("438000")},
        {QStringLiteral("07"), QStringLiteral("湖南邵阳"), QStringLiteral("430502"),
         QStringLiteral("湖南省邵阳市双清区"), QStringLiteral("422000")},
        {QStringLiteral("08"), QStringLiteral("四川南充"), QStringLiteral("511302"),
         QStringLiteral("四川省南充市顺庆区"), QStringLiteral("637000")},
        {QStringLiteral("09"), QStringLiteral("贵州遵义"), QStringLiteral("520302"),
         QStringLiteral("贵州省遵义市红花岗区"), QStringLiteral("563000")},
        {QStringLiteral("10"), QStringLiteral("重庆万州"), QStringLiteral("500101"),
         QStringLiteral("重庆市万州区"), QStringLiteral("404000")},
    };
    return list;
}

// The order matters: insertWageItems numbers these rows 1 to 7 in kqgzjsbf in exactly this
// sequence, so the first entry (value 26) is id 1 and the last (value 3) is id 7.
const QList<Parameter>& attendanceParameters() {
    static const QList<Parameter> list = {
        {QStringLiteral("每月满勤天数"), 26},
        {QStringLiteral("全勤每天工资(元)"), 10},
        {QStringLiteral("请假每月累计超过规定天数（含），扣发全勤工资，这个天数是："), 5},
        {QStringLiteral("请假每月累计在规定天数内，每天扣发工资金额(元)"), 10},
        {QStringLiteral("每月旷工达到一定次数，则扣发全勤工资，这个次数是："), 1},
        {QStringLiteral("每月迟到达到一定次数，则扣发全勤工资，这个次数是："), 3},
        {QStringLiteral("每月早退达到一定次数，则扣发全勤工资，这个次数是："), 3},
    };
    return list;
}

namespace {

// Passes the shared query and the named ":" parameters on to ExecSql, keeping the statement text
// first at every call site.
void exec(DbQuery& query, const QString& sql, const SqlParams& params) {
    ExecSql(sql, query, params);
}

// Seeds the wage item codes, the two calculation methods they refer to, the seniority and
// attendance parameters and one option row, all through the caller's query and so inside its
// transaction.
void insertWageItems(DbQuery& q) {
    // Codes and captions are narrow literals converted with QString::fromUtf8, so the source must
    // stay UTF-8 encoded; an empty method means the item has none.
    struct Item {
        const char* dm;
        const char* mc;
        int kk;
        QString method;
    };
    // GL and KQ are computed by the monthly wage sheet; J00..J02 are its
    // piece-class columns and never offered as fixed items.
    const Item items[] = {
        {"GL", "工龄工资", 0, kSeniorityMethod}, {"KQ", "考勤工资", 0, kAttendanceMethod},
        {"J00", "计件工资", 0, QString()},       {"J01", "计时工资", 0, QString()},
        {"J02", "扣款加班", 0, QString()},
    };
    // All five items get kk 0 and autocal 1 from the statement text; only the bound values differ
    // from row to row.
    for (const Item& item : items)
        exec(q,
             QStringLiteral(
                 "insert into gzdmb(dm, mc, kk, autocal, jsffdm) values(:dm, :mc, :kk, 1, :jsffdm)"),
             {{QStringLiteral(":dm"), QString::fromUtf8(item.dm)},
              {QStringLiteral(":mc"), QString::fromUtf8(item.mc)},
              {QStringLiteral(":kk"), item.kk},
              {QStringLiteral(":jsffdm"), item.method.isEmpty() ? QVariant() : QVariant(item.method)}});

    // This mc equals the jsffdm bound for GL above, which is how the seniority item finds its
    // method; the next statement does the same for KQ. cs1 is fixed at 0 in the SQL.
    exec(q, QStringLiteral("insert into jsff(mc, ms1, cs1) values(:mc, :ms1, 0)"),
         {{QStringLiteral(":mc"), kSeniorityMethod},
          {QStringLiteral(":ms1"),
           QStringLiteral("工龄工资 = 取整(工龄月数 ÷ 每档月数) × 每档金额，参数见工龄工资计算办法")}});
    exec(q, QStringLiteral("insert into jsff(mc, ms1, cs1) values(:mc, :ms1, 0)"),
         {{QStringLiteral(":mc"), kAttendanceMethod},
          {QStringLiteral(":ms1"),
           QStringLiteral("考勤工资 = 全勤每天工资 × 出勤天数 - 请假天数 × 每天扣发金额；"
                          "请假、旷工、迟到或早退达到规定数时扣发全勤工资")}});

    // Ids 1 and 2 are fixed in the SQL. With a 12-month step and 50 per step, the formula stored
    // in ms1 gives 30 months of seniority floor(30 / 12) = 2 steps, so 2 × 50 = 100.
    exec(q, QStringLiteral("insert into glgzjsbf(id, csmc, csz) values(1, :csmc, :csz)"),
         {{QStringLiteral(":csmc"), QStringLiteral("每满多少个月工龄增加一档工龄工资(月)")},
          {QStringLiteral(":csz"), kMonthsPerSeniorityStep}});
    exec(q, QStringLiteral("insert into glgzjsbf(id, csmc, csz) values(2, :csmc, :csz)"),
         {{QStringLiteral(":csmc"), QStringLiteral("每档工龄工资金额(元)")},
          {QStringLiteral(":csz"), kAmountPerSeniorityStep}});

    // Pre-increment makes the first parameter id 1, not 0, and the seventh id 7.
    int id = 0;
    for (const Parameter& p : attendanceParameters())
        exec(q, QStringLiteral("insert into kqgzjsbf(id, csmc, csz) values(:id, :csmc, :csz)"),
             {{QStringLiteral(":id"), ++id},
              {QStringLiteral(":csmc"), p.name},
              {QStringLiteral(":csz"), p.value}});

    // options_values and parameter1 are written as a literal 0; only the option name and its memo
    // are bound.
    exec(q,
         QStringLiteral("insert into gzjsff(options, options_values, parameter1, memos) "
                        "values(:options, 0, 0, :memos)"),
         {{QStringLiteral(":options"), kCompletionRateOption},
          {QStringLiteral(":memos"), QStringLiteral("审核计件工资录入时是否考核产品的计划完成率")}});
}

} // namespace

// Runs one insert-select per role, copying the action name of every modules row with that actor
// into permission for the operator. An empty list inserts nothing, and a role with no modules rows
// adds nothing. The names come from the table as buildAccountSet filled it, not from gatedActions
// directly.
void grantRoles(DbConnection& connection, int operatorNumber, const QList<int>& actors) {
    DbQuery q(connection);
    for (int actor : actors)
        exec(q,
             QStringLiteral("insert into permission(empid, actionname) "
                            "select :empid, actionname from modules where actor = :actor"),
             {{QStringLiteral(":empid"), operatorNumber}, {QStringLiteral(":actor"), actor}});
}

void buildAccountSet(DbConnection& connection, const QString& name, const QString& memo,
                     const QString& password) {
    // The schema is laid, with the database password, before the transaction opens, so the tables
    // exist for every insert below.
    Schema::create(connection, Schema::Kind::Account, password);

    // Every insert from here to the commit shares this transaction and the one query object; an
    // exception from any exec leaves the commit unreached.
    Transaction transaction(connection);
    DbQuery q(connection);

    exec(q, QStringLiteral("insert into account(name, [memo]) values(:name, :memo)"),
         {{QStringLiteral(":name"), name}, {QStringLiteral(":memo"), memo}});
    // The profile starts empty; the company window fills it in.
    const QString empty = QStringLiteral("");
    exec(q,
         QStringLiteral("insert into company(name, short_name, address, tel, fax, manager, account) "
                        "values(:name, :short_name, :address, :tel, :fax, :manager, :account)"),
         {{QStringLiteral(":name"), empty},
          {QStringLiteral(":short_name"), empty},
          {QStringLiteral(":address"), empty},
          {QStringLiteral(":tel"), empty},
          {QStringLiteral(":fax"), empty},
          {QStringLiteral(":manager"), empty},
          {QStringLiteral(":account"), empty}});

    // Codes come from the list position: arg(i + 1, 2, 10, '0') pads to width 2, so i = 0 gives
    // "01", i = 9 gives "10" and i = 55 gives "56".
    for (int i = 0; i < nationalities().size(); ++i)
        exec(q, QStringLiteral("insert into mz(id, name) values(:id, :name)"),
             {{QStringLiteral(":id"), QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'))},
              {QStringLiteral(":name"), nationalities()[i]}});
    for (const Bank& bank : banks())
        exec(q, QStringLiteral("insert into bank(id, name) values(:id, :name)"),
             {{QStringLiteral(":id"), bank.id}, {QStringLiteral(":name"), bank.name}});
    for (const NativePlace& place : nativePlaces())
        exec(q, QStringLiteral("insert into jg(id, name) values(:id, :name)"),
             {{QStringLiteral(":id"), place.id}, {QStringLiteral(":name"), place.name}});

    // The wage items go through the same query, so they commit or fail with the rest.
    insertWageItems(q);

    // The administrator row below names department 1 in its bumen column, so this department is
    // inserted before it.
    exec(q, QStringLiteral("insert into bumen(bm, mc) values(1, :mc)"),
         {{QStringLiteral(":mc"), QStringLiteral("管理部")}});
    // Operator 1 is the administrator; a new installation signs in without a password.
    exec(q, QStringLiteral("insert into czy(bm, xm, kl, bumen) values(1, :xm, :kl, 1)"),
         {{QStringLiteral(":xm"), kAdministratorName}, {QStringLiteral(":kl"), empty}});

    // modules must be filled before the grant below and before any grantRoles call, since both
    // read action names from this table rather than from gatedActions.
    for (const GatedAction& action : gatedActions())
        exec(
            q,
            QStringLiteral("insert into modules(actionname, name, actor) values(:actionname, :name, :actor)"),
            {{QStringLiteral(":actionname"), action.actionName},
             {QStringLiteral(":name"), action.caption},
             {QStringLiteral(":actor"), action.actor}});
    // Operator 1 receives every modules row whatever its actor, unlike grantRoles, which filters
    // by role; no parameters are bound.
    exec(q, QStringLiteral("insert into permission(empid, actionname) select 1, actionname from modules"),
         {});

    // Reached only when every insert above succeeded.
    transaction.commit();
}

} // namespace Setup
