/*
 * Holds the main window's static tables. kActions defines each action once, by name, with its
 * caption and icon kind. The menus, tool buttons and navigation groups refer back to those actions
 * by name and can override the caption where an item is shown. Every name in them matches an entry
 * in kActions except kSeparator and the two "@" items, which are not actions. The arrays are
 * returned as spans over static storage and the vectors as function-local statics built on first
 * call, so the returned views and references stay valid for the whole run.
 */
#include "MainMenus.h"

namespace MainMenus {

namespace {

using Kind = MainIcons::Kind;

// The order here is the order actions() reports. Captions can repeat: ActionGdgz (menu) and
// ActionZggdgzwh (navigation group) share one caption, and so do the two "打印记工票" actions, which
// are told apart only by the menu they sit in.
const ActionDef kActions[] = {
    {"ActionGzjsffdy", "工资计算方法定义", Kind::Settings},
    {"ActionKlxg", "口令修改", Kind::Key},
    {"ActionPermission", "权限管理", Kind::Key},
    {"ActionBackupA", "数据备份", Kind::Backup},
    {"ActionRestore", "数据恢复", Kind::Restore},
    {"ActionBackupSetup", "数据备份设置", Kind::BackupSetup},
    {"ActionTc", "退出", Kind::Exit},
    {"ActionCjdmwh", "加工车间设置", Kind::Workshop},
    {"ActionCygxsz", "常用工序设置", Kind::Process},
    {"ActionCpgxsz", "产品及其工序工价设置", Kind::Product},
    {"ActionGzxmsz", "工资项目设置", Kind::WageTable},
    {"ActionBank", "银行信息设置", Kind::Bank},
    {"ActionGwgz", "岗位工种设置", Kind::Job},
    {"ActionJG", "籍贯信息设置", Kind::Place},
    {"ActionBumen", "部门设置", Kind::Department},
    {"ActionCzy", "操作员设置", Kind::Operator},
    {"ActionCompany", "公司信息", Kind::Company},
    {"ActionKqqklr", "考勤情况录入", Kind::Attendance},
    {"ActionMakePlan", "制定生产计划", Kind::Plan},
    {"ActionPlan", "生产计划维护", Kind::Plan},
    {"ActionJjgzlr1", "计件工资录入(按采集表录入)", Kind::Entry},
    {"ActionJjgzllr", "计件工作量录入", Kind::PieceWork},
    {"ActionJjgzlrsh", "计件工资录入审核", Kind::Audit},
    {"ActionJjgzlxg", "计件工作量修改", Kind::Entry},
    {"ActionDyjjjgp", "打印记工票", Kind::Print},
    {"ActionJjjgpbd", "计件加工票补打", Kind::Print},
    {"ActionRedo", "工价重算", Kind::Recalculate},
    {"ActionJsgzllr", "计时工作量录入", Kind::TimeWork},
    {"ActionJsgzlxg", "计时工作量修改", Kind::Entry},
    {"ActionDyjsgzlp", "打印记工票", Kind::Print},
    {"ActionKkjblr", "扣款加班录入", Kind::Deduction},
    {"ActionKkjbxg", "扣款加班修改", Kind::Entry},
    {"ActionKkjbdy", "扣款加班打印", Kind::Print},
    {"ActionPlkkjblr", "批量扣款加班录入", Kind::Deduction},
    {"ActionZgjbqkwh", "职工基本情况维护", Kind::Employee},
    {"ActionZglccl", "离职处理", Kind::Employee},
    {"ActionGdgz", "职工固定工资维护", Kind::Wage},
    {"ActionZggdgzwh", "职工固定工资维护", Kind::Wage},
    {"ActionPltzgdgz", "批量调整固定工资", Kind::Wage},
    {"ActionGzffys", "计件类工资发放预算", Kind::Budget},
    {"ActionGzff", "工资发放", Kind::Wage},
    {"ActionGzbCx", "计件类工资表查询", Kind::WageTable},
    {"ActionYgzff", "月工资表制作", Kind::WageTable},
    {"ActionYgzffcx", "月工资发放查询", Kind::Query},
    {"ActionZgjbqkcx", "职工基本情况查询", Kind::Query},
    {"ActionGzffcx", "计件工资发放查询", Kind::Query},
    {"ActionQueryWorkPlan", "查询生产计划", Kind::Query},
    {"ActionJjgzlcx", "计件工作量查询", Kind::Query},
    {"ActionJsgzlcx", "计时工作量查询", Kind::Query},
    {"ActionKkjbcx", "扣款加班查询", Kind::Query},
    {"ActionYgztjb", "月工资统计表", Kind::Statistics},
    {"ActionJjgztj", "计件工资统计", Kind::Statistics},
    {"ActionJsgztj", "计时工资统计", Kind::Statistics},
    {"ActionPztj", "品种统计", Kind::Statistics},
    {"ActionCjgztj", "车间工资统计", Kind::Statistics},
    {"ActionHelp", "帮助", Kind::Help},
    {"ActionAbout", "关于", Kind::About},
};

// These names still appear in the menu and group tables below, for example ActionKkjbdy in "扣款加班"
// and in a navigation group, and the three statistics entries in "统计报表".
const char* const kHiddenActions[] = {"ActionKkjbdy", "ActionZglccl", "ActionYgztjb", "ActionJjgztj",
                                      "ActionJsgztj"};

const char* const kOwnActions[] = {"ActionBackupA", "ActionTc", "ActionHelp", "ActionAbout", "ActionCompany"};

// Tool bar captions can be shorter than the action's own: ActionGzffys shows "工资发放预算" here but
// "计件类工资发放预算" as its action caption.
const ToolDef kToolButtons[] = {
    {"ActionJjgzllr", "计件工作量录入"}, {"ActionJsgzllr", "计时工作量录入"},
    {"ActionKkjblr", "扣款加班录入"},    {"ActionZgjbqkwh", "职工基本情况维护"},
    {"ActionGzffys", "工资发放预算"},    {"ActionTc", "退出"},
};

} // namespace

// Each C array converts to a span of its full length over storage that lasts the program's whole
// run.
std::span<const ActionDef> actions() {
    return kActions;
}
std::span<const char* const> hiddenActions() {
    return kHiddenActions;
}
std::span<const char* const> ownActions() {
    return kOwnActions;
}
std::span<const ToolDef> toolButtons() {
    return kToolButtons;
}

const std::vector<MenuDef>& menus() {
    // Built once on the first call; C++ initialises a function-local static only once, even with
    // concurrent first calls. An action may appear in several menus: ActionGzjsffdy is in both
    // "系统维护" and "初始设置", and ActionGzbCx appears twice with different captions.
    static const std::vector<MenuDef> list = {
        {"系统维护",
         {{"ActionGzjsffdy"},
          {kSeparator},
          {"ActionKlxg"},
          {"ActionPermission"},
          {"ActionBackupA"},
          {"ActionRestore"},
          {"ActionBackupSetup"},
          {kSeparator},
          {"ActionTc"}}},
        {"初始设置",
         {{"ActionCjdmwh"},
          {"ActionCygxsz"},
          {"ActionCpgxsz"},
          {kSeparator},
          {"ActionGzjsffdy"},
          {"ActionGzxmsz"},
          {kSeparator},
          {"ActionBank"},
          {"ActionGwgz"},
          {"ActionJG"},
          {kSeparator},
          {"ActionBumen"},
          {"ActionCzy"},
          {kSeparator},
          {"ActionCompany"}}},
        {"考勤情况", {{"ActionKqqklr"}}},
        {"计件工资",
         {{"ActionMakePlan"},
          {"ActionPlan"},
          {"ActionJjgzlr1"},
          {"ActionJjgzllr"},
          {"ActionJjgzlrsh"},
          {"ActionJjgzlxg"},
          {"ActionDyjjjgp"},
          {"ActionJjjgpbd"},
          {"ActionRedo"}}},
        {"计时工资", {{"ActionJsgzllr"}, {"ActionJsgzlxg"}, {"ActionDyjsgzlp"}}},
        {"扣款加班", {{"ActionKkjblr"}, {"ActionKkjbxg"}, {"ActionKkjbdy"}, {"ActionPlkkjblr"}}},
        {"职工档案管理", {{"ActionZgjbqkwh"}, {"ActionZglccl"}, {"ActionGdgz"}, {"ActionPltzgdgz"}}},
        {"工资发放",
         {{"ActionGzffys"},
          {"ActionGzff", "计件类工资发放"},
          {"ActionGzbCx"},
          {kSeparator},
          {"ActionYgzff"}}},
        {"查询",
         {{"ActionZgjbqkcx"},
          {kSeparator},
          {"ActionGzffcx"},
          {"ActionGzbCx", "计件工资表查询"},
          {kSeparator},
          {"ActionQueryWorkPlan"},
          {kSeparator},
          {"ActionJjgzlcx"},
          {"ActionJsgzlcx"},
          {"ActionKkjbcx"},
          {kSeparator},
          {"ActionYgzffcx"}}},
        {"统计报表",
         {{"ActionYgztjb"}, {"ActionJjgztj"}, {"ActionJsgztj"}, {"ActionPztj"}, {"ActionCjgztj"}}},
        {"技术支持",
         {{kRemoteSupport, "远程技术支持"},
          {kCustomDevelopment, "定制开发"},
          {kSeparator},
          {"ActionHelp", "帮助文档"},
          {"ActionAbout"}}},
    };
    return list;
}

const std::vector<GroupDef>& navigationGroups() {
    // The bool is the group's initial expanded state: the first three groups and the last start
    // open. Items in the first group follow the setup order that its hint asks the user to follow.
    static const std::vector<GroupDef> groups = {
        {"初次使用(或者需要时)",
         true,
         "第一次使用本系统时，请按顺序完成这些设置",
         {{"ActionGzjsffdy"},
          {"ActionCompany"},
          {"ActionCjdmwh"},
          {"ActionCygxsz"},
          {"ActionCpgxsz"},
          {"ActionBank"},
          {"ActionGwgz"},
          {"ActionJG"},
          {"ActionBumen"},
          {"ActionCzy"},
          {"ActionPermission"},
          {"ActionZgjbqkwh"},
          {"ActionGzxmsz"},
          {"ActionPltzgdgz"},
          {"ActionZggdgzwh"},
          {"ActionBackupSetup"}}},
        {"录入考勤情况", true, "录入职工每月的出勤情况", {{"ActionKqqklr"}}},
        {"录入计件工资数据",
         true,
         "生产计划、计件工作量的录入、审核与记工票",
         {{"ActionMakePlan"},
          {"ActionPlan"},
          {"ActionJjgzlr1"},
          {"ActionJjgzllr"},
          {"ActionJjgzlrsh"},
          {"ActionJjgzlxg"},
          {"ActionDyjjjgp"},
          {"ActionJjjgpbd"},
          {"ActionRedo"}}},
        {"录入计时工资",
         false,
         "计时工作量的录入、修改与记工票",
         {{"ActionJsgzllr"}, {"ActionJsgzlxg"}, {"ActionDyjsgzlp"}}},
        {"录入加班扣款信息",
         false,
         "扣款与加班的录入和修改",
         {{"ActionKkjblr"}, {"ActionKkjbxg"}, {"ActionPlkkjblr"}, {"ActionKkjbdy"}}},
        {"计件类工资发放(不含固定工资)",
         false,
         "计件、计时、扣款加班类工资的预算、发放与查询",
         {{"ActionGzffys"}, {"ActionGzff", "计件类工资发放"}, {"ActionGzbCx"}}},
        {"月工资表制作(含固定工资,可以选择包含计件类工资)",
         true,
         "制作和查询月工资表",
         {{"ActionYgzff"}, {"ActionYgzffcx"}}},
    };
    return groups;
}

} // namespace MainMenus
