/*
 * Builds the statement that the piece-work list footers count and sum over. It gives one row per
 * jjgzl record, joins the employee from zgqk, reads each name through its own subquery and
 * computes the amount as quantity times price.
 */
#include "PieceWorkTotals.h"

QString pieceWorkTotalsSource() {
    return QStringLiteral(
        "select z.bh as 职工编号, "
        "z.xm as 姓名, "
        "r.cjdm as 车间代码, "
        "(select c.mc from chejian as c where c.dm = r.cjdm) as 车间名称, "
        "r.jhdm as 生产计划代码, "
        "r.pmdm as 品名代码, "
        "(select p.mc from pinming as p where p.dm = r.pmdm) as 产品名称, "
        "(select p.mc from pinming as p where p.dm = r.pmdm) as 品名, "
        "r.gxdm as 工序代码, "
        "(select g.gxmc from pmgx as g where g.pmdm = r.pmdm and g.gxdm = r.gxdm) as 工序名称, "
        "r.sl as 数量, "
        "r.bls as 其中不良数, "
        "(select g.mrbzgzl from pmgx as g where g.pmdm = r.pmdm and g.gxdm = r.gxdm) as 目标工作量, "
        "r.dj as 单价, "
        "r.sl * r.dj as 金额, "
        "r.yxbz as 有效标志, "
        "r.czr as 操作人, "
        "r.gzrq as 加工日期, "
        "r.lrrq as 录入日期, "
        "r.xh as 流水号, "
        "r.zgxh as zgxh "
        "from jjgzl as r left join zgqk as z on z.xh = r.zgxh");
}
