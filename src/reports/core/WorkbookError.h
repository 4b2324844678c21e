#pragma once

#include <QString>

#include <stdexcept>

// Why a workbook could not be read. The kinds let callers and tests tell the
// refusals apart; the text is what the user is shown after "打开Excel失败".
class WorkbookError : public std::runtime_error {
public:
    enum class Kind {
        Unreadable,        // the file cannot be read at all
        NotAWorkbook,      // some other kind of file (CSV, HTML, a document)
        Damaged,           // a workbook whose package or content is broken
        PasswordProtected, // encrypted content
        NoSuchWorksheet,   // the sheet number is not in the workbook
        TooLarge,          // past the sizes a workbook of this program may have
    };

    WorkbookError(Kind kind, const QString& reason);
    Kind kind() const { return m_kind; }
    const QString& reason() const { return m_reason; }

private:
    Kind m_kind;
    QString m_reason;
};
