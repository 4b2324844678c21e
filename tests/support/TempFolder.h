#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary folder that is removed with the object; path() ends with "/".
class TempFolder {
public:
    TempFolder();
    QString path() const;
    QString file(const QString& name) const { return path() + name; }

private:
    QTemporaryDir m_dir;
};
