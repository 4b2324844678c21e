#pragma once

#include <QDialog>
#include <QPersistentModelIndex>
#include <QString>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;

// Incremental search in one field of a view: as the text grows the view's
// current row moves to the first row (in view order) whose value starts with
// it, ignoring case. "确定" (or Enter) keeps the row found; "取消" (or Esc)
// returns to the row that was current when the dialog opened. The field
// offered first is the view's current column when it is shown.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString kDefaultTitle = QStringLiteral("万能搜索");

    explicit SearchDialog(QAbstractItemView& view, QWidget* parent = nullptr);

    void reject() override;

    // Shows the dialog modally; true when closed with the row found kept.
    // An empty title means kDefaultTitle.
    static bool run(QAbstractItemView& view, QWidget* parent = nullptr, const QString& title = {});

private:
    void search();

    QAbstractItemView& m_view;
    QPersistentModelIndex m_original;
    QComboBox* m_field = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_status = nullptr;
};
