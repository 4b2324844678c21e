/*
 * Builds the operator window over the czy table: a number field the user cannot edit, a name field
 * held to 8 characters, and a department list bound to the bumen column. The list's choices come
 * from one query in the constructor; a failing query shows its error and keeps whatever rows were
 * read before it. Deleting asks mayDelete, which refuses the administrator's row.
 */
#include "TFormEmp.h"

#include "CharacterLimit.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FieldBinder.h"
#include "Messages.h"
#include "PermissionBook.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"

#include <QComboBox>
#include <QLineEdit>

TFormEmp::TFormEmp(WindowContext& context, QWidget* parent)
    : RecordEditWindow(context,
                       QStringLiteral("操作员管理(操作员指电脑操作人员。注意：编号无需录入，自动生成。)"),
                       QStringLiteral("czy"),
                       {{QStringLiteral("bm"), QStringLiteral("编码"), 8},
                        {QStringLiteral("xm"), QStringLiteral("姓名"), 12},
                        {QStringLiteral("bumen"), QStringLiteral("部门代码"), 10}},
                       parent) {
    setObjectName(QStringLiteral("TFormEmp"));
    auto* number = new QLineEdit(this);
    number->setObjectName(QStringLiteral("EditBm"));
    // Disabled because the database gives the number, so the field only shows it.
    number->setEnabled(false);
    binder()->bind(number, QStringLiteral("bm"));
    addField(QStringLiteral("编号"), number);

    auto* name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("EditXm"));
    limitCharacters(name, 8);
    binder()->bind(name, QStringLiteral("xm"));
    addField(QStringLiteral("姓名"), name);
    // 增加 and 编辑 put the focus on the name, since the number field above it cannot take focus.
    setFirstField(name);

    // The department list is read once, when the window opens.
    QList<QPair<QVariant, QString>> departments;
    try {
        DbQuery q(context.dm.ADOConnection1);
        // Ordered by xh, so the list follows that column rather than the code or the name.
        OpenSql(QStringLiteral("select bm, mc from bumen order by xh"), q);
        for (q.first(); !q.eof(); q.next())
            departments.append({q.value(0), q.asString(1)});
    } catch (const DbError& e) {
        services().messages.show(failureText(QStringLiteral("操作员维护"), e));
    }
    auto* department = new QComboBox(this);
    department->setObjectName(QStringLiteral("ComboBumen"));
    department->setMinimumWidth(160);
    // Each pair holds a department's code as read from bm and the name read from mc.
    binder()->bind(department, QStringLiteral("bumen"), departments);
    addField(QStringLiteral("部门"), department);

    addNote(
        QStringLiteral(
            "提示：编码为1的操作员，将被系统默认为管理员，无论如何授权，将始终拥有\"权限设置\"\n的权限。"),
        QStringLiteral("LabelNote"));
    open();
}

bool TFormEmp::mayDelete() {
    // The row count is checked first so value() is never read from an empty table; only the row
    // whose bm equals the administrator number is refused.
    if (table()->recordCount() > 0 &&
        table()->value(QStringLiteral("bm")).toLongLong() == PermissionBook::kAdministrator) {
        services().messages.show(QStringLiteral("不可删除管理员!"));
        return false;
    }
    return true;
}
