#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; class Datenbank; }

// One row of the transfer log (table OnlineVersandInfo of the log file).
struct VersandEintrag {
    int ID = 0;
    QString Versandart;
    QDateTime Datum;
    QString MNr;
    QString Username;
    QString EMailAdresse;
    bool Passwort = false;
    QString Dateiname;
    QString Status;   // "OK", "Fehler", "Abbruch"
};

class VersandSpeicher {
public:
    explicit VersandSpeicher(storage::Datenbank& log) : m_db(log) {}
    void eintragen(const VersandEintrag& e);
    // The company's rows after the moment, oldest first.
    QList<VersandEintrag> liste(const QString& mnr, const QDateTime& nach);

private:
    storage::Datenbank& m_db;
};

// Appends a log row for the current company and user: status "Abbruch"
// without an address, else "OK" or "Fehler" by the result.
void VersandProtokollieren(const ProgrammStatus& status, storage::TDataModule1& dm, bool erfolg, const QString& versandart,
                           const QString& eMailAdresse, bool mitPasswort, const QString& dateiname);

// The viewer's rows: the company's dispatches of the last 365 days.
QList<VersandEintrag> VersandLogLaden(const ProgrammStatus& status, storage::TDataModule1& dm);

} // namespace kivo
