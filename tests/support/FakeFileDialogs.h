#pragma once

#include "FileDialogs.h"

#include <QStringList>

// Answers open, save and folder dialogs from a script, in order, and records
// what each dialog was asked with. A dialog without a scripted answer fails
// the test and is cancelled; an answer no dialog asked for fails the test
// when the fake goes (or at verify()).
class FakeFileDialogs final : public FileDialogs {
public:
    FakeFileDialogs() = default;
    FakeFileDialogs(const FakeFileDialogs&) = delete;
    FakeFileDialogs& operator=(const FakeFileDialogs&) = delete;
    ~FakeFileDialogs() override;

    // The path the next dialog returns; an empty path cancels it.
    void scriptAnswer(const QString& path) { m_answers.append(path); }
    // Fails the test for every scripted answer not yet taken, and drops them.
    void verify();

    // Per dialog asked, in order: its caption, the folder or proposed path it
    // started from, and its filter (empty for folders).
    const QStringList& captions() const { return m_captions; }
    const QStringList& proposals() const { return m_proposals; }
    const QStringList& filters() const { return m_filters; }

    QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                     const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder) override;

private:
    QString answer(const QString& caption, const QString& proposal, const QString& filter);

    QStringList m_answers;
    QStringList m_captions;
    QStringList m_proposals;
    QStringList m_filters;
};
