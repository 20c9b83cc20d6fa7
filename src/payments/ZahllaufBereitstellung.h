#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kivo {

struct ProgrammStatus;
namespace storage { class TDataModule1; }

// A run's files become visible only together with the committed run: they
// are written under temporary names, a note of the run ("<company folder>/
// .zahllauf-<mark>-<id>.offen": collector, its creation time, temporary and
// final names) is written before the commit, and the files are moved to
// their names after it. A run killed in between is finished or cleared at
// the next start by ZVAbgebrocheneLaeufeAufraeumen.
struct ZVBereitstellung {
    int sammlerID = 0;
    QString erstelltAm;                        // the collector's ErstelltAm as stored
    QList<QPair<QString, QString>> dateien;    // temporary file, final name
};

// The note of a run about to be committed; removed when the files are in
// place, or when the run is not committed (destructor without bestaetigt()).
class ZVLaufNotiz {
public:
    ZVLaufNotiz() = default;
    ZVLaufNotiz(const ZVLaufNotiz&) = delete;
    ZVLaufNotiz& operator=(const ZVLaufNotiz&) = delete;
    ~ZVLaufNotiz();
    bool schreiben(const QString& betriebVerzeichnis, const ZVBereitstellung& b);
    // The run is committed: the note stays until the files are in place.
    void bestaetigt() { m_bestaetigt = true; }
    void entfernen();

private:
    QString m_datei;
    bool m_bestaetigt = false;
};

// Moves each temporary file to its final name; an existing file of that name
// is first kept under ZVAlterDateiname. Runs of several workstations into one
// folder take turns. A temporary file already moved (a finished earlier
// attempt) is skipped. False with the reason.
bool ZVDateienEinsetzen(const QList<QPair<QString, QString>>& dateien, const QString& mnr, QString& fehler);

// At the start of a payment run and at sign-in: a note left by a run whose
// process is gone is finished (the run was committed: its files are moved to
// their names) or cleared (it was not: its temporary files are removed), and
// stale temporary files in the folders of the company's payment banks are
// removed. Returns what was done, one German sentence each.
QStringList ZVAbgebrocheneLaeufeAufraeumen(const ProgrammStatus& status, storage::TDataModule1& dm);

// Stale temporary payment files (".sepa-<mark>-<id>.tmp", ".dtaus-…") of
// dead processes in one folder.
QStringList ZVVerwaisteTempDateienEntfernen(const QString& verzeichnis);

} // namespace kivo
