#pragma once

#include "QueryWindow.h"

// A read-only list of every record of one kind, valid and paid, of every
// operator. The rows are read at once; the filter dialog over the listed
// columns follows as soon as the window is first shown. "输出到…" exports
// the list. The window reads the rows with requery() once it has set them up.
class RecordQueryWindow : public QueryWindow {
    Q_OBJECT
public:
    RecordQueryWindow(WindowContext& context, const QString& title, const QString& select,
                      const QList<GridColumn>& columns, const QString& exportCaption, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<FilterField> m_openingFilter;
};
