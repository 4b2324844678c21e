#pragma once

#include <QString>
#include <QStringList>

// The application title; message boxes shown without a caption carry it.
inline const QString kApplicationTitle = QStringLiteral("计件工资管理信息系统");

enum class MessageIcon { None, Information, Warning, Error, Question };

// Everything the program says to the user in a message box goes through this
// interface, so that code without widgets can report and tests can capture
// and answer what would be shown. An empty caption means the application title.
class Messages {
public:
    virtual ~Messages() = default;

    // A message box with one OK button.
    void show(const QString& text, const QString& caption = {}, MessageIcon icon = MessageIcon::None) {
        showMessage(text, captionOrTitle(caption), icon);
    }
    // A Yes/No question; true for Yes.
    bool ask(const QString& text, const QString& caption = {}, MessageIcon icon = MessageIcon::Question) {
        return askQuestion(text, captionOrTitle(caption), icon);
    }
    // A choice among options; the index chosen, or -1 when cancelled.
    int choose(const QString& text, const QStringList& options, const QString& caption = {}) {
        return chooseOption(text, options, captionOrTitle(caption));
    }

    void information(const QString& text, const QString& caption = {}) {
        show(text, caption, MessageIcon::Information);
    }
    void warning(const QString& text, const QString& caption = {}) {
        show(text, caption, MessageIcon::Warning);
    }
    void error(const QString& text, const QString& caption = {}) { show(text, caption, MessageIcon::Error); }

protected:
    virtual void showMessage(const QString& text, const QString& caption, MessageIcon icon) = 0;
    virtual bool askQuestion(const QString& text, const QString& caption, MessageIcon icon) = 0;
    virtual int chooseOption(const QString& text, const QStringList& options, const QString& caption) = 0;

private:
    static QString captionOrTitle(const QString& caption) {
        return caption.isEmpty() ? kApplicationTitle : caption;
    }
};

// Writes messages to standard error and answers every question with No.
// Used by command-line tools that have no windows.
class ConsoleMessages final : public Messages {
protected:
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askQuestion(const QString& text, const QString& caption, MessageIcon icon) override;
    int chooseOption(const QString& text, const QStringList& options, const QString& caption) override;
};
