#pragma once

#include <QDialog>

struct AppState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataModule1;
struct UiServices;

// The sign-in window: the operator picks his department and name, types his
// password and confirms. A successful sign-in sets the operator's code and
// name in the application state (never the password), remembers the chosen
// list positions and the current account set in jjgz.ini and accepts the
// dialog; "取消" rejects it and changes nothing.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    TfrmLogin(TDataModule1& dm, AppState& state, UiServices& ui, QWidget* parent = nullptr);

    QComboBox* departmentList() const { return m_comboDep; }
    QComboBox* operatorList() const { return m_comboName; }
    QLineEdit* passwordField() const { return m_editPassword; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void fillDepartments(const QString& preselect);
    void fillOperators(const QString& department);
    void onOk();
    void rememberChoices();
    // Index of the department shown in the editable list, -1 when its text is
    // none of the entries.
    int selectedDepartment() const;

    TDataModule1& m_dm;
    AppState& m_state;
    UiServices& m_ui;

    QComboBox* m_comboDep = nullptr;
    QComboBox* m_comboName = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QLabel* m_labelAccount = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_centred = false;
};
