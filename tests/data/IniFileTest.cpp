/*
 * Checks that IniFile::update rewrites only the given keys and keeps the bytes around them, and
 * that reading matches section and key names without case and falls back to a default.
 */
#include "IniFile.h"
#include "TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace

TEST(IniFile, ChangesOnlyTheKeysItIsGiven) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("jjgz.ini"));
    struct Case {
        const char* before;
        const char* after;
    };
    // The third case starts with a UTF-8 byte order mark, which must be kept.
    const Case cases[] = {
        // an existing key: only its line changes, comments, case and spacing elsewhere stay
        {"; 配置\r\n[Account]\r\nName = 旧\r\nFile=a.mdb\r\n\r\n[other]\r\nx=1\r\n",
         "; 配置\r\n[Account]\r\nName=新\r\nFile=a.mdb\r\n\r\n[other]\r\nx=1\r\n"},
        // a missing key goes to the end of its section, before the blank line
        {"[account]\nFile=a.mdb\n\n[Operator]\nDep.=0\n",
         "[account]\nFile=a.mdb\nName=新\n\n[Operator]\nDep.=0\n"},
        // a missing section goes to the end
        {"\xEF\xBB\xBF[Operator]\nDep.=0\n", "\xEF\xBB\xBF[Operator]\nDep.=0\n\n[Account]\nName=新\n"},
    };
    for (const Case& c : cases) {
        write(path, c.before);
        // One change as a section, key, value triple; the section name matches "account"
        // regardless of case.
        ASSERT_TRUE(IniFile::update(
            path, {{QStringLiteral("Account"), QStringLiteral("Name"), QStringLiteral("新")}}));
        EXPECT_EQ(read(path), QByteArray(c.after)) << c.before;
    }
}

TEST(IniFile, ReadsValuesWithDefaults) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("a.ini"));
    write(path, "[Operator]\nDep.=2\n; Name=9\nName\n[Account]\nFile = /x/帐套.mdb\n");
    IniFile ini(path);
    // Section and key lookups ignore case. The commented line and the line with no "=" give Name
    // no value, so it reads as "None".
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value(QStringLiteral("operator"), QStringLiteral("DEP.")), QStringLiteral("2"));
    EXPECT_EQ(ini.value(QStringLiteral("Operator"), QStringLiteral("Name")), QStringLiteral("None"));
    EXPECT_EQ(ini.value(QStringLiteral("Account"), QStringLiteral("File")), QStringLiteral("/x/帐套.mdb"));
    // For a missing file, load and update both return false, even with an empty list of changes.
    EXPECT_FALSE(IniFile(folder.file(QStringLiteral("missing.ini"))).load());
    EXPECT_FALSE(IniFile::update(folder.file(QStringLiteral("missing.ini")), {}));
}
