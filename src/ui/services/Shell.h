#pragma once

#include <QString>

// Opens a file with the program the desktop associates with it, or a web page
// in the browser. Returns false when nothing could open it.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openFile(const QString& path) = 0;
    virtual bool openUrl(const QString& url) = 0;
};

class DesktopShell final : public Shell {
public:
    bool openFile(const QString& path) override;
    bool openUrl(const QString& url) override;
};
