/*
 * Keeps an INI file as a list of raw lines, so that an edit touches only the line of one key. load
 * remembers whether the file had a UTF-8 byte order mark and CRLF line ends, and save writes both
 * back the same way through QSaveFile. findKey walks the lines while tracking the current section
 * header, and both value and setValue rely on it. setValue either rewrites the found line, inserts
 * a new line into an existing section, or appends a new section. update runs load, then setValue
 * for each change in order, then save.
 */
#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A trimmed line that starts with '[' and contains ']' anywhere is a header. Its name is the text
// up to the first ']', trimmed, so "[ DataBase ] ;x" gives "DataBase".
bool isSection(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.contains(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    return true;
}

// Blank lines count here too, so every search skips them along with ';' and '#' lines.
bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// Callers check for '=' first; without one, left(-1) would return the whole line.
QString keyOf(const QString& line) {
    return line.left(line.indexOf(QLatin1Char('='))).trimmed();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const {
    return QFileInfo(m_path).isFile();
}

bool IniFile::load() {
    m_lines.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // The mark is stripped before decoding and kept in m_bom so that save can restore it.
    m_bom = bytes.startsWith("\xEF\xBB\xBF");
    if (m_bom)
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    // One CRLF anywhere makes save write every line end as CRLF.
    m_crlf = text.contains(QStringLiteral("\r\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines = text.split(QLatin1Char('\n'));
    // A final newline leaves an empty last item after split. Dropping it stops save, which adds
    // one line end, from growing the file: "a\nb\n" gives a,b and is saved again as "a\nb\n".
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    return true;
}

// Keys before the first header match only an empty section name, because current starts empty.
// Only the first match counts; duplicates further down are never read or written.
int IniFile::findKey(const QString& section, const QString& key) const {
    QString current;
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (isSection(m_lines[i], &name)) {
            current = name;
            continue;
        }
        if (isComment(m_lines[i]) || !m_lines[i].contains(QLatin1Char('=')))
            continue;
        if (current.compare(section, Qt::CaseInsensitive) == 0 &&
            keyOf(m_lines[i]).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const int i = findKey(section, key);
    if (i < 0)
        return fallback;
    // Only the first '=' splits the line, so "Key = a=b" gives "a=b".
    return m_lines[i].mid(m_lines[i].indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const int i = findKey(section, key);
    if (i >= 0) {
        // The key keeps its own spelling and case, but spaces around '=' and the rest of the old
        // line are replaced: "Key = x" becomes "Key=new".
        m_lines[i] = keyOf(m_lines[i]) + QLatin1Char('=') + value;
        return;
    }
    // Add the key at the end of its section (before trailing blank lines), or
    // the section at the end of the file.
    int sectionStart = -1;
    for (int j = 0; j < m_lines.size(); ++j) {
        QString name;
        if (isSection(m_lines[j], &name) && name.compare(section, Qt::CaseInsensitive) == 0) {
            sectionStart = j;
            break;
        }
    }
    if (sectionStart < 0) {
        // A blank line separates the new section unless the file already ends with one.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
        return;
    }
    int end = sectionStart + 1;
    while (end < m_lines.size() && !isSection(m_lines[end], nullptr))
        ++end;
    int insertAt = end;
    // Example: header at 0, keys at 1 and 2, blank at 3, next header at 4. Then end is 4, insertAt
    // steps back to 3, and the key goes in before the blank line.
    while (insertAt > sectionStart + 1 && m_lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, key + QLatin1Char('=') + value);
}

bool IniFile::save(QString* error) const {
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Every line, the last included, ends with eol; no lines at all give a single line end.
    bytes += (m_lines.join(eol) + eol).toUtf8();
    file.write(bytes);
    // If commit fails, the old file stays as it was.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool IniFile::update(const QString& path, const QList<Change>& changes, QString* error) {
    IniFile ini(path);
    if (!ini.load()) {
        if (error)
            *error = QStringLiteral("无法读取 ") + path;
        return false;
    }
    for (const Change& c : changes)
        ini.setValue(c.section, c.key, c.value);
    return ini.save(error);
}
