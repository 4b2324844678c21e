#pragma once

#include <QHash>
#include <QList>
#include <QVariant>
#include <QWidget>

class DataGrid;
class QAction;
class QFrame;
class FlowLayout;
class QToolButton;

// The record navigator above a grid: moving, editing, refreshing, bookmarks,
// filter, record view, locate and search, plus extra buttons a window adds.
// Database errors of its actions are shown through the grid's Messages.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First,
        PriorPage,
        Prior,
        Next,
        NextPage,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh,
        SetBookmark,
        GotoBookmark,
        Filter,
        RecordView,
        Locate,
        Search
    };
    static QList<Button> allButtons();
    static QList<Button> browseButtons(); // moving, refresh, bookmarks, filter, record view, locate, search

    explicit RecordNavigator(DataGrid* grid, QWidget* parent = nullptr);
    void setButtons(const QList<Button>& buttons);
    QAction* action(Button button) const { return m_actions.value(button); }
    // Adds a button after the standard ones, showing its caption, with the
    // hint as a tool tip. The buttons run on to a second row where the
    // navigator is too narrow for them, so none is ever out of reach.
    QToolButton* addButton(const QString& caption, const QString& hint, const QString& objectName);

    // Asks before deleting (the text of the question).
    void setConfirmDelete(const QString& question) { m_confirmDelete = question; }
    // Shown before the database's own text when a delete is refused because
    // other rows refer to the record.
    void setDeleteRefusedMessage(const QString& text) { m_deleteRefused = text; }
    // Titles of the dialogs, and the fields the filter offers.
    void setFilterTitle(const QString& title) { m_filterTitle = title; }
    void setFilterFields(const QStringList& fields) { m_filterFields = fields; }
    void setLocateTitle(const QString& title) { m_locateTitle = title; }
    void setSearchTitle(const QString& title) { m_searchTitle = title; }

    DataGrid* grid() const { return m_grid; }
    void trigger(Button button);

signals:
    // After a refresh, a delete or a post through the navigator.
    void refreshed();
    void deleted();

private:
    QToolButton* addToolButton(const QString& objectName, Qt::ToolButtonStyle style);
    QFrame* addSeparator();
    void updateStates();
    void move(int delta);
    bool run(const std::function<void()>& step);
    void openFilter();
    void openLocate();
    void openSearch();
    void openRecordView();

    DataGrid* m_grid;
    FlowLayout* m_layout;
    QHash<int, QAction*> m_actions;
    // The lines between the standard buttons' groups, each with the last
    // button of the group it closes.
    QList<QPair<int, QFrame*>> m_groupLines;
    QVariant m_bookmark;
    int m_bookmarkRow = -1;
    QString m_confirmDelete;
    QString m_deleteRefused;
    QString m_filterTitle;
    QStringList m_filterFields;
    QString m_locateTitle;
    QString m_searchTitle;
    QMetaObject::Connection m_followed;
    QMetaObject::Connection m_forgetBookmark;
};
