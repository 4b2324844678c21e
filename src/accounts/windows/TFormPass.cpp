/*
 * Lets the signed-in operator replace his password through two masked fields in a fixed-size
 * dialog that is deleted when closed. Confirm checks that both entries match and fit kMaxLength.
 * It then passes the text and the operator code from the application state to
 * OperatorDirectory::setPassword and reports each outcome through the shared Messages service.
 * Only a stored password accepts the dialog; any refusal leaves it open for another try.
 */
#include "TFormPass.h"

#include "AppState.h"
#include "DbError.h"
#include "EnterMovesFocus.h"
#include "Messages.h"
#include "OperatorDirectory.h"
#include "ShowErrors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* passwordField(const QString& objectName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", as in the sign-in window.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edit->setMinimumWidth(200);
    return edit;
}

} // namespace

TFormPass::TFormPass(WindowContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_new(passwordField(QStringLiteral("EditNew"), this)),
      m_repeated(passwordField(QStringLiteral("EditRepeat"), this)),
      m_ok(new QPushButton(QStringLiteral("确认&S"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消&C"), this)) {
    setObjectName(QStringLiteral("TFormPass"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("口令修改"));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("新口令"), m_new);
    form->addRow(QStringLiteral("重新录入新口令"), m_repeated);

    m_ok->setObjectName(QStringLiteral("Ok"));
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    // No button is auto-default, so Enter in a field is left to EnterMovesFocus instead of
    // pressing OK or Cancel.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    // The dialog keeps the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TFormPass::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    EnterMovesFocus::install(this);
}

void TFormPass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring happens on the first show only, so a later show keeps the current position.
    if (m_centred)
        return;
    m_centred = true;
    if (QWidget* owner = parentWidget()) {
        QRect frame = frameGeometry();
        // Centred on the top-level window of its owner, not on the owner widget itself; without a
        // parent Qt's placement stands.
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
}

void TFormPass::confirm() {
    Messages& messages = m_context.services.messages;
    const QString password = m_new->text();
    if (password != m_repeated->text()) {
        messages.show(QStringLiteral("您录入的口令不一致,请重新录入!"));
        m_new->setFocus();
        return;
    }
    if (password.size() > kMaxLength) {
        messages.show(QStringLiteral("口令不能超过%1个字符,请重新录入!").arg(kMaxLength));
        m_new->setFocus();
        return;
    }
    bool stored = false;
    try {
        stored = OperatorDirectory(m_context.dm).setPassword(m_context.state.operatorCode, password);
    } catch (const DbError& e) {
        messages.show(failureText(QStringLiteral("修改密码"), e));
    }
    // A DbError leaves stored false, so its own message is followed by the general failure text; a
    // plain false from setPassword shows only the latter.
    if (!stored) {
        messages.show(QStringLiteral("修改失败!"));
        return;
    }
    messages.show(QStringLiteral("修改成功!"));
    accept();
}
