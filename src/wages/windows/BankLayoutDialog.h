#pragma once

#include "BankTransfer.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
struct WindowContext;

// "代发工资文件格式": the layouts of bank transfer files kept in the account
// set. The list on the left picks one; on the right its name, file kind,
// separator and encoding (text files), header and totals lines, and its
// columns in order, each with its title and, for a fixed text, the text.
// "保存" saves the layout shown, "删除" deletes it, "新建" starts a new one;
// leaving a changed layout (another one picked, "新建", "关闭") asks whether
// to save it first.
class BankLayoutDialog : public QDialog {
    Q_OBJECT
public:
    explicit BankLayoutDialog(WindowContext& context, QWidget* parent = nullptr);

    QListWidget* layoutList() const { return m_list; }
    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* kindBox() const { return m_kind; }
    QComboBox* separatorBox() const { return m_separator; }
    QComboBox* encodingBox() const { return m_encoding; }
    QCheckBox* headerBox() const { return m_header; }
    QCheckBox* totalsBox() const { return m_totals; }
    QTableWidget* columnTable() const { return m_columns; }
    QComboBox* fieldBox() const { return m_field; }

    // The layout as the form shows it.
    BankTransfer::Layout shown() const;
    // The id of the layout last saved or picked (0 for none).
    qint64 currentId() const { return m_shown.id; }
    // Picks the layout with this id.
    void pick(qint64 id);

protected:
    void reject() override;

private:
    void reload(qint64 pickId);
    void showLayout(const BankTransfer::Layout& layout);
    void showKind();
    void picked();
    void startNew();
    bool save();
    void remove();
    // Whether the shown layout may be left: unchanged, saved, or the clerk
    // drops the change.
    bool mayLeave();
    void addColumn();
    void removeColumn();
    void moveColumn(int by);
    void appendColumnRow(const BankTransfer::Column& column);
    QString separatorText() const;

    WindowContext& m_context;
    QList<BankTransfer::Layout> m_layouts;
    // The layout as last shown or saved, to tell a change.
    BankTransfer::Layout m_shown;
    QListWidget* m_list;
    QLineEdit* m_name;
    QComboBox* m_kind;
    QComboBox* m_separator;
    QComboBox* m_encoding;
    QCheckBox* m_header;
    QCheckBox* m_totals;
    QTableWidget* m_columns;
    QComboBox* m_field;
};
