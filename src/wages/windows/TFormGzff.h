#pragma once

#include "WageMonth.h"
#include "WageRunWindow.h"

// 工资发放: pays the piece-class wages of the chosen employees over the chosen
// work as one numbered batch of a wage month, then shows, prints and exports
// that batch. One window pays one batch; another batch needs a new window.
class TFormGzff : public WageRunWindow {
    Q_OBJECT
public:
    // The wage month confirmed in the month dialog.
    TFormGzff(WindowContext& context, const WageMonth& month, QWidget* parent = nullptr);

    // The batch number: the wage month until a run has taken its number.
    const QString& batch() const { return m_batch; }
    // "发放&P".
    void run() override;
    GridPrintOptions printOptions() const override;
    // The file the last run's error list was written to (empty: none).
    QString errorListFile() const { return m_errorFile; }

private:
    // Writes the error lines to a new file in the temporary folder and opens it.
    void showErrorList(const QStringList& lines);

    WageMonth m_month;
    QString m_batch;
    QString m_errorFile;
};
