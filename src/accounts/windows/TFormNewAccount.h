#pragma once

#include "UiServices.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TDataModule1;

// 新建帐套: makes a new account set from the registered set named by the
// caller, keeping the data the ticked boxes name. Closes after an attempt to
// create the set; the caller then re-reads its list.
class TFormNewAccount : public QDialog {
    Q_OBJECT
public:
    // The ten "keep" boxes in the order the window lists them.
    enum Keep { Cj, Zg, Gdgz, Pm, Gxgj, Gzjh, JJgz, Jsgz, Kkjb, Kqgz, KeepCount };

    TFormNewAccount(TDataModule1& dm, QString programFolder, UiServices& services, const QString& sourceName,
                    QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* memoEdit() const { return m_memo; }
    QCheckBox* keepBox(Keep keep) const { return m_keep[keep]; }

    // "新建&N".
    void createAccountSet();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDataModule1& m_dm;
    QString m_programFolder;
    UiServices& m_services;
    QLineEdit* m_source;
    QLineEdit* m_name;
    QPlainTextEdit* m_memo;
    QCheckBox* m_keep[KeepCount];
};
