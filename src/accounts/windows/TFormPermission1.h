#pragma once

#include "PermissionBook.h"
#include "WindowContext.h"

#include <QWidget>
#include <functional>
#include <optional>

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class StatusPanels;

// 权限管理: the tree of departments and their operators, and for the chosen
// operator the registered actions he holds and those he does not, with the
// buttons and double clicks that grant and revoke them singly, by role or all
// at once. Changes are stored at once and take effect at the next start.
// Closing the window gives the administrator the permission window back if
// he lost it.
class TFormPermission1 : public QWidget {
    Q_OBJECT
public:
    TFormPermission1(WindowContext& context, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QTreeWidget* grantedList() const { return m_granted; }
    QTreeWidget* notGrantedList() const { return m_notGranted; }
    QListWidget* roleList() const { return m_roles; }
    QPushButton* button(const QString& objectName) const;
    QString statusText() const;
    // The operator whose permissions are shown, if any.
    std::optional<qint64> selectedOperator() const { return m_operator; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTree();
    void loadOperators(QTreeWidgetItem* department);
    void selectNode(QTreeWidgetItem* item);
    void refill();
    void grantChosen();
    void revokeChosen();
    void grantRole();
    // Runs a change for the selected operator and shows the result.
    void change(const std::function<void(qint64 operatorNumber)>& step);

    UiServices& m_services;
    PermissionBook m_book;
    QTreeWidget* m_tree;
    QListWidget* m_roles;
    QTreeWidget* m_granted;
    QTreeWidget* m_notGranted;
    StatusPanels* m_status;
    std::optional<qint64> m_operator;
    bool m_shown = false;
};
