#pragma once

#include <QString>

class QWidget;

// The filters the program's file dialogs show, each with "所有文件 (*)" last.
namespace FileFilters {
inline const QString kAccountFiles = QStringLiteral("帐套文件 (*.mdb);;所有文件 (*)");
inline const QString kJpegPictures = QStringLiteral("JPEG 图片 (*.jpg *.jpeg);;所有文件 (*)");
inline const QString kPdfFiles = QStringLiteral("PDF 文件 (*.pdf);;所有文件 (*)");
inline const QString kPngPictures = QStringLiteral("PNG 图片 (*.png);;所有文件 (*)");
} // namespace FileFilters

// Open, save and folder dialogs. Windows ask through this interface so that
// tests can script the answers. An empty result means the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // filter in Qt form, e.g. "图片 (*.jpg);;所有文件 (*)"
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                             const QString& filter) = 0;
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder) = 0;
};

class WidgetFileDialogs final : public FileDialogs {
public:
    QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                     const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder) override;
};
