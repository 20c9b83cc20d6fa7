#pragma once
#include "backup/Sicherungsarchiv.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; class Datenbank; }

// The recent backups of the log file (table LetzteSicherungen): one row per
// backup path, renewed by every backup to it.
class SicherungsprotokollSpeicher {
public:
    explicit SicherungsprotokollSpeicher(storage::Datenbank& log) : m_db(log) {}
    void eintragen(const QString& datei, const QDateTime& zeitpunkt, const QString& bereich);
    // Newest first; paths on drive A: are left out.
    QList<QPair<QString, QDateTime>> liste(const QString& bereich);

private:
    storage::Datenbank& m_db;
};

// A backup of the current data area to the file: refused for read-only
// users, asks before replacing an existing file unless ueberschreiben,
// creates the folder, writes and checks the archive, records it. True when
// the file was written.
bool SicherungErstellen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QString& datei, bool ueberschreiben,
                        bool erfolgsmeldung, const SicherungsFortschritt& fortschritt = {});

// "Kopieren nach": the backup into the folder under its own name. Refused
// when that is the backup itself; asks before replacing another file of the
// name, which is replaced only once the copy is complete. True when copied.
bool SicherungKopieren(Dialoge& dialoge, const QString& sicherung, const QString& ordner);

// "Rücksicherung starten": rights, the file, the service code for backups
// older than 30 days, the question, then the restore with every connection
// closed. True after success (the program then ends); messages through the dialogs.
bool RuecksicherungStarten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, bool darfRuecksichern, const QString& datei,
                           bool komplett, const SicherungsFortschritt& fortschritt = {});

// The files of the automatic backups: quick backup, before a closing, before a payment run.
QString QuickSicherungsDatei(const ProgrammStatus& status);
QString AnlassSicherungsDatei(const ProgrammStatus& status, const QString& anlass);
bool QuickSicherung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const SicherungsFortschritt& fortschritt = {});

} // namespace kivo
