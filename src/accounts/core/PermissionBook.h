#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataModule1;

// The operators and permission rows of the open account set as the
// permission window shows and changes them. Every change is one transaction,
// and no change stores an operator's action twice. Database errors propagate
// as DbError.
class PermissionBook {
public:
    struct Operator {
        qint64 number; // czy.bm
        QString name;
    };
    struct Module {
        QString name;       // the caption the window shows
        QString actionName; // the main window's action
    };

    // The last node of the tree: operators of a department of this name and
    // those whose department has no row or no name, who would otherwise
    // never be found.
    static const QString kOtherDepartment;
    // The administrator, who always keeps the permission window.
    static constexpr qint64 kAdministrator = 1;

    explicit PermissionBook(TDataModule1& dm) : m_dm(dm) {}

    // Department names in the order they were entered, each once; "其他"
    // and departments without a name are left to kOtherDepartment.
    QStringList departments() const;
    // The operators of a department by name.
    QList<Operator> operatorsOf(const QString& department) const;

    // Registered actions the operator holds, and the others; in the order
    // they were registered.
    QList<Module> granted(qint64 operatorNumber) const;
    QList<Module> notGranted(qint64 operatorNumber) const;

    void grant(qint64 operatorNumber, const QString& actionName);
    void revoke(qint64 operatorNumber, const QString& actionName);
    // The operator then holds exactly the actions of the role (modules.actor).
    void grantRole(qint64 operatorNumber, int role);
    void grantAll(qint64 operatorNumber);
    void revokeAll(qint64 operatorNumber);
    // Gives the administrator the permission window back if he lost it.
    void restoreAdministrator();

private:
    QList<Module> modules(qint64 operatorNumber, bool held) const;
    // Replaces the operator's rows by the registered actions of `role`, or
    // by all of them when `role` is empty.
    void replaceAll(qint64 operatorNumber, const QVariant& role);

    TDataModule1& m_dm;
};
