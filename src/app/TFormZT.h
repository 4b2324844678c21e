#pragma once

#include <QDialog>

// 帐套选择: keep the current account set or ask for the account-set manager.
// It has no close box; closing it by other means keeps the current set.
class TFormZT : public QDialog {
    Q_OBJECT
public:
    explicit TFormZT(const QString& currentAccountName, QWidget* parent = nullptr);
    // True when the user chose "其它帐套".
    bool otherRequested() const { return m_other; }

private:
    bool m_other = false;
};
