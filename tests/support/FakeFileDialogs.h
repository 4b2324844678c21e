#pragma once

#include "FileDialogs.h"

#include <QStringList>

#include <gtest/gtest.h>

// Answers file dialogs from a script and records their captions; a dialog
// without a scripted answer fails the test and is cancelled.
class FakeFileDialogs final : public FileDialogs {
public:
    void scriptAnswer(const QString& path) { m_answers.append(path); }
    const QStringList& captions() const { return m_captions; }
    const QStringList& filters() const { return m_filters; }

    QString openFile(QWidget*, const QString& caption, const QString&, const QString& filter) override {
        return answer(caption, filter);
    }
    QString saveFile(QWidget*, const QString& caption, const QString&, const QString& filter) override {
        return answer(caption, filter);
    }
    QString chooseFolder(QWidget*, const QString& caption, const QString&) override { return answer(caption, {}); }

private:
    QString answer(const QString& caption, const QString& filter) {
        m_captions.append(caption);
        m_filters.append(filter);
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog: " << caption.toStdString();
            return QString();
        }
        return m_answers.takeFirst();
    }
    QStringList m_answers;
    QStringList m_captions;
    QStringList m_filters;
};
