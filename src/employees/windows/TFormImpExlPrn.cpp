/*
 * Imports employees from a workbook into the zgqk table and shows what happened. The clerk picks a
 * file and fills fifteen layout fields: the sheet, the first row and one column for each employee
 * field. runImport turns those texts into an EmployeeImport::Layout, opens the sheet, runs the
 * import on the main connection, copies every note into the in-memory table m_notes and rereads
 * m_employees. deleteAll empties the table only after counting what would go and asking. Both
 * paths end by rereading the list, so the employees tab always shows the stored rows.
 */
#include "TFormImpExlPrn.h"

#include "AppState.h"
#include "DataGrid.h"
#include "DbError.h"
#include "EmployeeImport.h"
#include "EnterMovesFocus.h"
#include "FileDialogs.h"
#include "ImportWindow.h"
#include "Installation.h"
#include "ListPane.h"
#include "MemTable.h"
#include "Messages.h"
#include "OpenWorkbook.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ReferenceListWindows.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WaitCursor.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Qt file dialog filter: each entry is a caption with its patterns in parentheses, and ";;"
// separates the entries, so the clerk can pick Excel files or any file.
const QString kExcelFilter = QStringLiteral("Excel文件 (*.xlsx *.xls);;所有文件 (*)");

// The layout fields: caption before, caption after, default, object name.
struct LayoutField {
    const char* before;
    const char* after;
    // Starting text of the edit. A column of 0 means the field is not imported, so 固定电话 is skipped
    // unless the clerk enters a column for it.
    int value;
    const char* name;
};
// Fifteen entries in window order. The constructor appends their edits to m_layout in this order,
// and runImport hands the texts to EmployeeImport::parseLayout in the same order, so reordering
// the entries changes which value is read as which field.
const LayoutField kLayoutFields[] = {
    {"数据位于sheet", "", 1, "EditSheet"},    {"数据开始于第", "行", 2, "EditFirstRow"},
    {"编号位于第", "列", 1, "EditBh"},        {"姓名位于第", "列", 2, "EditXm"},
    {"性别位于第", "列", 3, "EditXb"},        {"车间代码位于第", "列", 4, "EditCjdm"},
    {"出生日期位于第", "列", 5, "EditSr"},    {"身份证号位于第", "列", 6, "EditSfzh"},
    {"住址位于第", "列", 7, "EditJtzz"},      {"固定电话位于第", "列", 0, "EditGddh"},
    {"移动电话位于第", "列", 8, "EditYddh"},  {"邮编位于第", "列", 9, "EditYb"},
    {"入厂时间位于第", "列", 10, "EditGzsj"}, {"民族代码位于第", "列", 11, "EditMz"},
    {"备注位于第", "列", 12, "EditBz"},
};

} // namespace

// The notes table has four columns: the sheet row, the employee number, the name and the import
// remark. runImport empties it and refills it after each import; the notes grid shows it
// read-only.
TFormImpExlPrn::TFormImpExlPrn(WindowContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_employees(new QueryModel(context.dm.ADOConnection1, this)),
      m_notes(
          CreateMemTable({{QStringLiteral("行号"), QStringLiteral("行号"), NumberKind::Integer, 0},
                          {QStringLiteral("编号"), QStringLiteral("编号"), NumberKind::None, 15},
                          {QStringLiteral("姓名"), QStringLiteral("姓名"), NumberKind::None, 20},
                          {QStringLiteral("导入情况"), QStringLiteral("导入情况"), NumberKind::None, 200}},
                         this)) {
    setObjectName(QStringLiteral("TFormImpExlPrn"));
    setWindowTitle(QStringLiteral("从电子表中导入职工数据"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    Messages& messages = context.services.messages;

    auto* menu = new QMenuBar(this);
    QAction* nationalities = menu->addAction(QStringLiteral("民族代码表"));
    nationalities->setObjectName(QStringLiteral("ActionMzdmb"));
    QAction* makeTemplate = menu->addAction(QStringLiteral("生成导入模板"));
    makeTemplate->setObjectName(QStringLiteral("ActionTemplate"));
    connect(nationalities, &QAction::triggered, this, &TFormImpExlPrn::showNationalities);
    connect(makeTemplate, &QAction::triggered, this, &TFormImpExlPrn::makeTemplate);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("EditFile"));
    auto* fileLabel = new QLabel(QStringLiteral("要导入的文件："), this);
    fileLabel->setBuddy(m_file);
    m_choose = new QPushButton(QStringLiteral("选择文件&C"), this);
    m_choose->setObjectName(QStringLiteral("ButtonChoose"));
    auto* import = new QPushButton(QStringLiteral("导入&Imp"), this);
    import->setObjectName(QStringLiteral("ButtonImport"));
    // Buttons in a QDialog are auto-default, so Enter in a field would press them; turning this
    // off leaves Enter to EnterMovesFocus.
    for (QPushButton* b : {m_choose, import})
        b->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_choose);
    fileRow->addWidget(import);

    // Every layout field gets a label before its edit and a caption after it, laid out five fields
    // to a row.
    auto* layoutBox =
        new QGroupBox(QStringLiteral("要导入的电子表描(如果要忽略某列,那么输入它位于第0列即可)"), this);
    auto* grid = new QGridLayout(layoutBox);
    int i = 0;
    for (const LayoutField& f : kLayoutFields) {
        auto* edit = new QLineEdit(QString::number(f.value), layoutBox);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setMaximumWidth(60);
        auto* before = new QLabel(QString::fromUtf8(f.before), layoutBox);
        before->setBuddy(edit);
        // Each field takes three grid columns. For example, field 7 (住址, i = 7) goes to row 7 / 5
        // = 1 and starts at column 7 % 5 * 3 = 6, so its edit sits in column 7 and its caption in
        // column 8.
        const int row = i / 5;
        const int column = i % 5 * 3;
        grid->addWidget(before, row, column, Qt::AlignRight);
        grid->addWidget(edit, row, column + 1);
        grid->addWidget(new QLabel(QString::fromUtf8(f.after), layoutBox), row, column + 2);
        // m_layout keeps the edits in table order. layoutFields() exposes them and runImport reads
        // them in this order.
        m_layout << edit;
        ++i;
    }
    auto* note = new QLabel(QStringLiteral("提示：位于第0列表示不导入该列；编号、车间代码、身份证、移动电话、"
                                           "民族代码列单元格格式请设为文本；\n"
                                           "民族代码参见民族代码表；也可以生成模板后，用模板导入；"),
                            this);
    note->setObjectName(QStringLiteral("Note"));

    // The employees as they are now, and what the last import refused or doubted.
    // The grid takes its columns from the open list.
    reread();
    auto* employees = new ListPane(messages, m_employees, {}, this);
    m_grid = employees->grid();
    m_grid->setObjectName(QStringLiteral("EmployeeGrid"));
    // Columns are named by zgqk field names; fields of the open list that are not named here are
    // handled by DataGrid.
    m_grid->setColumns({{QStringLiteral("bh"), QStringLiteral("编号"), 10},
                        {QStringLiteral("xm"), QStringLiteral("姓名"), 8},
                        {QStringLiteral("xb"), QStringLiteral("性别"), 4},
                        {QStringLiteral("sfzh"), QStringLiteral("身份证号"), 18},
                        {QStringLiteral("jtzz"), QStringLiteral("住址"), 20},
                        {QStringLiteral("gddh"), QStringLiteral("固定电话"), 12},
                        {QStringLiteral("yddh"), QStringLiteral("移动电话"), 12},
                        {QStringLiteral("yb"), QStringLiteral("邮编"), 6},
                        {QStringLiteral("gzsj"), QStringLiteral("入厂时间"), 10},
                        {QStringLiteral("mz"), QStringLiteral("民族"), 5},
                        {QStringLiteral("bz"), QStringLiteral("备注"), 12},
                        {QStringLiteral("cjdm"), QStringLiteral("车间代码"), 8}});
    // The list can only be viewed here; the only change offered is the context menu's delete-all.
    m_grid->setReadOnly(true);
    m_grid->setToolTip(QStringLiteral("点鼠标右键可以全部删除"));
    auto* context_menu = new QMenu(m_grid);
    QAction* all = context_menu->addAction(QStringLiteral("全部删除"));
    all->setObjectName(QStringLiteral("ActionDeleteAll"));
    connect(all, &QAction::triggered, this, &TFormImpExlPrn::deleteAll);
    // The view emits customContextMenuRequested with a position in viewport coordinates, so the
    // popup maps it from the viewport to global coordinates.
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this, context_menu](const QPoint& at) {
                context_menu->popup(m_grid->view()->viewport()->mapToGlobal(at));
            });
    // The pane's navigator only moves through the rows, with no edit buttons.
    employees->navigator()->setButtons(RecordNavigator::browseButtons());
    auto* hint = new QLabel(QStringLiteral("点鼠标右键可以全部删除"), this);
    auto* employeesPage = new QWidget(this);
    auto* employeesLayout = new QVBoxLayout(employeesPage);
    employeesLayout->addWidget(employees, 1);
    employeesLayout->addWidget(hint);

    // Read-only grid over m_notes, which lists the rows the last import refused or flagged.
    auto* notesGrid = new DataGrid(messages, this);
    notesGrid->setObjectName(QStringLiteral("NoteGrid"));
    notesGrid->setModel(m_notes);
    notesGrid->setColumns({{QStringLiteral("行号"), QStringLiteral("行号"), 6, true},
                           {QStringLiteral("编号"), QStringLiteral("编号"), 12, true},
                           {QStringLiteral("姓名"), QStringLiteral("姓名"), 8, true},
                           {QStringLiteral("导入情况"), QStringLiteral("导入情况"), 50, true}});
    notesGrid->setReadOnly(true);

    // Tab 0 shows the employees and tab 1 the notes. runImport switches to the notes tab when the
    // import left any.
    m_lists = new QTabWidget(this);
    m_lists->setObjectName(QStringLiteral("Lists"));
    m_lists->addTab(employeesPage, QStringLiteral("职工"));
    m_lists->addTab(notesGrid, QStringLiteral("未导入及需核对的行"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(fileRow);
    layout->addWidget(layoutBox);
    layout->addWidget(note);
    layout->addWidget(m_lists, 1);
    layout->addWidget(m_status);
    resize(980, 640);

    connect(m_choose, &QPushButton::clicked, this, &TFormImpExlPrn::chooseFile);
    connect(import, &QPushButton::clicked, this, &TFormImpExlPrn::runImport);
    // Enter moves focus between the fields instead of closing the dialog or pressing a button.
    EnterMovesFocus::install(this);
}

// Text of the status panel, for example "导入完成!" after the file name once an import refuses
// nothing.
QString TFormImpExlPrn::statusText() const {
    return m_status->text();
}

// Reads all of zgqk ordered by bh. A read error is shown to the clerk and is not thrown to the
// caller.
void TFormImpExlPrn::reread() {
    runShowingErrors(m_context.services.messages,
                     [this] { m_employees->open(QStringLiteral("select * from zgqk order by bh")); });
}

// A cancelled dialog returns an empty path, which keeps the path already in the field.
void TFormImpExlPrn::chooseFile() {
    const QString path =
        m_context.services.fileDialogs.openFile(this, QStringLiteral("选择文件"), QString(), kExcelFilter);
    if (!path.isEmpty())
        m_file->setText(path);
}

// Checks come before any work: the file must exist, every layout field must be a number and the
// number column must not be 0. Only then is the workbook opened and the import run.
void TFormImpExlPrn::runImport() {
    Messages& messages = m_context.services.messages;
    const QString path = m_file->text().trimmed();
    // An empty field and a path that is not an existing file get different messages. Both put
    // focus on the choose button so the clerk can pick again.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        messages.show(path.isEmpty() ? QStringLiteral("请选择文件!")
                                     : QStringLiteral("您选择的文件不存在！"));
        m_choose->setFocus();
        return;
    }
    QStringList texts;
    for (QLineEdit* edit : m_layout)
        texts << edit->text();
    // parseLayout returns no layout when the fields can't be read as numbers, and that case is
    // reported with kLayoutNotNumbers.
    const std::optional<EmployeeImport::Layout> layout = EmployeeImport::parseLayout(texts);
    if (!layout) {
        messages.show(EmployeeImport::kLayoutNotNumbers);
        return;
    }
    // Employees are keyed by number, so a layout that does not import the number column is refused
    // before the file is opened.
    if (layout->columns[EmployeeImport::Number] == 0) {
        messages.show(EmployeeImport::kNoNumberColumn);
        return;
    }
    const QString name = QFileInfo(path).fileName();
    m_status->setText(QStringLiteral("正在导入") + name);
    std::optional<EmployeeImport::Result> result;
    {
        // The wait cursor lasts only for the open and the import; the block ends before any
        // message box or list update.
        WaitCursor wait;
        // OpenExcelWorkbook is given the messages and reports its own failure, so on failure this
        // branch only clears the status.
        const std::optional<Worksheet> sheet = OpenExcelWorkbook(path, layout->sheet, messages);
        if (!sheet) {
            m_status->clear();
            return;
        }
        // A database error leaves the notes and the list as they were before this import; only the
        // status is cleared and the error text shown.
        try {
            result = EmployeeImport::importEmployees(m_context.dm.ADOConnection1, *sheet, *layout);
        } catch (const DbError& e) {
            m_status->clear();
            messages.show(QStringLiteral("发生错误:") + e.text());
            return;
        }
    }
    // The notes of the previous import are dropped before the new ones are added. result always
    // holds a value here because every failing path above has returned.
    m_notes->removeRows(0, m_notes->rowCount());
    for (const EmployeeImport::Note& n : result->notes)
        m_notes->appendRow({n.sheetRow, n.number, n.name, n.reason});
    reread();
    // The notes tab is shown when the import left notes, so the clerk sees refused or doubtful
    // rows first.
    m_lists->setCurrentIndex(result->notes.isEmpty() ? 0 : 1);
    // For example, with 3 refused rows from a file named a.xlsx the status reads
    // "a.xlsx导入结束，3条未能导入".
    m_status->setText(name + (result->refused == 0
                                  ? QStringLiteral("导入完成!")
                                  : QStringLiteral("导入结束，%1条未能导入").arg(result->refused)));
    // The closing message is built by EmployeeImport from the whole result.
    messages.show(EmployeeImport::endMessage(*result));
}

// Counts what a delete would remove, tells the clerk when there is nothing to delete, asks with a
// warning and only then deletes every employee.
void TFormImpExlPrn::deleteAll() {
    Messages& messages = m_context.services.messages;
    EmployeeImport::Holdings holdings;
    // A failed count has already been shown by runShowingErrors, so the method simply stops.
    if (!runShowingErrors(messages,
                          [&] { holdings = EmployeeImport::countHoldings(m_context.dm.ADOConnection1); }))
        return;
    if (holdings.employees == 0) {
        messages.show(QStringLiteral("没有职工可以删除。"));
        return;
    }
    // The question is built from the counted holdings, so the clerk sees what will go before
    // saying yes.
    if (!messages.ask(EmployeeImport::deleteAllQuestion(holdings), QStringLiteral("警告"),
                      MessageIcon::Warning))
        return;
    // The status changes only when the delete succeeded. The list is reread either way, so it
    // shows whatever is stored now.
    if (runShowingErrors(messages, [this] { EmployeeImport::deleteAll(m_context.dm.ADOConnection1); }))
        m_status->setText(QStringLiteral("已删除全部职工"));
    reread();
}

// Hands the template's path in the program folder and its file name to CopyImportTemplate, which
// does the copying and the dialogs.
void TFormImpExlPrn::makeTemplate() {
    CopyImportTemplate(m_context.services, this,
                       m_context.state.programFolder + Installation::kEmployeeTemplateFileName,
                       Installation::kEmployeeTemplateFileName);
}

// Shows the nationality code table in a modal dialog on the stack. The TFormMzdm window is a child
// of that dialog and goes away with it when exec returns.
void TFormImpExlPrn::showNationalities() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("民族代码表"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TFormMzdm(m_context, &dialog));
    dialog.resize(360, 520);
    dialog.exec();
}
