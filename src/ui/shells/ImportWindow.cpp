/*
 * A dialog base class for spreadsheet imports, with a file box, three buttons and a read-only grid
 * over an in-memory table of failed rows. runImport checks the chosen path, calls the subclass's
 * importWorkbook under a wait cursor, and then replaces the grid's rows with the failures it
 * returns. CopyImportTemplate is also available on its own, and makeTemplate calls it with the
 * setup's template path and proposed file name.
 */
#include "ImportWindow.h"

#include "DataGrid.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "RecordNavigator.h"
#include "Shell.h"
#include "WaitCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kExcelFilter = QStringLiteral("Excel文件 (*.xlsx *.xls)");

} // namespace

ImportWindow::ImportWindow(UiServices& services, const Setup& setup, QWidget* parent)
    : QDialog(parent), m_services(services), m_setup(setup),
      m_failures(CreateMemTable(setup.failureFields, this)) {
    setWindowTitle(setup.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    m_template = new QPushButton(QStringLiteral("生成导入模板"), this);
    m_template->setObjectName(QStringLiteral("ButtonTemplate"));
    auto* choose = new QPushButton(QStringLiteral("选择要导入的文件&C"), this);
    choose->setObjectName(QStringLiteral("ButtonChoose"));
    auto* import = new QPushButton(QStringLiteral("导入&Imp"), this);
    import->setObjectName(QStringLiteral("ButtonImport"));
    for (QPushButton* button : {m_template, choose, import})
        button->setAutoDefault(false);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("EditFile"));
    auto* fileLabel = new QLabel(QStringLiteral("要导入的文件"), this);
    fileLabel->setBuddy(m_file);

    m_grid = new DataGrid(services.messages, this);
    m_grid->setObjectName(QStringLiteral("FailureGrid"));
    m_grid->setModel(m_failures);
    QList<GridColumn> columns;
    for (qsizetype i = 0; i < setup.failureFields.size(); ++i)
        columns.append(GridColumn(setup.failureFields[i].name, setup.failureFields[i].title,
                                  i < setup.columnWidths.size() ? setup.columnWidths[i] : 12, true));
    m_grid->setColumns(columns);
    m_grid->setReadOnly(true);
    m_navigator = new RecordNavigator(m_grid, this);
    m_navigator->setButtons(RecordNavigator::browseButtons());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_template);
    buttons->addWidget(choose);
    buttons->addWidget(import);
    buttons->addStretch();
    auto* file = new QHBoxLayout;
    file->addWidget(fileLabel);
    file->addWidget(m_file, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(file);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
    resize(760, 480);

    connect(m_template, &QPushButton::clicked, this, &ImportWindow::makeTemplate);
    connect(choose, &QPushButton::clicked, this, &ImportWindow::chooseFile);
    connect(import, &QPushButton::clicked, this, &ImportWindow::runImport);
}

void CopyImportTemplate(UiServices& services, QWidget* parent, const QString& templatePath,
                        const QString& proposedName) {
    const QString target = services.fileDialogs.saveFile(parent, QStringLiteral("生成导入模板"), proposedName,
                                                         QStringLiteral("Excel文件 (*.xlsx)"));
    // An empty target means the save dialog was cancelled, and nothing is shown.
    if (target.isEmpty())
        return;
    // The template is checked only after the user has chosen a target, so a missing template is
    // reported after the dialog closes.
    if (!QFileInfo::exists(templatePath)) {
        services.messages.show(QStringLiteral("没有发现模板文件，请确认程序的完整性!"));
        return;
    }
    // An existing file of the chosen name is not replaced: the user may have
    // filled it in already.
    if (QFileInfo::exists(target)) {
        services.messages.warning(QStringLiteral("文件已经存在，没有覆盖：") + target);
        return;
    }
    if (!QFile::copy(templatePath, target)) {
        services.messages.error(QStringLiteral("无法写入文件：") + target);
        return;
    }
    // The copy is opened through the shell service only after a successful copy.
    services.shell.openFile(target);
}

void ImportWindow::makeTemplate() {
    CopyImportTemplate(m_services, this, m_setup.templatePath, m_setup.proposedName);
}

void ImportWindow::chooseFile() {
    const QString path =
        m_services.fileDialogs.openFile(this, QStringLiteral("选择要导入的文件"), QString(), kExcelFilter);
    if (!path.isEmpty())
        m_file->setText(path);
}

void ImportWindow::runImport() {
    const QString path = m_file->text();
    // Refuses an empty path and anything that is not an existing regular file, such as a
    // directory, and then moves the focus to the template button.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_services.messages.show(QStringLiteral("您选择的文件不存在！"));
        m_template->setFocus();
        return;
    }
    std::optional<QList<QVariantList>> failed;
    {
        // The wait cursor lasts only for the import itself, so the messages that follow are shown
        // with the normal cursor.
        WaitCursor wait;
        failed = importWorkbook(path);
    }
    // No value means the subclass has already shown why nothing was imported; the grid keeps the
    // previous failures.
    if (!failed)
        return;
    // The previous failures are cleared before the new ones are listed.
    m_failures->removeRows(0, m_failures->rowCount());
    for (const QVariantList& row : *failed)
        m_failures->appendRow(row);
    // An empty list means every row was imported.
    if (failed->isEmpty())
        m_services.messages.show(QStringLiteral("导入成功!"));
    else
        m_services.messages.show(QStringLiteral("有") + QString::number(failed->size()) +
                                 QStringLiteral("条记录导入失败"));
}
