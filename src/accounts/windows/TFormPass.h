#pragma once

#include "WindowContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// 口令修改: the signed-in operator sets a new password, typed twice. Only its
// hash is stored; an empty password clears it. The running program is not
// affected: the new password is asked for at the next sign-in.
class TFormPass : public QDialog {
    Q_OBJECT
public:
    // Longer passwords are refused rather than cut, so what is stored is
    // exactly what was typed.
    static constexpr int kMaxLength = 64;

    TFormPass(WindowContext& context, QWidget* parent = nullptr);

    QLineEdit* newPassword() const { return m_new; }
    QLineEdit* repeatedPassword() const { return m_repeated; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void confirm();

    WindowContext& m_context;
    QLineEdit* m_new;
    QLineEdit* m_repeated;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_centred = false;
};
