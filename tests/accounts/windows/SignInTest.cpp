// The sign-in window and its entry point, driven offscreen over a fresh demo
// program folder (departments 管理部, 财务部 and 生产部; operators 系统管理员
// without a password in 管理部 and 王丽 with password "1234" in 财务部).

#include "SignIn.h"
#include "SignInFixture.h"
#include "TfrmLogin.h"

#include "OperatorPassword.h"
#include "Setup.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// The demo set's names; the lists are searched by these texts, so they must match the stored rows
// exactly.
const QString kAdmin = Setup::kAdministratorName;
const QString kClerk = Setup::kDemoClerkName;
const QString kManagement = QStringLiteral("管理部");
const QString kFinance = QStringLiteral("财务部");
const QString kProduction = QStringLiteral("生产部");

// Every entry of a combo box in list order, selected or not, so it can be compared with a query
// result for both content and order.
QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// A jjgz.ini as an installation might hold it after some editing by hand:
// comments, an extra section, Windows line ends. A null position leaves the
// key out.
QByteArray iniWith(const char* dep, const char* name) {
    // The [Account] values differ from the demo set, so the success test can see them rewritten,
    // while every other byte, comments and CRLF line ends included, has to come back unchanged.
    QByteArray text = "; 计件工资 configuration\r\n"
                      "[Account]\r\n"
                      "Name=旧帐套\r\n"
                      "File=/old/place/旧帐套.mdb\r\n"
                      "\r\n"
                      "[Operator]\r\n"
                      "; positions in the sign-in lists\r\n";
    // Positions are written exactly as given and never checked, so tests can feed values such as
    // "None", "1.5" or "1x".
    if (dep)
        text += QByteArray("Dep.=") + dep + "\r\n";
    if (name)
        text += QByteArray("Name=") + name + "\r\n";
    // [DataBase] comes after the operator keys, so a writer that appended changed keys at the end
    // of the file would not reproduce these bytes.
    text += "\r\n"
            "[Extra]\r\n"
            "Key = Value ; kept as it is\r\n"
            "\r\n"
            "[DataBase]\r\n"
            "DataBaseName=\r\n"
            "Password=pkelmov735y\r\n";
    return text;
}

// Types text key by key, as the keyboard (or an input method) delivers it.
void typeText(QWidget* widget, const QString& text) {
    // Iterating a QString yields UTF-16 units, so each Chinese character here becomes one press
    // and one release whose event text carries the character while the key code stays unknown.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        // sendEvent delivers at once, so the widget has handled each key before the next is sent
        // and no event loop has to run.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// What a message box is expected to show, compared field by field with the fake's last recorded
// entry.
struct ShownMessage {
    QString text, caption;
    MessageIcon icon;
};

const ShownMessage kWrongPassword{QStringLiteral("操作员密码有误！"), QStringLiteral("系统信息"),
                                  MessageIcon::Error};
const ShownMessage kNoOperator{QStringLiteral("请选择操作员！"), QStringLiteral("错误提示"),
                               MessageIcon::Warning};

// Checks only the newest message; callers that care how many were shown compare the count
// themselves. A failed ASSERT returns from this helper only, and the calling test goes on.
void expectLastMessage(const FakeMessages& messages, const ShownMessage& expected) {
    ASSERT_FALSE(messages.shown().isEmpty());
    const auto& last = messages.shown().last();
    EXPECT_EQ(last.text, expected.text);
    EXPECT_EQ(last.caption, expected.caption);
    EXPECT_EQ(last.icon, expected.icon);
}

} // namespace

// Helpers that read the expected lists from the database and drive the window as a user would, so
// the expectations follow the demo rows rather than fixed numbers.
class SignInTest : public SignInFixture {
protected:
    // The departments in the order they were entered, which is the order of
    // the list and what the remembered positions count.
    QStringList departments() { return column(QStringLiteral("select mc from bumen order by rowid")); }
    // The position as the ini stores it, a decimal index into the department list: a department
    // entered second gives "1", an unknown one gives "-1".
    QString positionOf(const QString& department) {
        return QString::number(departments().indexOf(department));
    }
    // The operators one department should list, in the order the window is expected to show them;
    // an empty department name matches no row and gives an empty list, which is what an unselected
    // department shows.
    QStringList operatorsOf(const QString& department) {
        return column(QStringLiteral("select xm from view_czy where mc=:mc order by bm"),
                      {{QStringLiteral(":mc"), department}});
    }

    // Both keys are always written: an empty QString turns into an empty C string, not a null
    // pointer, so the key is present with no value instead of being left out.
    void writePositions(const QString& dep, const QString& name) {
        writeIni(iniWith(dep.toUtf8().constData(), name.toUtf8().constData()));
    }

    // Each call builds a new window from the ini and database as they are now, and shows it so
    // that visibility, geometry and focus can be checked as at start-up.
    std::unique_ptr<TfrmLogin> shownWindow() {
        auto w = makeWindow();
        w->show();
        return w;
    }

    // Setting the index emits the combo's change signals as a user's choice does; a text that is
    // not listed fails the test and returns without touching the selection.
    static void choose(QComboBox* combo, const QString& text) {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }

    // Picks department and operator from the lists, types the password and presses "确定".
    static void signIn(TfrmLogin& w, const QString& department, const QString& name,
                       const QString& password) {
        // The department comes first because choosing it refills the operator list; an operator
        // picked earlier would be lost.
        choose(w.departmentList(), department);
        choose(w.operatorList(), name);
        w.passwordField()->setText(password);
        w.okButton()->click();
    }

    // Clears only the operator in the shared state; the ini and the database keep what an earlier
    // sign-in wrote.
    void signOut() {
        state.operatorCode.clear();
        state.operatorName.clear();
    }

    // A refused attempt keeps the dialog visible and not accepted, with no operator in the shared
    // state.
    void expectSignedOut(const TfrmLogin& w) {
        EXPECT_TRUE(w.isVisible());
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_TRUE(state.operatorCode.isEmpty());
        EXPECT_TRUE(state.operatorName.isEmpty());
    }

    // Success hides the dialog with Accepted and leaves the operator's code and name in the shared
    // state.
    void expectSignedIn(const TfrmLogin& w, const QString& code, const QString& name) {
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(state.operatorCode, code);
        EXPECT_EQ(state.operatorName, name);
    }
};

TEST_F(SignInTest, WindowShowsTheControlsInOrder) {
    auto w = shownWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("身份校验(初始密码为空)"));
    const Qt::WindowFlags flags = w->windowFlags();
    // A title bar without a close button: with CustomizeWindowHint set, Qt shows only the hints
    // that are set explicitly.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));

    // Controls are found by object name, so renaming one breaks these lookups.
    auto* dep = w->findChild<QComboBox*>(QStringLiteral("ComboDep"));
    auto* name = w->findChild<QComboBox*>(QStringLiteral("ComboName"));
    auto* password = w->findChild<QLineEdit*>(QStringLiteral("EditPassword"));
    auto* account = w->findChild<QLabel*>(QStringLiteral("LabelAccount"));
    auto* ok = w->findChild<QPushButton*>(QStringLiteral("Ok"));
    auto* cancel = w->findChild<QPushButton*>(QStringLiteral("Cancel"));
    ASSERT_TRUE(dep && name && password && account && ok && cancel);
    // The department list accepts typed names; the operator list only offers its entries.
    EXPECT_TRUE(dep->isEditable());
    EXPECT_FALSE(name->isEditable());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(account->text(), Setup::kDemoSetName);
    // In Qt button text an ampersand marks the following letter as the access key, here Alt+S and
    // Alt+C.
    EXPECT_EQ(ok->text(), QStringLiteral("确定&s"));
    EXPECT_EQ(cancel->text(), QStringLiteral("取消&c"));

    // Each caption sits left of its control, and the rows run top to bottom.
    const QList<QPair<QString, QWidget*>> rows{{QStringLiteral("操作员部门:"), dep},
                                               {QStringLiteral("操作员名称:"), name},
                                               {QStringLiteral("操作员密码:"), password},
                                               {QStringLiteral("帐套名称:"), account}};
    // Starts at -1 so that a first control placed at y 0 still passes the strictly-greater check.
    int previousY = -1;
    for (const auto& [caption, control] : rows) {
        SCOPED_TRACE(caption.toStdString());
        QLabel* label = nullptr;
        // If two labels carried the same caption, the last one found would be used.
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == caption)
                label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_LT(label->geometry().right(), control->geometry().left());
        EXPECT_GT(control->geometry().top(), previousY);
        previousY = control->geometry().top();
    }
    // The buttons sit below the last row.
    EXPECT_GT(ok->geometry().top(), previousY);

    // Centred on the screen.
    const QPoint screenCentre = w->screen()->availableGeometry().center();
    // The frame centre may be off the screen centre by at most 2 pixels in x and y together, which
    // leaves room for an odd-sized window or screen.
    EXPECT_LE((w->frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST_F(SignInTest, FirstStartWithoutRememberedPositionsPreselectsNothing) {
    writeIni(iniWith(nullptr, nullptr));
    auto w = shownWindow();
    EXPECT_EQ(items(w->departmentList()), departments());
    EXPECT_EQ(items(w->departmentList()).size(), 3);
    // Index -1 with empty text means no department is chosen, and so no operators are loaded.
    EXPECT_EQ(w->departmentList()->currentIndex(), -1);
    EXPECT_EQ(w->departmentList()->currentText(), QString());
    EXPECT_EQ(w->operatorList()->count(), 0);
    // The password field gets no focus while there is no operator to type it for.
    EXPECT_NE(w->focusWidget(), w->passwordField());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(SignInTest, RememberedPositionsSelectDepartmentAndOperator) {
    struct Case {
        QString dep, name;
        QString expectedDep, expectedOperator; // empty: nothing selected
    };
    // One past the last index: with three departments this is "3".
    const QString beyond = QString::number(departments().size());
    // Only a whole number within the list selects a department; "None", negatives, fractions,
    // trailing letters and an empty value select nothing. A department chosen with an operator
    // position that is missing, negative or beyond its list shows its operators but selects none.
    const QList<Case> cases{
        {positionOf(kManagement), QStringLiteral("0"), kManagement, kAdmin},
        {positionOf(kFinance), QStringLiteral("0"), kFinance, kClerk},
        {positionOf(kFinance), QStringLiteral("1"), kFinance, {}},
        {positionOf(kManagement), QStringLiteral("None"), kManagement, {}},
        {positionOf(kManagement), QStringLiteral("-1"), kManagement, {}},
        {QStringLiteral("None"), QStringLiteral("0"), {}, {}},
        {beyond, QStringLiteral("0"), {}, {}},
        {QStringLiteral("-1"), QStringLiteral("0"), {}, {}},
        {QStringLiteral("1.5"), QStringLiteral("0"), {}, {}},
        {QStringLiteral("1x"), QStringLiteral("0"), {}, {}},
        {QString(), QStringLiteral("0"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(("Dep.=" + c.dep + " Name=" + c.name).toStdString());
        writePositions(c.dep, c.name);
        auto w = shownWindow();
        EXPECT_EQ(items(w->departmentList()), departments());
        EXPECT_EQ(w->departmentList()->currentText(), c.expectedDep);
        // indexOf on an empty text gives -1, the same as an unselected list.
        EXPECT_EQ(w->departmentList()->currentIndex(), departments().indexOf(c.expectedDep));
        // With no department chosen, the operator list must be empty, since operatorsOf finds no
        // rows for an empty name.
        EXPECT_EQ(items(w->operatorList()), operatorsOf(c.expectedDep));
        EXPECT_EQ(w->operatorList()->currentText(), c.expectedOperator);
        // With an operator shown the password is what is left to type.
        EXPECT_EQ(w->focusWidget() == w->passwordField(), !c.expectedOperator.isEmpty());
    }
    // Unusable positions are ignored without any message.
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(SignInTest, NextStartPreselectsTheOperatorWhoSignedIn) {
    writeIni(iniWith(nullptr, nullptr));
    auto first = shownWindow();
    signIn(*first, kFinance, kClerk, Setup::kDemoClerkPassword);
    // The clerk's code in the demo data is "2".
    expectSignedIn(*first, QStringLiteral("2"), kClerk);

    auto next = shownWindow();
    EXPECT_EQ(next->departmentList()->currentText(), kFinance);
    EXPECT_EQ(next->operatorList()->currentText(), kClerk);
    EXPECT_EQ(next->focusWidget(), next->passwordField());
    // Only the two positions are carried to the next start, never the password.
    EXPECT_TRUE(next->passwordField()->text().isEmpty());
}

TEST_F(SignInTest, ChangingTheDepartmentRefillsTheOperatorsWithNoneSelected) {
    writePositions(positionOf(kManagement), QStringLiteral("0"));
    auto w = shownWindow();
    // ASSERT because the rest of the test needs an operator selected before the department
    // changes.
    ASSERT_EQ(w->operatorList()->currentText(), kAdmin);

    choose(w->departmentList(), kFinance);
    EXPECT_EQ(items(w->operatorList()), QStringList{kClerk});
    // The refilled list starts with nothing selected, even though it has a single entry, so an
    // earlier choice cannot carry over.
    EXPECT_EQ(w->operatorList()->currentIndex(), -1);

    // Typing a department name works like choosing it; an unknown name lists nobody.
    struct Typed {
        QString text;
        QStringList operators;
    };
    // A name not in the list empties the operators, and typing kFinance after it refills them.
    const QList<Typed> typed{{kManagement, {kAdmin}}, {QStringLiteral("车间"), {}}, {kFinance, {kClerk}}};
    QLineEdit* edit = w->departmentList()->lineEdit();
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text.toStdString());
        // Clearing first makes each typed name the whole text instead of being added to the
        // previous one.
        edit->clear();
        typeText(edit, t.text);
        EXPECT_EQ(w->departmentList()->currentText(), t.text);
        EXPECT_EQ(items(w->operatorList()), t.operators);
        EXPECT_EQ(w->operatorList()->currentIndex(), -1);
        EXPECT_EQ(items(w->departmentList()), departments()); // typing adds no entries
    }
}

TEST_F(SignInTest, OkWithoutAnOperatorAsksForOne) {
    writeIni(iniWith(nullptr, nullptr));
    auto w = shownWindow();
    // A password alone is not enough; the missing operator is reported.
    w->passwordField()->setText(QStringLiteral("1234"));
    w->okButton()->click();
    expectLastMessage(messages, kNoOperator);
    expectSignedOut(*w);

    // After a department change nobody is selected either.
    choose(w->departmentList(), kFinance);
    w->okButton()->click();
    // Each click reports again, so there are now two messages.
    EXPECT_EQ(messages.shown().size(), 2);
    expectLastMessage(messages, kNoOperator);
    expectSignedOut(*w);
    // A refused attempt leaves the ini exactly as it was written.
    EXPECT_EQ(iniBytes(), iniWith(nullptr, nullptr));
}

// One scripted series of attempts for one operator; code is the operator code expected once an
// attempt is accepted.
struct PasswordCase {
    const char* label;
    const char* prepare;     // run on the account set before the window opens
    const char* newPassword; // given to the operator before the window opens
    QString department, name;
    struct Attempt {
        QString typed;
        bool accepted;
    };
    // Tried in order; in every case only the last attempt is accepted, since a success closes the
    // window.
    QList<Attempt> attempts;
    QString code;
};

// gtest prints parameters through this in failure messages, so they show the case label instead of
// raw bytes.
void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << c.label;
}

// Each parameter gets a fresh fixture, so a prepare statement or new password in one case does not
// carry into the next.
class SignInPasswordTest : public SignInTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(SignInPasswordTest, WrongPasswordsKeepTheWindowOpenUntilTheRightOne) {
    const PasswordCase& c = GetParam();
    // Runs as plain SQL before the window reads anything.
    if (c.prepare)
        exec(QString::fromUtf8(c.prepare));
    // The new password is stored in OperatorPassword's stored form, as the window expects, not as
    // plain text.
    if (c.newPassword)
        exec(QStringLiteral("update czy set kl=:kl where xm=:xm"),
             {{QStringLiteral(":kl"), OperatorPassword::storedForm(QString::fromUtf8(c.newPassword))},
              {QStringLiteral(":xm"), c.name}});
    auto w = shownWindow();
    choose(w->departmentList(), c.department);
    choose(w->operatorList(), c.name);
    // Counts refused attempts; each one must add exactly one message, so the message total equals
    // this count after every click.
    int wrong = 0;
    for (const auto& attempt : c.attempts) {
        SCOPED_TRACE("typed \"" + attempt.typed.toStdString() + "\"");
        w->passwordField()->setText(attempt.typed);
        w->okButton()->click();
        if (attempt.accepted) {
            expectSignedIn(*w, c.code, c.name);
        } else {
            ++wrong;
            expectLastMessage(messages, kWrongPassword);
            expectSignedOut(*w);
            // A refused password is not cleared from the field.
            EXPECT_EQ(w->passwordField()->text(), attempt.typed); // the typed password stays
        }
        EXPECT_EQ(messages.shown().size(), wrong);
    }
}

// The cases cover an empty stored password, where any typed text, even one space, is refused; a
// null one, which counts as empty; and set passwords where length, a trailing space and letter
// case all matter. Each instance is named by its label, so labels must be valid gtest name
// characters.
INSTANTIATE_TEST_SUITE_P(
    Passwords, SignInPasswordTest,
    ::testing::Values(
        PasswordCase{
            "AdministratorWithoutPassword", nullptr, nullptr, kManagement, kAdmin, {{QString(), true}}, "1"},
        PasswordCase{"EmptyPasswordRefusesTypedText",
                     nullptr,
                     nullptr,
                     kManagement,
                     kAdmin,
                     {{QStringLiteral("x"), false}, {QStringLiteral(" "), false}, {QString(), true}},
                     "1"},
        PasswordCase{"NullPasswordCountsAsEmpty",
                     "update czy set kl=null where bm=1",
                     nullptr,
                     kManagement,
                     kAdmin,
                     {{QStringLiteral("1234"), false}, {QString(), true}},
                     "1"},
        PasswordCase{
            "ClerkWithPassword", nullptr, nullptr, kFinance, kClerk, {{QStringLiteral("1234"), true}}, "2"},
        PasswordCase{"TwoWrongTriesThenTheRightOne",
                     nullptr,
                     nullptr,
                     kFinance,
                     kClerk,
                     {{QStringLiteral("123"), false},
                      {QStringLiteral("12345"), false},
                      {QStringLiteral("1234"), true}},
                     "2"},
        PasswordCase{"EveryCharacterCounts",
                     nullptr,
                     "abc",
                     kFinance,
                     kClerk,
                     {{QString(), false},
                      {QStringLiteral("abc "), false},
                      {QStringLiteral("ABC"), false},
                      {QStringLiteral("abc"), true}},
                     "2"}),
    [](const ::testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.label); });

TEST_F(SignInTest, StoredPasswordIsAHashAndNeverComparedAsText) {
    const QString stored =
        scalar(QStringLiteral("select kl from czy where xm=:xm"), {{QStringLiteral(":xm"), kClerk}});
    // The stored value is an encoded Argon2id hash, recognised by its prefix.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(stored, Setup::kDemoClerkPassword);

    // Typing the stored text itself must not sign in.
    auto w = shownWindow();
    // Typing the stored hash is refused, which shows the typed text is hashed and checked rather
    // than compared as text.
    signIn(*w, kFinance, kClerk, stored);
    expectLastMessage(messages, kWrongPassword);
    expectSignedOut(*w);

    // A password kept as plain text in the table (never written by this
    // program) does not sign in with that text either.
    exec(QStringLiteral("update czy set kl='plain' where bm=2"));
    // The same window is reused, since a refused attempt leaves it open for another try.
    signIn(*w, kFinance, kClerk, QStringLiteral("plain"));
    expectLastMessage(messages, kWrongPassword);
    expectSignedOut(*w);
}

TEST_F(SignInTest, FirstOfTwoOperatorsWithOneNameDecides) {
    // A second operator with the clerk's name and another password; the ASSERT confirms it got
    // code 3, after the demo clerk's 2.
    exec(QStringLiteral("insert into czy(xm, kl, bumen) values(:xm, :kl, 3)"),
         {{QStringLiteral(":xm"), kClerk},
          {QStringLiteral(":kl"), OperatorPassword::storedForm(QStringLiteral("abcd"))}});
    ASSERT_EQ(column(QStringLiteral("select bm from czy where xm=:xm"), {{QStringLiteral(":xm"), kClerk}}),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));

    // Whichever department the name was picked in, the first row's password and code count.
    for (const QString& department : {kFinance, kProduction}) {
        SCOPED_TRACE(department.toStdString());
        // Without this, the first pass's success would leave a code in the state and the second
        // pass's refused-attempt checks would fail.
        signOut();
        auto w = shownWindow();
        signIn(*w, department, kClerk, QStringLiteral("abcd"));
        // The new row's password is refused in both departments; only the first row's password
        // signs in, with code "2".
        expectLastMessage(messages, kWrongPassword);
        expectSignedOut(*w);
        w->passwordField()->setText(Setup::kDemoClerkPassword);
        w->okButton()->click();
        expectSignedIn(*w, QStringLiteral("2"), kClerk);
    }
}

TEST_F(SignInTest, OperatorRenamedMeanwhileCannotSignIn) {
    writePositions(positionOf(kManagement), QStringLiteral("0"));
    auto w = shownWindow();
    ASSERT_EQ(w->operatorList()->currentText(), kAdmin);
    // The rename comes after the list was filled, so the window still offers the old name; looking
    // up that name finds no row, and it is reported as a wrong password.
    exec(QStringLiteral("update czy set xm='别人' where bm=1"));
    w->okButton()->click();
    expectLastMessage(messages, kWrongPassword);
    expectSignedOut(*w);
}

TEST_F(SignInTest, SuccessChangesExactlyTheFourKeysOfTheIni) {
    // The department may be chosen from the list or typed in full.
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed department" : "chosen department");
        signOut();
        // Both positions start as "None", so any change in the file comes from the sign-in.
        writeIni(iniWith("None", "None"));
        auto w = shownWindow();
        if (typed) {
            typeText(w->departmentList()->lineEdit(), kFinance);
            choose(w->operatorList(), kClerk);
            w->passwordField()->setText(Setup::kDemoClerkPassword);
            w->okButton()->click();
        } else {
            signIn(*w, kFinance, kClerk, Setup::kDemoClerkPassword);
        }
        expectSignedIn(*w, QStringLiteral("2"), kClerk);

        // The expected file is the original bytes with the positions set to kFinance's index and
        // "0" for its first operator, and the two [Account] values replaced by the demo set's name
        // and file; comments, the [Extra] line's spacing and CRLF line ends stay as they were.
        QByteArray expected = iniWith(positionOf(kFinance).toUtf8().constData(), "0");
        expected.replace("Name=旧帐套", "Name=" + Setup::kDemoSetName.toUtf8());
        expected.replace("File=/old/place/旧帐套.mdb", "File=" + state.accountFile.toUtf8());
        EXPECT_EQ(iniBytes(), expected);
        // The typed password never reaches the ini.
        EXPECT_FALSE(iniBytes().contains(Setup::kDemoClerkPassword.toUtf8()));
    }
}

TEST_F(SignInTest, ApplicationStateGetsCodeAndNameButNoPassword) {
    auto w = shownWindow();
    signIn(*w, kFinance, kClerk, Setup::kDemoClerkPassword);
    expectSignedIn(*w, QStringLiteral("2"), kClerk);
    const QString stored = scalar(QStringLiteral("select kl from czy where bm=2"));
    // Every text field of the shared state after a sign-in; none may hold the plain password or
    // its stored form.
    const QStringList kept{state.programFolder,     state.accountName,     state.accountFile,
                           state.operatorCode,      state.operatorName,    state.company.name,
                           state.company.shortName, state.company.address, state.company.tel,
                           state.company.fax,       state.company.manager, state.skinFile};
    for (const QString& value : kept) {
        EXPECT_FALSE(value.contains(Setup::kDemoClerkPassword)) << value.toStdString();
        EXPECT_FALSE(value.contains(stored)) << value.toStdString();
    }
}

TEST_F(SignInTest, CancelWritesNothing) {
    // Positions "0" and "0" differ from the choices made below, so any write on cancel would show
    // in the bytes.
    writeIni(iniWith("0", "0"));
    const QByteArray before = iniBytes();
    auto w = shownWindow();
    choose(w->departmentList(), kFinance);
    choose(w->operatorList(), kClerk);
    w->passwordField()->setText(Setup::kDemoClerkPassword);
    w->cancelButton()->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(iniBytes(), before);
    EXPECT_TRUE(state.operatorCode.isEmpty());
    EXPECT_TRUE(state.operatorName.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(SignInTest, WithoutIniNothingIsPreselectedAndNoFileIsMade) {
    // The fixture creates the ini; the test only means something if removing it succeeds.
    ASSERT_TRUE(QFile::remove(iniPath()));
    auto w = shownWindow();
    EXPECT_EQ(w->departmentList()->currentIndex(), -1);
    EXPECT_EQ(w->operatorList()->count(), 0);
    signIn(*w, kManagement, kAdmin, QString());
    expectSignedIn(*w, QStringLiteral("1"), kAdmin);
    // A successful sign-in does not create an ini that is missing.
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(SignInTest, EnterWalksThroughTheFieldsAndSignsIn) {
    writeIni(iniWith(nullptr, nullptr));
    auto w = shownWindow();
    // Key clicks go to the focused widget, which needs the window to be active;
    // qWaitForWindowActive waits for the window system to confirm it.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->departmentList()->setFocus();

    // Enter takes the focus from field to field; in the password, empty
    // here, it presses 确定 at once.
    choose(w->departmentList(), kManagement);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->operatorList());
    // Return in the editable department list must not add its text as a new entry.
    EXPECT_EQ(items(w->departmentList()), departments());
    choose(w->operatorList(), kAdmin);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->passwordField());
    // Enter from the keypad acts like Return here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    expectSignedIn(*w, QStringLiteral("1"), kAdmin);
}

TEST_F(SignInTest, DatabaseErrorsAreShownAndTheListsKeepWhatWasFilled) {
    struct Case {
        const char* label;
        const char* breakIt;
        bool departmentsFilled;
        int errors;
    };
    // With the operator view gone, only the operators are lost and one error is shown; with the
    // department table gone, the department list stays empty and two errors are shown.
    const QList<Case> cases{
        {"operator view missing", "drop view view_czy", true, 1},
        {"department table missing", "drop table bumen", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, because the counts belong to one window.
        messages.clear();
        writePositions(positionOf(kManagement), QStringLiteral("0"));
        const QStringList before = departments();
        // The schema is broken after the positions are written, so the window tries to fill and
        // preselect from objects that are missing.
        exec(QString::fromUtf8(c.breakIt));
        auto w = shownWindow();
        EXPECT_EQ(items(w->departmentList()), c.departmentsFilled ? before : QStringList{});
        EXPECT_EQ(w->operatorList()->count(), 0);
        ASSERT_EQ(messages.shown().size(), c.errors);
        for (const auto& shown : messages.shown()) {
            EXPECT_FALSE(shown.text.isEmpty());
            // Database errors use the application title as caption and the error icon, unlike the
            // sign-in's own messages.
            EXPECT_EQ(shown.caption, kApplicationTitle);
            EXPECT_EQ(shown.icon, MessageIcon::Error);
        }
        // With no operator loaded, OK can only report the missing operator.
        w->okButton()->click();
        expectLastMessage(messages, kNoOperator);
        expectSignedOut(*w);
    }
}

TEST_F(SignInTest, EntryPointIsTrueOnlyAfterASuccessfulSignIn) {
    struct Case {
        const char* label;
        bool confirm;
    };
    for (const Case c : {Case{"signed in", true}, Case{"cancelled", false}}) {
        SCOPED_TRACE(c.label);
        signOut();
        // Shows that the timer callback really ran and found a visible sign-in window.
        bool found = false;
        // Acts in the modal window once its event loop runs.
        QTimer::singleShot(0, [&] {
            // The modal dialog is a top-level widget; every other top-level widget fails the cast
            // and is skipped.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* w = qobject_cast<TfrmLogin*>(top);
                if (!w || !w->isVisible())
                    continue;
                found = true;
                if (c.confirm)
                    signIn(*w, kFinance, kClerk, Setup::kDemoClerkPassword);
                else
                    w->cancelButton()->click();
                // A window that failed to close would hold the test forever.
                if (w->isVisible()) {
                    ADD_FAILURE() << "the sign-in window stayed open";
                    // reject ends the modal loop so that runSignIn returns and the test can go on.
                    w->reject();
                }
            }
        });
        // Blocks in the dialog's modal loop until the timer callback has confirmed or cancelled.
        const bool result = runSignIn(dm, state, services);
        EXPECT_TRUE(found);
        EXPECT_EQ(result, c.confirm);
        // Only a confirmed sign-in leaves an operator name behind.
        EXPECT_EQ(state.operatorName, c.confirm ? kClerk : QString());
    }
}
