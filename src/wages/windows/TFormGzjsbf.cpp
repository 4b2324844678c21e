/*
 * Builds a list window over two parameter tables on the first connection, glgzjsbf and kqgzjsbf,
 * each read in id order with a description column and a parameter column. Each table gets its own
 * tab, beside a third tab holding only a label that states the piece-wage rule. The navigators of
 * both panes leave out the buttons for adding and deleting. Both panes are opened once the tabs
 * are arranged.
 */
#include "TFormGzjsbf.h"

#include "FixedWages.h"
#include "ListPane.h"
#include "RecordNavigator.h"
#include "TDataModule1.h"
#include "TableModel.h"
#include "WindowContext.h"

#include <QLabel>
#include <QTabWidget>

TFormGzjsbf::TFormGzjsbf(WindowContext& context, QWidget* parent)
    : ListWindow(context.services, QStringLiteral("工资计算方法定义"), parent), m_tabs(new QTabWidget(this)),
      m_seniority(new TableModel(context.dm.ADOConnection1, this)),
      m_attendance(new TableModel(context.dm.ADOConnection1, this)) {
    setObjectName(QStringLiteral("TFormGzjsbf"));
    setClosePolicy(ClosePolicy::AskThenPostOrDrop);
    const QList<GridColumn> columns = {{QStringLiteral("csmc"), QStringLiteral("计算方法描述"), 50, true},
                                       {QStringLiteral("csz"), QStringLiteral("参数"), 12}};
    m_seniority->setTable(QStringLiteral("glgzjsbf"));
    m_seniority->setOrderBy(QStringLiteral("id"));
    // Before a seniority row is posted, its id and csz are passed to
    // FixedWages::SeniorityParameterRefusal; attendance rows get no such check.
    m_seniority->setPostCheck([this] {
        return FixedWages::SeniorityParameterRefusal(m_seniority->value(QStringLiteral("id")),
                                                     m_seniority->value(QStringLiteral("csz")));
    });
    m_attendance->setTable(QStringLiteral("kqgzjsbf"));
    m_attendance->setOrderBy(QStringLiteral("id"));
    ListPane* seniority = addPane(m_seniority, columns);
    ListPane* attendance = addPane(m_attendance, columns);
    // The rows are the parameters the computations look for: they are
    // changed, never added or taken away here.
    for (ListPane* pane : {seniority, attendance})
        pane->navigator()->setButtons({RecordNavigator::First, RecordNavigator::Prior, RecordNavigator::Next,
                                       RecordNavigator::Last, RecordNavigator::Edit, RecordNavigator::Post,
                                       RecordNavigator::Cancel, RecordNavigator::Refresh});

    auto* pieceRule = new QLabel(QStringLiteral("计件工资=加工数量*标准工价"), this);
    pieceRule->setObjectName(QStringLiteral("PieceRule"));
    pieceRule->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pieceRule->setMargin(16);
    m_tabs->addTab(seniority, QStringLiteral("工龄工资计算办法"));
    m_tabs->addTab(attendance, QStringLiteral("考勤工资计算办法"));
    m_tabs->addTab(pieceRule, QStringLiteral("计件工资计算办法"));
    // The tab widget holding both panes and the rule label becomes the window's pane arrangement.
    arrangePanes(PaneArrangement(m_tabs));
    seniority->open();
    attendance->open();
    resize(760, 420);
}
