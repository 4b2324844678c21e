#pragma once

#include "DbQuery.h"

#include <QFlags>
#include <QHash>
#include <QString>
#include <QWidget>

class DataGrid;
class DbConnection;
class Messages;
class QComboBox;
class QLabel;
class QPushButton;
class QueryModel;

// The selection a panel works on: its two lists and the changes to it. Each
// batch window gives its own, so two windows never share a choice.
class EmployeeSelectionSource {
public:
    // A list as a statement with its values; columns bh, xm, cjdm (the
    // employees still to choose also xb, which their number drop-down shows;
    // the workshops: 代码, 名称, 负责人, 备注).
    struct List {
        DbConnection* connection = nullptr;
        QString sql;
        SqlParams params;
    };

    virtual ~EmployeeSelectionSource() = default;
    virtual List unselectedList() = 0;
    virtual List selectedList() = 0;
    virtual List workshopList() = 0;
    virtual void select(const QString& bh, const QString& xm, const QString& cjdm) = 0;
    // Selects the employee numbered `bh` when it is in the unselected list.
    virtual void selectNumber(const QString& bh) = 0;
    virtual void unselect(const QString& bh) = 0;
    virtual void selectAll() = 0;
    virtual void selectNone() = 0;
    virtual void selectWorkshop(const QString& cjdm) = 0;
};

// The employee selection of the batch windows: the employees still to choose
// on the left, the chosen ones on the right, and between them the buttons
// that move them, by one (also by double click), all, none, by workshop and
// by number. A window chooses the buttons it shows and the captions. Every
// change reopens both lists, which then show the new state from the top.
class EmployeeSelectionPanel : public QWidget {
    Q_OBJECT
public:
    enum Button {
        SelectAll = 0x1,
        SelectNone = 0x2,
        SelectOne = 0x4,
        UnselectOne = 0x8,
        ByWorkshop = 0x10,
        ByNumber = 0x20,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    EmployeeSelectionPanel(Messages& messages, EmployeeSelectionSource& source, QWidget* parent = nullptr);

    // Headings above and hints below the two lists.
    void setHeadings(const QString& unselected, const QString& selected);
    void setHints(const QString& unselected, const QString& selected);
    void setButtons(Buttons shown);
    void setButtonCaption(Button button, const QString& caption);

    // Opens both lists and the workshop list; a read error is shown. Until
    // then (a window whose preparation failed) the buttons change nothing.
    bool openLists();
    void closeLists();
    bool listsOpen() const { return m_open; }

    DataGrid* unselectedGrid() const { return m_unselectedGrid; }
    DataGrid* selectedGrid() const { return m_selectedGrid; }
    QComboBox* workshopBox() const { return m_workshopBox; }
    QComboBox* numberBox() const { return m_numberBox; }
    QPushButton* button(Button button) const { return m_buttons.value(button); }

    void selectCurrent();
    void unselectCurrent();
    void selectAll();
    void selectNone();
    void selectWorkshop();
    void selectByNumber();

signals:
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the number drop-down's list when it is stale.
    void fillNumbers();
    QPushButton* addButton(Button button, const QString& caption, const QString& objectName);
    bool unselectedHasRows() const;
    // Runs a change of the selection, then reopens the lists.
    void change(const std::function<void()>& action);
    void openModel(QueryModel* model, const EmployeeSelectionSource::List& list);

    Messages& m_messages;
    EmployeeSelectionSource& m_source;
    QueryModel* m_unselected = nullptr;
    QueryModel* m_selected = nullptr;
    QueryModel* m_numbers = nullptr;
    QueryModel* m_workshops = nullptr;
    DataGrid* m_unselectedGrid;
    DataGrid* m_selectedGrid;
    QLabel* m_unselectedHeading;
    QLabel* m_selectedHeading;
    QLabel* m_unselectedHint;
    QLabel* m_selectedHint;
    QComboBox* m_workshopBox;
    QComboBox* m_numberBox;
    QHash<Button, QPushButton*> m_buttons;
    bool m_open = false;
    // The number drop-down's list no longer matches the unselected employees.
    bool m_numbersStale = true;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EmployeeSelectionPanel::Buttons)
