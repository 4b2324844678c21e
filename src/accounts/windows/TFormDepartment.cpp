/*
 * Sets up the department window over the bumen table, with a grid of code and name, an
 * integer-only number field and a name field of at most 50 characters, each bound by column name
 * to the current row.
 */
#include "TFormDepartment.h"

#include "FieldBinder.h"

#include <QLineEdit>

TFormDepartment::TFormDepartment(WindowContext& context, QWidget* parent)
    : RecordEditWindow(context, QStringLiteral("部门设置(部门在本系统用来分类电脑操作人员)"),
                       QStringLiteral("bumen"),
                       {{QStringLiteral("bm"), QStringLiteral("编码"), 10},
                        {QStringLiteral("mc"), QStringLiteral("名称"), 30}},
                       parent) {
    setObjectName(QStringLiteral("TFormDepartment"));
    auto* number = new QLineEdit(this);
    number->setObjectName(QStringLiteral("EditBm"));
    binder()->bindNumber(number, QStringLiteral("bm"), NumberKind::Integer);
    addField(QStringLiteral("编号"), number);
    auto* name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("EditMc"));
    name->setMaxLength(50);
    name->setMinimumWidth(260);
    binder()->bind(name, QStringLiteral("mc"));
    addField(QStringLiteral("名称"), name);
    // Comes after every field is bound and added, so the first row it shows can reach them all.
    open();
}
