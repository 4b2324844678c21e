#pragma once

#include <QString>
#include <optional>

class TDataModule1;

// May the operator with this code use this action: exactly one permission
// row, or an action not registered in modules at all. Throws DbError.
bool HasPermission(TDataModule1& dm, const QString& operatorCode, const QString& actionName);

// What the signed-in operator may use. An action that is not registered as a
// module is open to everybody; a registered one needs exactly one permission
// row of the operator.
class Permissions {
public:
    Permissions(TDataModule1& dm, QString operatorCode) : m_dm(dm), m_operator(std::move(operatorCode)) {}

    // Whether the operator may use the action; nothing when the books cannot
    // tell (the caller then leaves the action as it is).
    std::optional<bool> permitted(const QString& actionName) const;

    // Adds a module the program brings itself to the permission tables, with
    // the permission for operator 1; with regainPermissionWindow operator 1
    // also regains the permission window. Nothing happens when the module is
    // registered already. All or nothing, so that a failure cannot leave a
    // module registered that nobody may use. Throws DbError.
    void registerModule(const QString& actionName, const QString& caption, int actor,
                        bool regainPermissionWindow);

private:
    TDataModule1& m_dm;
    QString m_operator;
};
