/*
 * Builds the fixed-wage item window over gzdmb on the first connection, split by autocal: rows
 * with autocal 0 are editable own items, rows with autocal 1 are read-only predefined items. Two
 * parameter panes, for glgzjsbf and kqgzjsbf, sit hidden under the predefined list. The + button
 * toggles a detail flag, and showParameters reveals the pane whose item code matches the
 * predefined row under the cursor. All four panes open at construction, and unsaved edits are
 * handled by the close policy when the window closes.
 */
#include "TFormGzxmsz.h"

#include "DataGrid.h"
#include "FixedWages.h"
#include "ListPane.h"
#include "RecordNavigator.h"
#include "TDataModule1.h"
#include "TableModel.h"
#include "WindowContext.h"
#include "YesNoColumn.h"

#include <QToolButton>

TFormGzxmsz::TFormGzxmsz(WindowContext& context, QWidget* parent)
    : ListWindow(context.services, QStringLiteral("固定工资项目设置"), parent),
      m_own(new TableModel(context.dm.ADOConnection1, this)),
      m_predefined(new TableModel(context.dm.ADOConnection1, this)),
      m_seniority(new TableModel(context.dm.ADOConnection1, this)),
      m_attendance(new TableModel(context.dm.ADOConnection1, this)) {
    setObjectName(QStringLiteral("TFormGzxmsz"));
    setClosePolicy(ClosePolicy::AskThenPostOrDrop);

    m_own->setTable(QStringLiteral("gzdmb"));
    m_own->setWhere(QStringLiteral("autocal = 0"));
    m_own->setOrderBy(QStringLiteral("dm"));
    // A new own item defaults to autocal 0, so after saving it still falls inside this pane's
    // where filter; kk likewise starts at 0.
    m_own->setDefaultValue(QStringLiteral("autocal"), 0);
    m_own->setDefaultValue(QStringLiteral("kk"), 0);
    ListPane* own =
        addPane(m_own, {{QStringLiteral("dm"), QStringLiteral("项目代码"), 8},
                        {QStringLiteral("mc"), QStringLiteral("工资项目名称"), 20},
                        YesNoColumn(QStringLiteral("kk"), QStringLiteral("是否扣款项目"), 10, this)});
    own->setHeading(QStringLiteral("自定义工资项目"));
    // Saved rows are read again, in code order.
    connect(m_own, &TableModel::afterPost, this, [this] { m_own->refresh(); });

    m_predefined->setTable(QStringLiteral("gzdmb"));
    m_predefined->setWhere(QStringLiteral("autocal = 1"));
    m_predefined->setOrderBy(QStringLiteral("dm"));
    m_predefined->setReadOnly(true);
    ListPane* predefined =
        addPane(m_predefined,
                {{QStringLiteral("dm"), QStringLiteral("项目代码"), 8, true},
                 {QStringLiteral("mc"), QStringLiteral("工资项目名称"), 16, true},
                 YesNoColumn(QStringLiteral("kk"), QStringLiteral("是否扣款项目"), 10, this, true),
                 YesNoColumn(QStringLiteral("autocal"), QStringLiteral("是否自动计算"), 10, this, true)});
    predefined->setHeading(QStringLiteral("预定义工资项目(不可更改，但点加号可以详细定义)"));
    // The predefined list gets only the browsing buttons, matching its read-only model.
    predefined->navigator()->setButtons(RecordNavigator::browseButtons());
    predefined->grid()->setToolTip(QStringLiteral("提示：点加号可以详细定义预定义工资项目"));
    m_plus = predefined->navigator()->addButton(QStringLiteral("+"),
                                                QStringLiteral("提示：点加号可以详细定义预定义工资项目"),
                                                QStringLiteral("PlusButton"));
    connect(m_plus, &QToolButton::clicked, this, [this] {
        // Each press flips the flag, so a second press hides both parameter panes whatever row is
        // current.
        m_detailShown = !m_detailShown;
        showParameters();
    });
    // Moving through the predefined rows reruns the check, so the visible parameter pane follows
    // the cursor while the detail is shown.
    connect(m_predefined, &TableModel::currentRowChanged, this, [this] { showParameters(); });

    const QList<GridColumn> parameterColumns = {
        {QStringLiteral("csmc"), QStringLiteral("计算方法描述"), 40, true},
        {QStringLiteral("csz"), QStringLiteral("参数值"), 10}};
    m_seniority->setTable(QStringLiteral("glgzjsbf"));
    m_seniority->setOrderBy(QStringLiteral("id"));
    // This is the same post check as in the calculation-method window: the row's id and csz are
    // passed to FixedWages::SeniorityParameterRefusal.
    m_seniority->setPostCheck([this] {
        return FixedWages::SeniorityParameterRefusal(m_seniority->value(QStringLiteral("id")),
                                                     m_seniority->value(QStringLiteral("csz")));
    });
    m_seniorityPane = addPane(m_seniority, parameterColumns);
    m_seniorityPane->setHeading(QStringLiteral("工龄工资计算办法"));
    m_attendance->setTable(QStringLiteral("kqgzjsbf"));
    m_attendance->setOrderBy(QStringLiteral("id"));
    m_attendancePane = addPane(m_attendance, parameterColumns);
    m_attendancePane->setHeading(QStringLiteral("考勤工资计算办法"));
    for (ListPane* pane : {m_seniorityPane, m_attendancePane}) {
        pane->navigator()->setButtons({RecordNavigator::First, RecordNavigator::Prior, RecordNavigator::Next,
                                       RecordNavigator::Last, RecordNavigator::Edit, RecordNavigator::Post,
                                       RecordNavigator::Cancel, RecordNavigator::Refresh});
        // Both start hidden; only showParameters makes one visible.
        pane->hide();
    }

    // The own items fill one side; the other stacks the predefined list and the two parameter
    // panes with stretch factors 2, 2 and 3.
    arrangePanes(PaneArrangement::sideBySide(
        {own, PaneArrangement::stacked({{predefined, 2}, {m_seniorityPane, 2}, {m_attendancePane, 3}})}));
    setStatusText(
        QStringLiteral("提示：在这里定义的工资项目，并不能自动为每个职工所有，您还需要逐个或者批量为每一个"
                       "职工设置他们所应有的工资项目。"));
    for (ListPane* pane : {own, predefined, m_seniorityPane, m_attendancePane})
        pane->open();
    resize(980, 560);
}

void TFormGzxmsz::showParameters() {
    const QString code = m_predefined->value(QStringLiteral("dm")).toString();
    // With the detail shown and the current code equal to kSeniorityItem, only the seniority pane
    // shows; a code matching neither constant hides both.
    m_seniorityPane->setVisible(m_detailShown && code == FixedWages::kSeniorityItem);
    m_attendancePane->setVisible(m_detailShown && code == FixedWages::kAttendanceItem);
}
