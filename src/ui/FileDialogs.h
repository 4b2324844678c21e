#pragma once

#include <QString>

class QWidget;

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
