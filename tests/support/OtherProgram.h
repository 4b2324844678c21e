#pragma once

#include <QString>

// Another program using a database file through a connection of its own,
// which never waits for a lock: it can keep the file open without a lock,
// hold it with an unfinished write as a program inside a long transaction
// does, and write.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Starts a transaction holding the file alone, runs `sql` in it and
    // keeps the lock until commit(). False when that failed.
    bool holdWithWrite(const QString& sql);
    // Ends the transaction; the engine's error text, empty when it worked.
    QString commit();
    // Runs `sql` in a transaction of its own; the engine's error text,
    // empty when it worked.
    QString write(const QString& sql);
    // The first column of the first row of `sql`.
    qint64 count(const QString& sql);

private:
    QString m_name;
};

// Makes a file or folder read-only for the life of the object: by its
// permissions, and where they do not stop the user (root) by the immutable
// attribute. works() is false when neither stops a write here; the test then
// skips.
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;
    bool works() const { return m_works; }

private:
    bool refusesWrites() const;

    QString m_path;
    bool m_folder = false;
    unsigned m_mode = 0755;
    bool m_immutable = false;
    bool m_works = false;
};
