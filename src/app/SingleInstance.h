#pragma once

#include <QLockFile>
#include <memory>

// One running program per user: a lock file in the user's runtime folder. A
// second start finds it held and ends at once; the lock goes with the process.
class SingleInstance {
public:
    // `name` distinguishes the program; tests pass their own folder.
    explicit SingleInstance(const QString& name = QStringLiteral("ponzawlbftcibivnqng9"),
                            QString folder = {});
    bool isFirst() const { return m_first; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
};
