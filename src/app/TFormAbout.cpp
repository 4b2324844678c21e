/*
 * Builds the modal 关于 dialog. An icon sits on the left; on the right are the title, the version, a
 * rule, a caption/value grid and a note, with one OK button below. Company, account set and
 * operator are read from AppState once, when the dialog is built. Later changes to the state do
 * not reach an open dialog.
 */
#include "TFormAbout.h"

#include "AppState.h"
#include "Helpers.h"
#include "MainIcons.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormAbout::TFormAbout(const AppState& state, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormAbout"));
    setWindowTitle(QStringLiteral("关于"));
    // The dialog deletes itself when it closes, which is why callers keep it in a QPointer and
    // check it after exec.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* image = new QLabel(this);
    image->setPixmap(MainIcons::pixmap(MainIcons::Kind::Wage, 72));
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("计件工资管理系统"), this);
    title->setObjectName(QStringLiteral("LabelTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #1d3f7a;"));

    auto* version = new QLabel(QStringLiteral("版本 ") + ProgramVersion(), this);
    version->setObjectName(QStringLiteral("LabelVersion"));

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    // With no company name saved, a placeholder is shown so that the row is never blank.
    const QString company =
        state.company.name.isEmpty() ? QStringLiteral("（尚未填写公司信息）") : state.company.name;
    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(10);
    // Each fact is a right-aligned caption in column 0 and a mouse-selectable value in column 1.
    // The value label carries the given object name, for example "LabelCompany", so it can be
    // found by name.
    auto addFact = [&](int row, const QString& caption, const QString& value, const char* name) {
        auto* left = new QLabel(caption, this);
        left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* right = new QLabel(value, this);
        right->setObjectName(QString::fromLatin1(name));
        right->setTextInteractionFlags(Qt::TextSelectableByMouse);
        facts->addWidget(left, row, 0);
        facts->addWidget(right, row, 1);
    };
    addFact(0, QStringLiteral("使用单位："), company, "LabelCompany");
    addFact(1, QStringLiteral("当前帐套："), state.accountName, "LabelAccount");
    addFact(2, QStringLiteral("操作员："), state.operatorName, "LabelOperator");
    // Only the value column stretches, so the captions stay as narrow as their text.
    facts->setColumnStretch(1, 1);

    auto* note = new QLabel(QStringLiteral("多账套免费使用，可定制开发，提供远程技术支持。"), this);
    note->setStyleSheet(QStringLiteral("color: #555f6b;"));

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addWidget(rule);
    text->addLayout(facts);
    text->addSpacing(6);
    text->addWidget(note);

    auto* body = new QHBoxLayout;
    body->addWidget(image);
    body->addSpacing(12);
    // Stretch factor 1 gives the spare width to the text column, not to the image.
    body->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    // The only button has AcceptRole, so accept is the one way out besides the close box.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}
