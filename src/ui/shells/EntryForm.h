#pragma once

#include "ModelRoles.h"
#include "UiServices.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QDate;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StatusPanels;

// One row of an entry window's box column, as the window declares it
// (with designated initializers: {.caption = ..., .objectName = ..., .kind = ...}).
struct EntryField {
    enum class Kind {
        Text,   // a line box
        Number, // a line box, right-aligned, taking only numbers
        Date,   // a date with a calendar, shown as 2024年5月6日
        Remark, // a text of several lines; Tab leaves it
        Own,    // a widget the window made (a box with its pick button, a hint)
    };
    QString caption{};
    QString objectName{};
    Kind kind = Kind::Text;
    // Shown, never typed into, and left out of the tab order.
    bool readOnly = false;
    // Number: what may be typed; `pattern`, when given, takes its place (a
    // regular expression the whole text matches while it is typed).
    NumberKind number = NumberKind::Decimal;
    QString pattern{};
    // Text: the most characters; Remark: the lines shown.
    int size = 0;
    // Own: the window's widget, and the part of it that takes the focus
    // (none: Tab passes it by).
    QWidget* widget = nullptr;
    QWidget* focus = nullptr;
};

// The shell of an entry window: the window lays out its boxes in
// contentLayout(); the shell runs each box's look-up when the focus leaves it,
// runs the save checks in order, makes Enter move to the next box and keeps a
// status bar of text panels.
class EntryForm : public QWidget {
    Q_OBJECT
public:
    EntryForm(UiServices& services, const QString& title, QWidget* parent = nullptr);

    // Run when the focus leaves `box` (not for a drop-down of its own): it may
    // fill other boxes and labels, and returns an empty text to accept the
    // box or the message that refuses it; a refused box gets the focus back.
    using LookUp = std::function<QString(const QString& text)>;
    void setLookUp(QLineEdit* box, LookUp lookUp);
    // A check before saving: when `passes` says no, `message` is shown and
    // `focus` gets the focus. Checks run in the order they were added.
    void addSaveCheck(std::function<bool()> passes, const QString& message, QWidget* focus);
    // Runs the checks; false at the first that fails.
    bool checkBeforeSave();
    // Lets only numbers of `kind` be typed into `box`.
    static void makeNumberBox(QLineEdit* box, NumberKind kind);

    // Lays the fields out as a column of captioned boxes at a readable
    // width, in the order given, with `buttons` in a row under them on the
    // right (none of them a default button). Tab goes through the editable
    // fields in that order and then to the first button; the first editable
    // field gets the focus.
    void setFields(const QList<EntryField>& fields, const QList<QPushButton*>& buttons);
    // The widget of one field, named by its object name: what setFields
    // lays out, for a window that lays its boxes out itself.
    static QWidget* makeField(const EntryField& field, QWidget* owner);
    // The boxes setFields made, by object name.
    QLineEdit* lineBox(const QString& objectName) const;
    QDateTimeEdit* dateBox(const QString& objectName) const;
    QPlainTextEdit* remarkBox(const QString& objectName) const;

    // Whether a record dated `workDate` may be saved: a date after today is
    // asked about once ("加工日期晚于今天，确定吗?").
    bool confirmWorkDate(const QDate& workDate);

    // After a save: "保存成功!" in the status bar and the window's reset, or
    // "保存失败!" with every box as it was.
    void saveSucceeded();
    void saveFailed();

    QBoxLayout* contentLayout() const { return m_content; }
    StatusPanels* statusBar() const { return m_statusBar; }
    // The first status panel always exists and takes the spare width.
    void setStatusText(const QString& text);
    QString statusText() const;
    QLabel* addStatusPanel(const QString& text);
    UiServices& services() const { return m_services; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // What a successful save leaves for the next record: the window clears
    // the boxes that change from record to record and puts the focus back.
    virtual void resetEntry() {}

private:
    static QWidget* makeBox(const EntryField& field, QWidget* owner);

    struct Check {
        std::function<bool()> passes;
        QString message;
        QWidget* focus;
    };
    UiServices& m_services;
    QBoxLayout* m_content;
    StatusPanels* m_statusBar;
    QHash<QString, QWidget*> m_fields;
    QHash<QObject*, LookUp> m_lookUps;
    QList<Check> m_checks;
    bool m_refusing = false;
};
