#pragma once

#include <QString>
#include <QStringList>

// A Windows INI file (UTF-8) that can be read and changed one key at a time:
// writing a key rewrites only that line (or adds it to its section, or adds
// the section at the end) and leaves every other line, comment and section
// exactly as it was. Section and key names compare without regard to case.
class IniFile {
public:
    explicit IniFile(QString path);

    // Reads the file; false when it does not exist or cannot be read.
    bool load();
    bool exists() const;
    const QString& path() const { return m_path; }

    // The value of a key, or `fallback` when absent.
    QString value(const QString& section, const QString& key,
                  const QString& fallback = QStringLiteral("None")) const;
    // Changes one key in memory.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes the file safely (a complete new file replaces the old one).
    bool save(QString* error = nullptr) const;

    // Reads, changes the given keys and writes back in one step.
    struct Change {
        QString section, key, value;
    };
    static bool update(const QString& path, const QList<Change>& changes, QString* error = nullptr);

private:
    int findKey(const QString& section, const QString& key) const;
    QString m_path;
    QStringList m_lines;
    bool m_bom = false;
    bool m_crlf = false; // line ends are written as they were read
};
