#pragma once

#include "PieceWorkChanges.h"
#include "WindowContext.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;

// 计件工作量修改 of one record: its employee, workshop, plan line, process,
// work date and quantity. "确定&S" checks the boxes, asks before the plan is
// exceeded and writes the record only while it is still valid.
class TFormXgJjgzl : public QDialog {
    Q_OBJECT
public:
    TFormXgJjgzl(WindowContext& context, qint64 xh, QWidget* parent = nullptr);

    qint64 recordNumber() const { return m_record.xh; }
    void save();
    QString statusText() const;

private:
    void lookUpEmployee();
    void workshopChanged();
    void lookUpPlan();
    void processChanged();
    void showAmount();
    QLineEdit* box(const QString& name, bool readOnly);

    WindowContext& m_context;
    PieceWorkRecord m_record;
    QLineEdit* m_zgbh;
    QLineEdit* m_xm;
    QLineEdit* m_zgxh;
    QLineEdit* m_cjdm;
    QLineEdit* m_cjmc;
    QLineEdit* m_plan;
    QLineEdit* m_pmdm;
    QLineEdit* m_pm;
    QLineEdit* m_gxdm;
    QLineEdit* m_gxmc;
    QDateEdit* m_date;
    QLineEdit* m_sl;
    QLineEdit* m_dj;
    QLineEdit* m_je;
    QLabel* m_status;
};
