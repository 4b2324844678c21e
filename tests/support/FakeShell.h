#pragma once

#include "Shell.h"

#include <QStringList>

// Records every file and web page it is asked to open and answers with the
// scripted result (true unless told otherwise).
class FakeShell final : public Shell {
public:
    bool openFile(const QString& path) override {
        m_files.append(path);
        return m_result;
    }
    bool openUrl(const QString& url) override {
        m_urls.append(url);
        return m_result;
    }

    void setResult(bool opens) { m_result = opens; }
    const QStringList& openedFiles() const { return m_files; }
    const QStringList& openedUrls() const { return m_urls; }

private:
    bool m_result = true;
    QStringList m_files;
    QStringList m_urls;
};
