/*
 * A modal dialog for adding and changing the employee at the current row of the shared employee
 * model, which the maintenance window also shows. The record panel's editors are bound to that
 * row's fields through one FieldBinder. The memo, work age, photo and ID-number warning are
 * refreshed by load() whenever the current row changes or the model returns to browsing or starts
 * an insert. A hidden ListPane supplies only the navigator that moves through, posts, cancels and
 * inserts rows. Saving goes through post(), which checks the date boxes first, and done() asks
 * whether to save any pending edit before the dialog closes.
 */
#include "TFormZgxxxg.h"

#include "CharacterLimit.h"
#include "DataGrid.h"
#include "DateText.h"
#include "DbError.h"
#include "DbQuery.h"
#include "EmployeeIdentity.h"
#include "EmployeePhoto.h"
#include "EnterMovesFocus.h"
#include "FieldBinder.h"
#include "FileDialogs.h"
#include "ListPane.h"
#include "Messages.h"
#include "OptionalDateEdit.h"
#include "PicturePane.h"
#include "RecordNavigator.h"
#include "Shell.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPhoto = QStringLiteral("照片");
// Shown above the database's own message when posting a row is refused.
const QString kRefusedPost = QStringLiteral("请检查职工编号是否重复以及职工姓名是否填写！");

// The message for a date box holding text that is no date; title names the box, such as 出生日期.
QString badDate(const QString& title, const QString& text) {
    return QStringLiteral("%1“%2”不是日期，请按 2024-05-06 或 20240506 的格式录入。").arg(title, text);
}

// Whole months since the hire date, as the maintenance window shows them;
// empty without a hire date.
QString workAgeMonths(const QVariant& hired) {
    // No valid hire date gives an empty text, so the work-age box is left blank rather than
    // showing 0.
    const QDateTime from = DateText::toDateTime(hired.toString());
    if (!from.isValid())
        return QString();
    // Milliseconds over 86,400,000 give days, so fractions of a day count. The abs makes a hire
    // date in the future count forward the same way.
    const double days = std::abs(from.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
    // 30.4375 is 365.25 / 12, the average month. For example, 365 days gives 11.99, which is
    // truncated to 11 months.
    return QString::number(qint64(days / 30.4375));
}

} // namespace

TFormZgxxxg::TFormZgxxxg(WindowContext& context, TableModel* employees, QWidget* parent)
    : QDialog(parent), m_context(context), m_employees(employees),
      m_binder(new FieldBinder(*employees, this)), m_picture(new PicturePane(this)) {
    setObjectName(QStringLiteral("TFormZgxxxg"));
    setWindowTitle(QStringLiteral("职工信息增加/修改"));
    Messages& messages = context.services.messages;
    // Any failure the binder reports while reading or writing a field is shown as a message, and
    // the dialog stays open.
    connect(m_binder, &FieldBinder::failed, this, [&messages](const QString& text) { messages.show(text); });

    // Tool bar.
    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* getPhoto = new QToolButton(this);
    getPhoto->setObjectName(QStringLiteral("ToolGetPhoto"));
    getPhoto->setText(QStringLiteral("获取照片&G"));
    getPhoto->setPopupMode(QToolButton::MenuButtonPopup);
    auto* photoMenu = new QMenu(getPhoto);
    QAction* fromFile = photoMenu->addAction(QStringLiteral("从文件获取照片&G"));
    fromFile->setObjectName(QStringLiteral("ActionPhotoFromFile"));
    getPhoto->setMenu(photoMenu);
    tools->addWidget(getPhoto);
    QAction* quit = tools->addAction(QStringLiteral("退出&X"));
    quit->setObjectName(QStringLiteral("ActionExit"));
    // Both the button's main part and its single menu entry do the same thing; the menu exists
    // only for the drop-down arrow.
    connect(getPhoto, &QToolButton::clicked, this, &TFormZgxxxg::getPhotoFromFile);
    connect(fromFile, &QAction::triggered, this, &TFormZgxxxg::getPhotoFromFile);
    connect(quit, &QAction::triggered, this, &QDialog::close);

    // The record panel, in the order the clerk fills it in.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("RecordPanel"));
    auto* grid = new QGridLayout(panel);
    int at = 0;
    // Each call takes the next slot: items 0–9 go down columns 0 and 1, and items 10–19 go down
    // columns 2 and 3. With the order below, 聘用时间 (item 10) heads the second label column at row
    // 0.
    const auto place = [&](const QString& title, QWidget* editor, const QString& name) {
        editor->setObjectName(name);
        auto* label = new QLabel(title, panel);
        label->setBuddy(editor);
        const int row = at % 10;
        const int column = at / 10 * 2;
        grid->addWidget(label, row, column, Qt::AlignRight);
        grid->addWidget(editor, row, column + 1);
        ++at;
    };
    // The length limit is set on the editor before binding, so text longer than the field allows
    // cannot be typed.
    const auto line = [&](const QString& title, const QString& field, int maxLength, const QString& name) {
        auto* edit = new QLineEdit(panel);
        limitCharacters(edit, maxLength);
        place(title, edit, name);
        m_binder->bind(edit, field);
        return edit;
    };
    const auto combo = [&](const QString& title, const QString& field,
                           const QList<QPair<QVariant, QString>>& items, const QString& name) {
        auto* box = new QComboBox(panel);
        place(title, box, name);
        m_binder->bind(box, field, items);
    };
    const auto date = [&](const QString& title, const QString& field, const QString& name) {
        // Either date may be unknown: the box may stay empty.
        auto* edit = new OptionalDateEdit(panel);
        place(title, edit, name);
        m_binder->bind(edit, field);
        // Remembered with its title so post() can refuse the row while a box holds unreadable
        // text, and name the box in its message.
        m_dates.append({title, edit});
        connect(edit, &OptionalDateEdit::invalidText, this, [this, title](const QString& text) {
            m_context.services.messages.show(badDate(title, text));
        });
    };
    const QList<QPair<QVariant, QString>> sexes = {{QStringLiteral("男"), QStringLiteral("男")},
                                                   {QStringLiteral("女"), QStringLiteral("女")}};
    const QList<QPair<QVariant, QString>> states = {{QStringLiteral("在职"), QStringLiteral("在职")},
                                                    {QStringLiteral("离职"), QStringLiteral("离职")}};
    // Kept so showEvent() can put the focus here each time the dialog appears.
    m_number = line(QStringLiteral("职工编号"), QStringLiteral("职工编号"), 15, QStringLiteral("EditBh"));
    line(QStringLiteral("姓名"), QStringLiteral("姓名"), 8, QStringLiteral("EditXm"));
    combo(QStringLiteral("性别"), QStringLiteral("性别"), sexes, QStringLiteral("ComboXb"));
    combo(QStringLiteral("车间"), QStringLiteral("车间代码"), choices(ReferenceList::Workshops),
          QStringLiteral("ComboCj"));
    date(QStringLiteral("出生日期"), QStringLiteral("出生日期"), QStringLiteral("DateSr"));
    m_identity = line(QStringLiteral("身份证号"), QStringLiteral("身份证号"), 18, QStringLiteral("EditSfzh"));
    line(QStringLiteral("电话"), QStringLiteral("电话"), 20, QStringLiteral("EditGddh"));
    line(QStringLiteral("手机"), QStringLiteral("手机"), 20, QStringLiteral("EditYddh"));
    line(QStringLiteral("家庭住址"), QStringLiteral("家庭住址"), 50, QStringLiteral("EditJtzz"));
    line(QStringLiteral("邮编"), QStringLiteral("邮编"), 6, QStringLiteral("EditYb"));
    date(QStringLiteral("聘用时间"), QStringLiteral("聘用时间"), QStringLiteral("DateGzsj"));
    // Not bound to any field: it is derived from the hire date in load() and cannot be edited or
    // reached with the keyboard.
    m_workAge = new QLineEdit(panel);
    m_workAge->setReadOnly(true);
    m_workAge->setFocusPolicy(Qt::NoFocus);
    place(QStringLiteral("工龄(月数)"), m_workAge, QStringLiteral("EditWorkAge"));
    combo(QStringLiteral("状态"), QStringLiteral("状态"), states, QStringLiteral("ComboZt"));
    line(QStringLiteral("社会保险号码"), QStringLiteral("社会保险号码"), 30, QStringLiteral("EditShbxhm"));
    combo(QStringLiteral("岗位工种"), QStringLiteral("岗位工种代码"), choices(ReferenceList::JobTypes),
          QStringLiteral("ComboGwgz"));
    line(QStringLiteral("信用卡号"), QStringLiteral("信用卡号"), 30, QStringLiteral("EditXykh"));
    combo(QStringLiteral("开户银行"), QStringLiteral("银行代码"), choices(ReferenceList::Banks),
          QStringLiteral("ComboBank"));
    combo(QStringLiteral("民族"), QStringLiteral("民族代码"), choices(ReferenceList::Nationalities),
          QStringLiteral("ComboMz"));
    combo(QStringLiteral("籍贯"), QStringLiteral("籍贯代码"), choices(ReferenceList::NativePlaces),
          QStringLiteral("ComboJg"));
    // Columns 1 and 3 hold the editors and take the spare width; column 2 is the second label
    // column.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 90);

    m_identityWarning = new QLabel(this);
    m_identityWarning->setObjectName(QStringLiteral("IdentityWarning"));
    m_identityWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_identityWarning->setWordWrap(true);
    // Checked only when editing of the ID number finishes, not on every keystroke.
    connect(m_identity, &QLineEdit::editingFinished, this, &TFormZgxxxg::checkIdentity);

    // The navigator moves through the maintenance window's rows; its grid
    // stays hidden, the record panel shows the row.
    auto* follow = new ListPane(context.services.messages, employees, {}, this);
    // Built on the same model so it follows the maintenance window's current row. Only its
    // navigator is used; the grid is hidden.
    m_follow = follow->grid();
    m_follow->hide();
    m_navigator = follow->navigator();
    m_navigator->setObjectName(QStringLiteral("Navigator"));
    // Only moving, posting, cancelling and inserting are offered here; there is no delete button.
    m_navigator->setButtons({RecordNavigator::First, RecordNavigator::PriorPage, RecordNavigator::Prior,
                             RecordNavigator::Next, RecordNavigator::NextPage, RecordNavigator::Last,
                             RecordNavigator::Post, RecordNavigator::Cancel, RecordNavigator::Insert});

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoBz"));
    m_memo->setMaximumHeight(80);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        // load() fills the box with setPlainText, which raises textChanged. Without this guard,
        // loading a row would write its own memo back into it.
        if (m_loading)
            return;
        const QString text = m_memo->toPlainText();
        runShowingErrors(m_context.services.messages, [&] {
            // An emptied memo is stored as null, not as an empty string.
            m_employees->setValue(QStringLiteral("备注"), text.isEmpty() ? QVariant() : QVariant(text));
        });
    });

    auto* page = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(panel);
    pageLayout->addWidget(m_identityWarning);
    pageLayout->addWidget(follow);
    auto* memoLabel = new QLabel(QStringLiteral("备注"), page);
    memoLabel->setBuddy(m_memo);
    pageLayout->addWidget(memoLabel);
    pageLayout->addWidget(m_memo);
    auto* pages = new QTabWidget(this);
    pages->addTab(page, QStringLiteral("基本信息"));

    // The photo.
    auto* photoBox = new QGroupBox(QStringLiteral("照片"), this);
    auto* photoLayout = new QVBoxLayout(photoBox);
    m_picture->setObjectName(QStringLiteral("Picture"));
    m_picture->setFixedSize(180, 240);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setToolTip(QStringLiteral("双击可以从文件获取照片"));
    // Lets eventFilter() catch a double-click on the picture.
    m_picture->installEventFilter(this);
    photoLayout->addWidget(m_picture, 0, Qt::AlignHCenter);
    const struct {
        const char* caption;
        const char* name;
        void (TFormZgxxxg::*slot)();
    } photoButtons[] = {{"导出照片&E", "ButtonExportPhoto", &TFormZgxxxg::exportPhoto},
                        {"从文件获取照片&G", "ButtonPhotoFromFile", &TFormZgxxxg::getPhotoFromFile},
                        {"观看照片&S", "ButtonViewPhoto", &TFormZgxxxg::viewPhoto}};
    for (const auto& b : photoButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), photoBox);
        button->setObjectName(QString::fromLatin1(b.name));
        // Keeps Enter from pressing a photo button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
        photoLayout->addWidget(button);
    }
    photoLayout->addStretch();

    auto* body = new QHBoxLayout;
    body->addWidget(pages, 1);
    body->addWidget(photoBox);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(tools);
    layout->addLayout(body);

    // Every move to another row refreshes the widgets the binder does not cover.
    connect(m_employees, &TableModel::currentRowChanged, this, &TFormZgxxxg::load);
    connect(m_employees, &TableModel::stateChanged, this, [this](TableModel::State state) {
        // Browse follows a post or cancel, and Insert follows a new blank row; both change the
        // values shown without a row change.
        if (state == TableModel::State::Browse || state == TableModel::State::Insert)
            load();
    });
    EnterMovesFocus::install(this);
    load();
}

QList<QPair<QVariant, QString>> TFormZgxxxg::choices(ReferenceList list) const {
    // An empty first choice lets the clerk take a code away again.
    QList<QPair<QVariant, QString>> items = {{QString(), QString()}};
    // If reading the list fails, the error is shown and the rows read so far are kept, so the box
    // may offer only the blank choice.
    runShowingErrors(m_context.services.messages, [&] {
        for (const ReferenceRow& row : ReferenceLists(m_context.dm.ADOConnection1).rows(list))
            items.append({row.code, row.name});
    });
    return items;
}

QString TFormZgxxxg::identityWarning() const {
    // Empty while the warning is hidden, even if the label still holds older text.
    return m_identityWarning->isHidden() ? QString() : m_identityWarning->text();
}

void TFormZgxxxg::load() {
    m_loading = true;
    m_binder->load();
    // Assigned while m_loading is set, so the memo's change handler does not write it back.
    m_memo->setPlainText(m_employees->value(QStringLiteral("备注")).toString());
    m_workAge->setText(workAgeMonths(m_employees->value(QStringLiteral("聘用时间"))));
    // The photo is read for the current row only, as JPEG.
    LoadPictureFromField(m_picture, m_employees->value(kPhoto), int(PictureKind::Jpeg));
    const EmployeeIdentity identity =
        EmployeeIdentity::judge(m_employees->value(QStringLiteral("身份证号")).toString());
    m_identityWarning->setText(identity.warning);
    // The warning from load() is shown without the added hint that checkIdentity() appends.
    m_identityWarning->setHidden(identity.warning.isEmpty());
    m_loading = false;
}

void TFormZgxxxg::checkIdentity() {
    // Judges what is typed in the box, which may not be posted yet.
    const EmployeeIdentity identity = EmployeeIdentity::judge(m_identity->text());
    m_identityWarning->setText(identity.warning.isEmpty()
                                   ? QString()
                                   : identity.warning +
                                         QStringLiteral("（请核对；外籍职工或旧号码可以照样保存）"));
    m_identityWarning->setHidden(identity.warning.isEmpty());
    // Fields are filled from the number only when it drew no warning and yielded a birth date.
    // Even then, only a null birth date and an empty sex are set; values already entered are kept.
    if (identity.warning.isEmpty() && identity.birth.isValid()) {
        runShowingErrors(m_context.services.messages, [&] {
            if (m_employees->value(QStringLiteral("出生日期")).isNull())
                m_employees->setValue(QStringLiteral("出生日期"), DateText::fromDate(identity.birth));
            if (m_employees->value(QStringLiteral("性别")).toString().isEmpty())
                m_employees->setValue(QStringLiteral("性别"), identity.sex);
        });
        m_loading = true;
        // Reloads the bound editors so the birth date and sex just set in the row appear in their
        // boxes.
        m_binder->load();
        m_loading = false;
    }
}

void TFormZgxxxg::getPhotoFromFile() {
    const QString path = m_context.services.fileDialogs.openFile(this, QStringLiteral("获取照片"), QString(),
                                                                 FileFilters::kJpegPictures);
    if (path.isEmpty())
        return;
    QFile file(path);
    std::optional<QByteArray> photo;
    // A file that cannot be opened and data that EmployeePhoto::prepare rejects both end in the
    // same message, and the stored photo is kept.
    if (file.open(QIODevice::ReadOnly))
        photo = EmployeePhoto::prepare(file.readAll());
    if (!photo) {
        m_context.services.messages.show(QStringLiteral("所选文件不是可以读取的图片，照片没有改变：") + path);
        return;
    }
    // The picture is redrawn only when runShowingErrors reports that the new value was written to
    // the field.
    if (runShowingErrors(m_context.services.messages, [&] { m_employees->setValue(kPhoto, *photo); }))
        LoadPictureFromField(m_picture, m_employees->value(kPhoto), int(PictureKind::Jpeg));
}

void TFormZgxxxg::exportPhoto() {
    // A null or empty photo field counts as no photo.
    const QByteArray photo = m_employees->value(kPhoto).toByteArray();
    if (photo.isEmpty()) {
        m_context.services.messages.show(QStringLiteral("该职工没有照片！"));
        return;
    }
    const QString folder = m_context.services.fileDialogs.chooseFolder(
        this, QStringLiteral("请选择照片保存文件位置"), QString());
    if (folder.isEmpty())
        return;
    // The file is named after the employee's 姓名; an employee with an empty name gives a file
    // called ".jpg". A file with that name in the folder is replaced.
    const QString path =
        QDir(folder).filePath(m_employees->value(QStringLiteral("姓名")).toString() + QStringLiteral(".jpg"));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(photo) != photo.size() || !file.commit())
        m_context.services.messages.error(QStringLiteral("无法写入文件：") + path);
}

void TFormZgxxxg::viewPhoto() {
    const QByteArray photo = m_employees->value(kPhoto).toByteArray();
    if (photo.isEmpty()) {
        m_context.services.messages.show(QStringLiteral("该职工没有照片！"));
        return;
    }
    // In the system's temporary folder, never the program's: the viewer may
    // still hold it after this window has gone, so it stays for the system
    // to clear.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/职工照片-XXXXXX.jpg"));
    // Without this, the file would be deleted when this QTemporaryFile goes out of scope, possibly
    // before the viewer has read it.
    file.setAutoRemove(false);
    if (!file.open() || file.write(photo) != photo.size() || !file.flush()) {
        m_context.services.messages.error(QStringLiteral("无法写入临时文件：") + file.fileName());
        return;
    }
    const QString path = file.fileName();
    // The name is taken before closing, and the file is closed so the handle is released before
    // the system viewer opens it.
    file.close();
    m_context.services.shell.openFile(path);
}

bool TFormZgxxxg::post() {
    // A date box left holding text that is no date keeps the record unsaved.
    for (const auto& [title, edit] : std::as_const(m_dates))
        if (!edit->hasAcceptableInput()) {
            m_context.services.messages.show(badDate(title, edit->lineEdit()->text().trimmed()));
            edit->setFocus();
            return false;
        }
    try {
        // Only DbError is caught here; any other exception leaves this method.
        m_employees->post();
        return true;
    } catch (const DbError& e) {
        m_context.services.messages.show(kRefusedPost + QStringLiteral("\n") + e.text());
        return false;
    }
}

// Any pending edit is settled before the dialog closes.
void TFormZgxxxg::done(int result) {
    if (m_employees->isEditing()) {
        if (m_context.services.messages.ask(QStringLiteral("数据已经发生改变，保存吗？"),
                                            QStringLiteral("警告"))) {
            // A refused row keeps the window open with what was typed.
            if (!post())
                return;
        } else {
            // Dropped, so that the next move in the maintenance window does
            // not post it after all.
            m_employees->cancel();
        }
    }
    // Reached after a successful post, a cancel, or when no edit was pending.
    QDialog::done(result);
}

void TFormZgxxxg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each time the dialog is shown, typing starts at the employee number.
    m_number->setFocus();
}

bool TFormZgxxxg::eventFilter(QObject* watched, QEvent* event) {
    // A double-click on the picture is consumed and opens the same file choice as the get-photo
    // button.
    if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick) {
        getPhotoFromFile();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
