#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class Messages;
class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A column a view shows: its index in the view's model, field name and title.
struct ViewField {
    int column = -1;
    QString fieldName;
    QString title;
};

// The columns a view shows, in the order shown (hidden and moved header
// sections are taken into account for table and tree views).
QList<ViewField> visibleFields(const QAbstractItemView& view);

// Finds a row of a view by a value: in one visible field or in any, either at
// the start of the text ("从头匹配", the default) or anywhere, ignoring case.
// Rows are searched in view order; a found row becomes the view's current
// row. "查找下一个" continues after the current row. When nothing matches the
// user is told so. The field, value and mode are kept on the view for the
// next time the dialog opens on it.
class LocateDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString kDefaultTitle = QStringLiteral("万能查找");
    static inline const QString kAllFields = QStringLiteral("全部字段");
    static inline const QString kNotFound = QStringLiteral("没有找到符合条件的记录。");

    LocateDialog(QAbstractItemView& view, Messages& messages, QWidget* parent = nullptr);

    // Both return true when a row was found (and made current).
    bool findFirst();
    bool findNext();

    // Shows the dialog modally. An empty title means kDefaultTitle.
    static void run(QAbstractItemView& view, Messages& messages, QWidget* parent = nullptr,
                    const QString& title = {});

private:
    bool findFrom(int row);
    int matchingColumn(int row) const;
    void remember();

    QAbstractItemView& m_view;
    Messages& m_messages;
    QComboBox* m_field = nullptr;
    QLineEdit* m_value = nullptr;
    QRadioButton* m_fromStart = nullptr;
    QRadioButton* m_anywhere = nullptr;
    QPushButton* m_findFirst = nullptr;
    QPushButton* m_findNext = nullptr;
};
