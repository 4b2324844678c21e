#pragma once

#include "FilterExpression.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;

// A field offered for filtering: its name in the model (FieldName header)
// and the title shown beside its box.
struct FilterField {
    QString fieldName;
    QString title;
};

// Filters the rows a grid has loaded: one condition box per offered field,
// the rules of FilterCondition within a box, all boxes ANDed.
//
// "确定" applies the conditions to the proxy, "清除条件" removes the filter
// and shows every row, "取消" leaves the filter as it was. The conditions
// applied are kept on the proxy, so the next dialog opened on it shows them
// again (while the proxy is still filtered).
class FilterDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString kDefaultTitle = QStringLiteral("万能筛选");
    static inline const QString kHint =
        QStringLiteral("提示：默认从开头匹配，% 表示任意字符，null 表示空值；\n"
                       "可用 and、or 组合条件，也可用 =、<>、>、>=、<、<= 比较。");

    FilterDialog(RowFilterProxy& proxy, const QList<FilterField>& fields, QWidget* parent = nullptr);

    // The conditions as they stand in the boxes, one per offered field.
    QList<FieldCondition> conditions() const;
    // Fills the boxes; fields not named are emptied.
    void setConditions(const QList<FieldCondition>& conditions);

    void accept() override;

    // Applies conditions to a proxy and remembers them there; empty
    // conditions leave the proxy unfiltered.
    static void apply(RowFilterProxy& proxy, const QList<FieldCondition>& conditions);
    static void clear(RowFilterProxy& proxy);
    // What the last apply() left on the proxy; nothing once the proxy has
    // been unfiltered by any means.
    static QList<FieldCondition> appliedConditions(const RowFilterProxy& proxy);

    // Shows the dialog modally; true when the filter was applied or cleared.
    // An empty title means kDefaultTitle.
    static bool run(QWidget* parent, RowFilterProxy& proxy, const QList<FilterField>& fields,
                    const QString& title = {});

protected:
    // Keeps the dialog wide enough for its title, which may be a long hint.
    void changeEvent(QEvent* event) override;

private:
    void clearConditions();

    RowFilterProxy& m_proxy;
    QList<FilterField> m_fields;
    QList<QLineEdit*> m_edits;
};
