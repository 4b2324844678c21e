#pragma once

#include "EntryForm.h"
#include "EntryPickLists.h"
#include "WindowContext.h"

#include <QDateTime>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct PieceWorkEntry;

// 计件工作量录入: one piece-work record at a time, checked against the plan.
// The boxes look their codes up when the focus leaves them; after a save
// the entry mode decides what stays filled and where the focus goes.
class TFormJjgzllr : public EntryForm {
    Q_OBJECT
public:
    enum class Mode { ByEmployee, ByProcess, Mixed };

    TFormJjgzllr(WindowContext& context, QWidget* parent = nullptr);

    Mode mode() const;
    void Save();
    // Clears what the entry mode does not keep and puts the focus where the
    // next record starts.
    void ResetEntry();
    void ShowDayTotal();
    void ShowPlanProgress();
    // The work date with the time of day at which the window was opened.
    QDateTime workDate() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resetEntry() override { ResetEntry(); }

private:
    QString lookUpEmployee(const QString& number);
    QString lookUpWorkshop(const QString& code);
    QString lookUpPlan(const QString& code);
    QString lookUpProduct(const QString& code);
    void processChanged();
    void showAmount();
    void openTodaysEntries();
    PieceWorkEntry entry() const;
    QLineEdit* box(const QString& name, bool readOnly);

    WindowContext& m_context;
    QTime m_openedAt;
    QRadioButton* m_byEmployee;
    QRadioButton* m_byProcess;
    QRadioButton* m_mixed;
    QLineEdit* m_zgbh;
    QLineEdit* m_xm;
    QLineEdit* m_xb;
    QLineEdit* m_xh;
    QLineEdit* m_cjdm;
    QLineEdit* m_cjmc;
    QLineEdit* m_plan;
    QLineEdit* m_pmdm;
    QLineEdit* m_pm;
    QLineEdit* m_jldw;
    QLineEdit* m_gxdm;
    QLineEdit* m_gxmc;
    QDateEdit* m_date;
    QLineEdit* m_planAmount;
    QLineEdit* m_finishAmount;
    QLineEdit* m_sysl;
    QLineEdit* m_sl;
    QLineEdit* m_dj;
    QLineEdit* m_je;
    QPushButton* m_save;
    QLabel* m_tally;
    PlanLineBox m_planBox;
};
