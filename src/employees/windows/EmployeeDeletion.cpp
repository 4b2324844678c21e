/*
 * Shows the warning, then maps the clerk's pick: index 1 deletes with records, index 2 marks as
 * left, and index 0 or any other answer keeps the employee.
 */
#include "EmployeeDeletion.h"

#include "Messages.h"

EmployeeDeleteChoice AskHowToDeleteEmployee(Messages& messages) {
    messages.show(
        QStringLiteral("删除职工后，该职工的所有计件、计时、加班扣款明细也全部删除,如果要保留其工资数据，请"
                       "勿删除，而是将其标为离职！"));
    const int choice = messages.choose(
        QStringLiteral("请慎重考虑后选择您要进行的操作!"),
        {QStringLiteral("不，不删除，我还没有确定这样做。"),
         QStringLiteral("是的，删除这个职工的所有信息，包括计件、计时、扣款加班等等工作量信息"),
         QStringLiteral("不删除，但是将这名职工的状态改为离职。")},
        QStringLiteral("警告:工资明细也将被删除!"));
    switch (choice) {
    case 1:
        return EmployeeDeleteChoice::DeleteWithRecords;
    case 2:
        return EmployeeDeleteChoice::MarkAsLeft;
    default:
        return EmployeeDeleteChoice::Keep;
    }
}
