#pragma once

#include "Setup.h"
#include "TempFolder.h"

#include <QDate>
#include <QString>

// The day the demo books of the tests are made relative to: the demo month
// is February 2024, a leap month.
inline const QDate kTestToday(2024, 3, 15);

// Options of a test installation: the clean account set, with `demo` also the
// demo books of the size given, dated relative to kTestToday.
Setup::Options testInstallation(bool demo, int employees = 60, qint64 pieceRecords = -1);

// A fresh program folder laid out as the installation tool lays it out with
// `options`, in a temporary folder of its own that goes with the object.
//
// The installation itself runs once per build and set of options: its closed
// files are kept under the build tree and every ProgramFolder is a copy of
// them, with the folder's own path put where the installation writes its
// folder (the demo's backup settings).
class ProgramFolder {
public:
    explicit ProgramFolder(const Setup::Options& options);
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // Ends with "/".
    QString path() const { return m_folder.path(); }
    QString file(const QString& name) const { return m_folder.file(name); }

private:
    TempFolder m_folder;
};

// The kept installation for `options`, laid out when missing. Several test
// processes may ask at once: one lays it out, the others wait for it. The
// folder must not be changed; copy it.
QString installationTemplate(const Setup::Options& options);
