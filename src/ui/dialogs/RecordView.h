#pragma once

#include "LocateDialog.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QString>

class Messages;
class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPushButton;

// One row of a view at a time, as title/value pairs for the visible columns
// in the order shown. The move buttons also move the view's current row.
//
// A cell whose flags lack Qt::ItemIsEditable is shown read-only (its display
// text); an editable one shows its edit value. Edits are kept, across moves,
// until "确定" writes them with setData(EditRole) in row and column order,
// converted to the type of the value they replace; "取消" drops them. When no
// cell is editable the dialog only has "关闭".
class RecordView : public QDialog {
    Q_OBJECT
public:
    static inline const QString kDefaultTitle = QStringLiteral("记录查看");

    RecordView(QAbstractItemView& view, Messages& messages, QWidget* parent = nullptr);

    int currentRow() const { return m_row; }
    bool isEditable() const { return m_editable; }

    void moveFirst();
    void movePrior();
    void moveNext();
    void moveLast();

    void accept() override;

    // Shows the dialog modally; true when at least one edit was written.
    // An empty title means kDefaultTitle.
    static bool run(QAbstractItemView& view, Messages& messages, QWidget* parent = nullptr,
                    const QString& title = {});

private:
    void moveTo(int row);
    void showRow();
    void edited(int field, const QString& text);
    bool writeEdits();

    QAbstractItemView& m_view;
    Messages& m_messages;
    QList<ViewField> m_fields;
    QList<QLineEdit*> m_edits;
    QHash<QPersistentModelIndex, QString> m_pending;
    int m_row = -1;
    bool m_editable = false;
    bool m_wrote = false;
    QLabel* m_position = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_prior = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
};
