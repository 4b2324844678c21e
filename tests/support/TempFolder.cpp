/*
 * Makes a uniquely named folder under the system temporary path, removed with the object.
 */
#include "TempFolder.h"

#include <QDir>

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/jjgz-test-XXXXXX")) {}

QString TempFolder::path() const {
    return m_dir.path() + QLatin1Char('/');
}
