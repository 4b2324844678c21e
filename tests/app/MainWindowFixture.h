#pragma once

#include "AppState.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "FileDialogs.h"
#include "TDataModule1.h"
#include "TempFolder.h"
#include "UiServices.h"
#include "WindowCatalogue.h"
#include "WindowContext.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TFormMain;

// Answers file dialogs from a script and records what each proposed; a
// dialog without a scripted answer fails the test and is cancelled.
class ProposalRecordingDialogs final : public FileDialogs {
public:
    void scriptAnswer(const QString& path) { m_answers.append(path); }
    const QStringList& proposals() const { return m_proposals; }
    const QStringList& filters() const { return m_filters; }

    QString openFile(QWidget*, const QString&, const QString& folder, const QString& filter) override {
        return answer(folder, filter);
    }
    QString saveFile(QWidget*, const QString&, const QString& proposedPath, const QString& filter) override {
        return answer(proposedPath, filter);
    }
    QString chooseFolder(QWidget*, const QString&, const QString& folder) override { return answer(folder, {}); }

private:
    QString answer(const QString& proposal, const QString& filter) {
        m_proposals.append(proposal);
        m_filters.append(filter);
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return {};
        }
        return m_answers.takeFirst();
    }
    QStringList m_answers;
    QStringList m_proposals;
    QStringList m_filters;
};

// A small demo program folder in a temporary directory, made current, with
// the demo account set open and signed in as the administrator: the start a
// main window has after the sign-in.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    // A main window for the operator with this number, not yet shown.
    std::unique_ptr<TFormMain> makeWindow(int operatorNumber = 1);
    // A new operator without any permission row; returns the number.
    int addOperatorWithoutPermissions();
    // A new operator holding exactly the actions of one role.
    int addOperatorWithRole(int actor);
    int clerkNumber();

    void exec(const QString& sql, const SqlParams& params = {});
    qint64 scalar(const QString& sql, const SqlParams& params = {});
    // Whether the rules give the operator the action: not registered in
    // modules, or exactly one permission row.
    bool holds(int operatorNumber, const QString& actionName);
    void setBackupRow(const QString& folder, bool automatic);

    TempFolder folder;
    FakeMessages messages;
    ProposalRecordingDialogs fileDialogs;
    FakeShell shell;
    UiServices services{messages, fileDialogs, shell};
    TDataModule1 dm;
    AppState state;
    WindowContext context{dm, state, services};
    // The program's windows; a test may add its own before making a window.
    WindowCatalogue catalogue;
    QString accountPath;

private:
    QString m_savedCurrent;
};
