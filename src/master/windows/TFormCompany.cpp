/*
 * Edits the single company row of the company table in a dialog. Six line edits are bound to its
 * fields through the binder, and the logo is read from and written to its picture field. The
 * constructor opens the table and calls beginEdit, which leaves one row in edit or insert state.
 * Loading a picture or cancelling puts the row back into that state. Closing through done posts
 * the row first and keeps the dialog open when the post fails, so the table is closed only after
 * the row is stored.
 */
#include "TFormCompany.h"

#include "EnterMovesFocus.h"
#include "FieldBinder.h"
#include "FileDialogs.h"
#include "Helpers.h"
#include "Messages.h"
#include "PicturePane.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormCompany::TFormCompany(WindowContext& context, QWidget* parent)
    : QDialog(parent), m_services(context.services), m_table(new TableModel(context.dm.ADOConnection1, this)),
      m_binder(new FieldBinder(*m_table, this)), m_picture(new PicturePane(this)) {
    setObjectName(QStringLiteral("TFormCompany"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("公司信息 Company Information"));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    struct Field {
        const char* objectName;
        const char* caption;
        const char* field;
    };
    const Field fields[] = {
        {"EditName", "名称", "name"},       {"EditShortName", "简称", "short_name"},
        {"EditAddress", "地址", "address"}, {"EditTel", "电话", "tel"},
        {"EditFax", "传真", "fax"},         {"EditManager", "经理姓名", "manager"},
    };
    // Binder failures reach the clerk as messages instead of being dropped.
    connect(m_binder, &FieldBinder::failed, this,
            [this](const QString& text) { m_services.messages.show(text); });
    for (const Field& f : fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(f.objectName));
        // Each field takes at most 50 characters, and the binder ties each edit to the field named
        // third in its entry, e.g. EditTel to tel.
        edit->setMaxLength(50);
        edit->setMinimumWidth(320);
        form->addRow(QString::fromUtf8(f.caption), edit);
        m_binder->bind(edit, QString::fromLatin1(f.field));
    }

    auto* logoBox = new QGroupBox(QStringLiteral("公司图片"), this);
    auto* logoLayout = new QVBoxLayout(logoBox);
    m_picture->setObjectName(QStringLiteral("Picture"));
    m_picture->setFixedSize(240, 170);
    auto* getPicture = new QPushButton(QStringLiteral("获取公司图片&G"), this);
    getPicture->setObjectName(QStringLiteral("GetPicture"));
    logoLayout->addWidget(m_picture, 1);
    logoLayout->addWidget(getPicture);

    auto* formBox = new QGroupBox(QStringLiteral("公司基本信息"), this);
    auto* formBoxLayout = new QVBoxLayout(formBox);
    formBoxLayout->addLayout(form);
    formBoxLayout->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(formBox, 1);
    top->addWidget(logoBox);

    auto* ok = new QPushButton(QStringLiteral("确定&S"), this);
    ok->setObjectName(QStringLiteral("Save"));
    ok->setToolTip(QStringLiteral("保存公司信息并退出"));
    auto* cancel = new QPushButton(QStringLiteral("取消修改&C"), this);
    cancel->setObjectName(QStringLiteral("CancelEdit"));
    cancel->setToolTip(QStringLiteral("取消刚才对公司信息所做的修改"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(getPicture, &QPushButton::clicked, this, &TFormCompany::loadPicture);
    connect(ok, &QPushButton::clicked, this, &TFormCompany::confirm);
    connect(cancel, &QPushButton::clicked, this, &TFormCompany::cancelChanges);
    EnterMovesFocus::install(this);

    m_table->setTable(QStringLiteral("company"));
    // A failure while opening or beginning the edit is shown, and the dialog stays up without an
    // edited row.
    runShowingErrors(m_services.messages, [this] {
        m_table->open();
        beginEdit();
    });
}

// Exactly one row is edited; with none, or with several (which are deleted),
// a new row is begun.
void TFormCompany::beginEdit() {
    if (m_table->recordCount() == 1) {
        m_table->setCurrentRow(0);
        m_table->edit();
    } else {
        // With three rows, for instance, row 0 is deleted three times and then one fresh row is
        // inserted; with zero rows the loop is skipped and a row is inserted at once.
        while (m_table->recordCount() > 0) {
            m_table->setCurrentRow(0);
            m_table->deleteCurrent();
        }
        m_table->insert();
    }
    // The edits and the logo are refreshed after the row changes, so they show the row now being
    // edited.
    m_binder->load();
    LoadPictureFromField(m_picture, *m_table, int(PictureKind::Jpeg), QStringLiteral("picture"));
}

void TFormCompany::loadPicture() {
    const QString path = m_services.fileDialogs.openFile(this, QStringLiteral("选择企业标志图片"), QString(),
                                                         FileFilters::kJpegPictures);
    // An empty path means the file dialog was dismissed, and the stored logo stays as it is.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_services.messages.show(QStringLiteral("无法读取图片文件: ") + path);
        return;
    }
    const QByteArray bytes = file.readAll();
    // A file that is no JPEG picture would replace the stored logo with bytes
    // nothing can show.
    if (!IsPictureOfKind(bytes, int(PictureKind::Jpeg))) {
        m_services.messages.show(QStringLiteral("所选文件不是JPEG图片，公司图片没有改变：") + path);
        return;
    }
    // The bytes are posted at once; if setting or posting throws, the pending change is cancelled.
    if (!runShowingErrors(m_services.messages, [this, &bytes] {
            m_table->setValue(QStringLiteral("picture"), bytes);
            m_table->post();
        }))
        m_table->cancel();
    // Either way the row is put back into edit state, as the window needs while it is open, and
    // the edits and the picture are read from it again.
    runShowingErrors(m_services.messages, [this] { m_table->edit(); });
    m_binder->load();
    LoadPictureFromField(m_picture, *m_table, int(PictureKind::Jpeg), QStringLiteral("picture"));
}

void TFormCompany::cancelChanges() {
    // Cancelling may drop a just-inserted row and leave none; beginEdit then inserts a new one.
    m_table->cancel();
    runShowingErrors(m_services.messages, [this] { beginEdit(); });
}

void TFormCompany::confirm() {
    // The title is emitted before accept(), which leads to done(), and only done() posts the row.
    emit mainTitleChanged(m_table->value(QStringLiteral("name")).toString() +
                          QStringLiteral(" 计件工资管理系统") + ProgramVersion());
    accept();
}

void TFormCompany::done(int result) {
    // Both accept and reject end here; a failed post keeps the dialog open with the row still
    // pending.
    if (!runShowingErrors(m_services.messages, [this] { m_table->post(); }))
        return;
    m_table->close();
    QDialog::done(result);
}
