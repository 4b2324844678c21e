#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class TDataModule1;

// The departments and operators of the open account set: the lists the
// sign-in offers, the sign-in rule itself, and the password change. Database errors propagate as DbError.
class OperatorDirectory {
public:
    struct Operator {
        QString code; // czy.bm as text
        QString name;
    };

    explicit OperatorDirectory(TDataModule1& dm) : m_dm(dm) {}

    // Department names in the order they were entered, so that positions
    // remembered in the INI file stay stable.
    QStringList departments() const;
    // The operators of a department, in the order they were entered.
    QStringList operatorsOf(const QString& department) const;
    // The operator of this name whose password matches; nothing when there is
    // no such operator (he may have been removed since the list was shown)
    // or the password is wrong. The first row decides when two operators
    // share a name.
    std::optional<Operator> signIn(const QString& name, const QString& password) const;

    // Stores the password's hash for the operator; false when there is no
    // such operator (he was removed since he signed in).
    bool setPassword(const QString& operatorCode, const QString& password) const;

private:
    TDataModule1& m_dm;
};
