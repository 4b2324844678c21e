/*
 * Builds the sign-in dialog: a painted banner, an editable department list, an operator list, a
 * masked password field and the account-set name. The constructor fills both lists from
 * OperatorDirectory and preselects the positions read from the Operator section of the ini file at
 * AppState::iniPath; editing the department text refills the operators. OK asks
 * OperatorDirectory::signIn to check the chosen name and password. On success it stores the
 * operator's code and name in AppState, writes the positions and account back to an existing ini
 * file and accepts. Database failures are reported.
 */
#include "TfrmLogin.h"

#include "AppState.h"
#include "DbError.h"
#include "EnterMovesFocus.h"
#include "IniFile.h"
#include "Messages.h"
#include "OperatorDirectory.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "UiServices.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The coloured band across the top of the window: a padlock emblem and the
// program's name.
class SignInBanner : public QWidget {
public:
    explicit SignInBanner(QWidget* parent) : QWidget(parent) { setFixedHeight(72); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs diagonally from the top-left corner to the bottom-right one.
        QLinearGradient band(0, 0, width(), height());
        band.setColorAt(0.0, QColor(0x1f, 0x4e, 0x8c));
        band.setColorAt(1.0, QColor(0x3a, 0x86, 0xc8));
        p.fillRect(rect(), band);

        // A faint arc for depth.
        p.setPen(QPen(QColor(255, 255, 255, 28), 18));
        // The circle's centre lies below the band's bottom edge, so only the upper part of the arc
        // falls inside the widget.
        p.drawEllipse(QPointF(width() - 40, height() + 10), 70, 70);

        m_padlock.paint(&p, QRect(20, 13, 34, 43));

        QFont title = font();
        // The title is 35% larger than the widget font and bold; the subtitle below uses the plain
        // font.
        title.setPointSizeF(title.pointSizeF() * 1.35);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRectF(68, 10, width() - 76, 30), Qt::AlignLeft | Qt::AlignVCenter, kApplicationTitle);
        QFont sub = font();
        p.setFont(sub);
        p.setPen(QColor(0xdc, 0xe9, 0xf7));
        p.drawText(QRectF(68, 40, width() - 76, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("请选择操作员并输入密码"));
    }

private:
    const QIcon m_padlock{QStringLiteral(":/images/padlock.svg")};
};

// A position read from jjgz.ini: a whole number within the list, else none.
int positionIn(const QString& text, int count) {
    bool ok = false;
    const int n = text.toInt(&ok);
    // For example "2" with 5 entries gives 2, while "5", "-1" or a non-number gives -1, which
    // setCurrentIndex takes as no selection.
    return ok && n >= 0 && n < count ? n : -1;
}

const QString kIniOperator = QStringLiteral("Operator");

} // namespace

TfrmLogin::TfrmLogin(TDataModule1& dm, AppState& state, UiServices& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_state(state), m_ui(ui) {
    setWindowTitle(QStringLiteral("身份校验(初始密码为空)"));
    // Only a title bar: the window closes through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildControls();

    IniFile ini(m_state.iniPath());
    ini.load(); // a missing file reads as absent keys
    // Positions are kept as text and checked by positionIn against the lists as they are now, so a
    // stale position selects nothing.
    const QString depPosition = ini.value(kIniOperator, QStringLiteral("Dep."));
    const QString namePosition = ini.value(kIniOperator, QStringLiteral("Name"));

    fillDepartments(depPosition);
    // Operators are listed for whatever department text the preselection left, before the
    // remembered operator position is applied to that list.
    fillOperators(m_comboDep->currentText());
    m_comboName->setCurrentIndex(positionIn(namePosition, m_comboName->count()));
    m_labelAccount->setText(m_state.accountName);

    // Typing or choosing a department lists its operators.
    connect(m_comboDep, &QComboBox::editTextChanged, this,
            [this](const QString& text) { fillOperators(text); });
    connect(m_ok, &QPushButton::clicked, this, &TfrmLogin::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    EnterMovesFocus::install(this);
    // Enter in the password signs in, also with an empty password.
    EnterMovesFocus::submitOnEnter(m_editPassword);
}

void TfrmLogin::buildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The dialog is sized by its layout and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->addWidget(new SignInBanner(this));

    auto* form = new QGridLayout;
    form->setContentsMargins(28, 20, 28, 12);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    form->setColumnMinimumWidth(1, 220);

    auto addRow = [&](int row, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
    };

    m_comboDep = new QComboBox(this);
    m_comboDep->setObjectName(QStringLiteral("ComboDep"));
    // Editable so a department can be typed; NoInsert keeps typed text out of the list items.
    m_comboDep->setEditable(true);
    m_comboDep->setInsertPolicy(QComboBox::NoInsert);
    addRow(0, QStringLiteral("操作员部门:"), m_comboDep);

    m_comboName = new QComboBox(this);
    m_comboName->setObjectName(QStringLiteral("ComboName"));
    addRow(1, QStringLiteral("操作员名称:"), m_comboName);

    m_editPassword = new QLineEdit(this);
    m_editPassword->setObjectName(QStringLiteral("EditPassword"));
    m_editPassword->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", as the users know it.
    m_editPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    addRow(2, QStringLiteral("操作员密码:"), m_editPassword);

    m_labelAccount = new QLabel(this);
    m_labelAccount->setObjectName(QStringLiteral("LabelAccount"));
    m_labelAccount->setTextInteractionFlags(Qt::NoTextInteraction);
    m_labelAccount->setStyleSheet(QStringLiteral("color: #1f4e8c; font-weight: bold;"));
    auto* accountCaption = new QLabel(QStringLiteral("帐套名称:"), this);
    accountCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addWidget(accountCaption, 3, 0);
    form->addWidget(m_labelAccount, 3, 1);
    outer->addLayout(form);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* lineBox = new QHBoxLayout;
    lineBox->setContentsMargins(12, 0, 12, 0);
    lineBox->addWidget(line);
    outer->addLayout(lineBox);

    m_ok = new QPushButton(QStringLiteral("确定&s"), this);
    m_ok->setObjectName(QStringLiteral("Ok"));
    // OK is the default button; Enter in the password field is also bound by submitOnEnter in the
    // constructor.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消&c"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(28, 10, 28, 16);
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);

    // Tab follows the rows from top to bottom: department, operator, password, OK, Cancel.
    setTabOrder(m_comboDep, m_comboName);
    setTabOrder(m_comboName, m_editPassword);
    setTabOrder(m_editPassword, m_ok);
    setTabOrder(m_ok, m_cancel);
}

void TfrmLogin::fillDepartments(const QString& preselect) {
    // Blocked so clearing and refilling do not emit editTextChanged for each intermediate text.
    QSignalBlocker block(m_comboDep);
    m_comboDep->clear();
    try {
        // On a DbError the list stays empty, and the preselection then selects nothing.
        m_comboDep->addItems(OperatorDirectory(m_dm).departments());
    } catch (const DbError& e) {
        m_ui.messages.error(failureText(QStringLiteral("登录"), e));
    }
    m_comboDep->setCurrentIndex(positionIn(preselect, m_comboDep->count()));
}

void TfrmLogin::fillOperators(const QString& department) {
    m_comboName->clear();
    try {
        m_comboName->addItems(OperatorDirectory(m_dm).operatorsOf(department));
    } catch (const DbError& e) {
        m_ui.messages.error(failureText(QStringLiteral("登录"), e));
    }
    // No operator is preselected here; the constructor applies the remembered position afterwards.
    m_comboName->setCurrentIndex(-1);
}

void TfrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        // Centred on the parent's screen, else the primary one, and only on the first show.
        QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // When a remembered operator is already chosen, the cursor starts in the password field.
    if (m_comboName->currentIndex() >= 0)
        m_editPassword->setFocus();
}

int TfrmLogin::selectedDepartment() const {
    const QString text = m_comboDep->currentText();
    const int current = m_comboDep->currentIndex();
    // The current index counts only while the edit text still equals that entry; typed text is
    // looked up exactly and case-sensitively.
    if (current >= 0 && m_comboDep->itemText(current) == text)
        return current;
    return m_comboDep->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TfrmLogin::onOk() {
    const int chosen = m_comboName->currentIndex();
    if (chosen < 0) {
        m_ui.messages.show(QStringLiteral("请选择操作员！"), QStringLiteral("错误提示"),
                           MessageIcon::Warning);
        return;
    }

    std::optional<OperatorDirectory::Operator> signedIn;
    try {
        // Only the operator name and password are passed; the department only narrows the name
        // list.
        signedIn = OperatorDirectory(m_dm).signIn(m_comboName->itemText(chosen), m_editPassword->text());
    } catch (const DbError& e) {
        m_ui.messages.error(failureText(QStringLiteral("登录"), e));
        return;
    }
    if (!signedIn) {
        m_ui.messages.show(QStringLiteral("操作员密码有误！"), QStringLiteral("系统信息"),
                           MessageIcon::Error);
        m_editPassword->setFocus();
        // The wrong password is selected so the next keystrokes replace it.
        m_editPassword->selectAll();
        return;
    }

    m_state.operatorCode = signedIn->code;
    m_state.operatorName = signedIn->name;
    rememberChoices();
    accept();
}

void TfrmLogin::rememberChoices() {
    const QString path = m_state.iniPath();
    // The ini file is never created here: without an existing file nothing is remembered.
    if (!IniFile(path).exists())
        return;
    QString error;
    // Both positions are written as numbers; a typed department matching no entry is stored as -1,
    // which positionIn reads back as no selection.
    const bool saved =
        IniFile::update(path,
                        {{kIniOperator, QStringLiteral("Dep."), QString::number(selectedDepartment())},
                         {kIniOperator, QStringLiteral("Name"), QString::number(m_comboName->currentIndex())},
                         {QStringLiteral("Account"), QStringLiteral("Name"), m_state.accountName},
                         {QStringLiteral("Account"), QStringLiteral("File"), m_state.accountFile}},
                        &error);
    // The sign-in stands; only the remembered choices are lost.
    if (!saved)
        m_ui.messages.error(QStringLiteral("无法写入配置文件 jjgz.ini：") + error);
}
