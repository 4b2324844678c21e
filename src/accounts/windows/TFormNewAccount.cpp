/*
 * Builds the dialog that makes a new account set from the set named by the caller, with a name, a
 * memo and ten boxes saying which data to keep. Three toggle handlers tie some boxes together so
 * dependent data is not kept without what it needs. createAccountSet checks the input in a fixed
 * order, leaving the window open on each refusal, then fills a TAccount from the fields and boxes
 * and calls New. The dialog closes after that call, accepted only when New succeeds.
 */
#include "TFormNewAccount.h"

#include "EnterMovesFocus.h"
#include "Messages.h"
#include "ShowErrors.h"
#include "TAccount.h"
#include "TDataModule1.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormNewAccount::TFormNewAccount(TDataModule1& dm, QString programFolder, UiServices& services,
                                 const QString& sourceName, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_programFolder(std::move(programFolder)), m_services(services),
      m_source(new QLineEdit(sourceName, this)), m_name(new QLineEdit(this)),
      m_memo(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("TFormNewAccount"));
    setWindowTitle(QStringLiteral("新建帐套"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_source->setObjectName(QStringLiteral("EditSource"));
    m_source->setReadOnly(true);
    m_source->setFocusPolicy(Qt::NoFocus);
    // Shown on the window's own background: it names the source, it is not input.
    QPalette sourcePalette = m_source->palette();
    sourcePalette.setColor(QPalette::Base, sourcePalette.color(QPalette::Window));
    m_source->setPalette(sourcePalette);
    auto* from = new QHBoxLayout;
    from->addWidget(new QLabel(QStringLiteral("根据"), this));
    from->addWidget(m_source, 1);
    from->addWidget(new QLabel(QStringLiteral("新建帐套"), this));

    m_name->setObjectName(QStringLiteral("EditName"));
    m_name->setMaxLength(50);
    m_memo->setObjectName(QStringLiteral("MemoSm"));
    m_memo->setTabChangesFocus(true);
    // Four text lines plus 12 pixels for the frame and margins, e.g. a 17-pixel line spacing gives
    // 80 pixels.
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 4 + 12);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("帐套名称:"), m_name);
    form->addRow(QStringLiteral("帐套说明:"), m_memo);

    struct Box {
        const char* objectName;
        const char* caption;
        bool checked;
    };
    // The entries must stay in the order of the Keep enum, since the loop below stores box i at
    // m_keep[i].
    const Box boxes[KeepCount] = {
        {"CheckBoxCj", "保留车间信息", true},           {"CheckBoxZg", "保留职工基本信息", true},
        {"CheckBoxGdgz", "保留职工固定工资数据", true}, {"CheckBoxPm", "保留品名信息", true},
        {"CheckBoxGxgj", "保留工序工价信息", true},     {"CheckBoxGzjh", "保留工作计划信息", false},
        {"CheckBoxJjgz", "保留计件工作量数据", false},  {"CheckBoxJsgz", "保留计时工作量数据", false},
        {"CheckBoxKkjb", "保留扣款加班数据", false},    {"CheckBoxKqgz", "保留考勤数据", false},
    };
    auto* group = new QGroupBox(QStringLiteral("在新建的帐套中，对原帐套数据做如下处理"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(24);
    for (int i = 0; i < KeepCount; ++i) {
        m_keep[i] = new QCheckBox(QString::fromUtf8(boxes[i].caption), group);
        m_keep[i]->setObjectName(QString::fromLatin1(boxes[i].objectName));
        m_keep[i]->setChecked(boxes[i].checked);
        // Two boxes per row: box i goes to row i / 2 and column i % 2, so Gzjh (5) lands in row 2,
        // column 1.
        grid->addWidget(m_keep[i], i / 2, i % 2);
    }
    // Employees need their workshops, piece-work records their plan lines.
    connect(m_keep[Cj], &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_keep[Zg]->setChecked(false);
    });
    connect(m_keep[Gzjh], &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_keep[JJgz]->setChecked(false);
    });
    // The reverse of the rule above: ticking piece-work ticks plan lines. Neither handler loops,
    // because setChecked emits toggled only on a real change and each handler acts only on the
    // opposite state.
    connect(m_keep[JJgz], &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_keep[Gzjh]->setChecked(true);
    });

    auto* create = new QPushButton(QStringLiteral("新建&N"), this);
    create->setObjectName(QStringLiteral("ButtonNew"));
    // Not auto-default, so a focused button does not turn Enter into a press.
    create->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("取消&C"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(10);
    layout->addLayout(from);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(create, &QPushButton::clicked, this, &TFormNewAccount::createAccountSet);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    EnterMovesFocus::install(this);
    m_name->setFocus();
    setMinimumWidth(460);
}

void TFormNewAccount::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base showEvent so the size is known; e.g. an available area centred at (959,
    // 519) and a 460 by 400 window, whose rect centre is (229, 199), put the top-left at (730,
    // 320).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Each check shows a message and returns with the window open: a name already registered, a source
// not registered, an empty name, a source file that is not there, then a name unusable as a file
// name. Problems TAccount collected during each lookup are shown right after it, even when the
// lookup answers false.
void TFormNewAccount::createAccountSet() {
    Messages& messages = m_services.messages;
    const QString name = m_name->text();
    const QString doing = QStringLiteral("新建帐套");
    TAccount registry(m_dm, m_programFolder);
    const bool nameTaken = registry.IsRegistered(name);
    showFailures(messages, doing, registry.takeProblems());
    if (nameTaken) {
        messages.show(QStringLiteral("帐套名称重复,请重新录入帐套名称！"));
        m_name->setFocus();
        return;
    }
    QString source;
    // Besides answering, the lookup fills source with the file registered for that name, which the
    // file check and New then use.
    const bool sourceFound = registry.IsRegistered(m_source->text(), &source);
    showFailures(messages, doing, registry.takeProblems());
    if (!sourceFound) {
        messages.show(QStringLiteral("找不到源帐套,无法创建帐套！"));
        return;
    }
    if (name.trimmed().isEmpty()) {
        messages.show(QStringLiteral("请录入帐套名称"));
        m_name->setFocus();
        return;
    }
    if (!QFileInfo(source).isFile()) {
        messages.show(QStringLiteral("源帐套不存在，无法创建新的帐套!"));
        return;
    }
    // Refused here, so the window stays open with what was typed.
    if (!TAccount::isUsableFileBaseName(name)) {
        messages.show(AccountText::kBadName);
        m_name->setFocus();
        return;
    }
    TAccount account(m_dm, m_programFolder);
    account.fname = name;
    // The file is the set name plus .mdb in the program folder, e.g. "sales" becomes "sales.mdb".
    account.ffilename = name + QStringLiteral(".mdb");
    account.fpath = m_programFolder;
    account.fmemo = m_memo->toPlainText();
    account.fKeepCj = m_keep[Cj]->isChecked();
    account.fKeepZg = m_keep[Zg]->isChecked();
    account.fKeepGdgz = m_keep[Gdgz]->isChecked();
    account.fKeepPm = m_keep[Pm]->isChecked();
    account.fKeepGxgj = m_keep[Gxgj]->isChecked();
    account.fKeepGzjh = m_keep[Gzjh]->isChecked();
    account.fKeepJJgz = m_keep[JJgz]->isChecked();
    account.fKeepJsgz = m_keep[Jsgz]->isChecked();
    account.fKeepKkjb = m_keep[Kkjb]->isChecked();
    account.fKeepKqgz = m_keep[Kqgz]->isChecked();
    // Either way the dialog closes; Accepted only when New reports success, which the caller uses
    // to select the new name.
    const bool made = account.New(source);
    showFailures(messages, doing, account.takeProblems());
    if (made)
        accept();
    else
        reject();
}
