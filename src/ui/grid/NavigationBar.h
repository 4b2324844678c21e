#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

class QAction;
class QToolButton;
class QVBoxLayout;

// An explorer-style bar of collapsible groups, each a header that opens and
// closes it over a column of items. An item runs an action when clicked and
// follows the action's icon, enabled state and hint, but keeps its own
// caption and visibility, so that the same action can be shown elsewhere
// under another caption or stay visible there while the item is hidden.
class NavigationBar : public QScrollArea {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // Adds a group at the end; returns its index.
    int addGroup(const QString& title, bool expanded = true, const QString& hint = {});
    // Adds an item to a group; an empty caption means the action's text.
    QToolButton* addItem(int group, QAction* action, const QString& caption = {});

    int groupCount() const { return int(m_groups.size()); }
    QString groupTitle(int group) const;
    bool isGroupExpanded(int group) const;
    void setGroupExpanded(int group, bool expanded);
    // The group's header button; clicking it opens or closes the group.
    QToolButton* groupHeader(int group) const;
    QList<QToolButton*> items(int group) const;
    // The action an item runs.
    static QAction* itemAction(const QToolButton* item);

signals:
    void groupToggled(int group, bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group {
        QToolButton* header;
        QWidget* body;
        QVBoxLayout* bodyLayout;
        QList<QToolButton*> items;
    };
    static void followAction(QToolButton* item, const QAction* action);
    // An open group shows its body while it has an item to show.
    void updateBody(int group);

    QList<Group> m_groups;
    QVBoxLayout* m_column;
};
