/*
 * Every dialog kind goes through answer(), which logs the request and hands out the next scripted
 * path; verify() and the destructor report scripted paths left over.
 */
#include "FakeFileDialogs.h"

#include <gtest/gtest.h>

FakeFileDialogs::~FakeFileDialogs() {
    verify();
}

void FakeFileDialogs::verify() {
    for (const QString& path : m_answers)
        ADD_FAILURE() << "scripted file dialog answer never asked for: \"" << path.toStdString() << '"';
    // Cleared so the destructor's own verify() does not report the same answers again.
    m_answers.clear();
}

QString FakeFileDialogs::openFile(QWidget*, const QString& caption, const QString& folder,
                                  const QString& filter) {
    return answer(caption, folder, filter);
}

QString FakeFileDialogs::saveFile(QWidget*, const QString& caption, const QString& proposedPath,
                                  const QString& filter) {
    return answer(caption, proposedPath, filter);
}

QString FakeFileDialogs::chooseFolder(QWidget*, const QString& caption, const QString& folder) {
    return answer(caption, folder, {});
}

// The caption, proposal and filter are logged before the script is checked, so an unexpected
// dialog still shows up in captions().
QString FakeFileDialogs::answer(const QString& caption, const QString& proposal, const QString& filter) {
    m_captions.append(caption);
    m_proposals.append(proposal);
    m_filters.append(filter);
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected file dialog: " << caption.toStdString();
        return {};
    }
    return m_answers.takeFirst();
}
