// A company for the benchmarks, opened as after the login: a cash area (1,
// account 1600) and a goods-in area (3), supplier 94000, working month 3/2026.
#pragma once
#include "accounts/Firmendaten.h"
#include "accounts/Kontenbereiche.h"
#include "app/Ersteinrichtung.h"
#include "booking/KontosummenSpeicher.h"
#include "booking/Speichern.h"
#include "common/ProgrammStatus.h"
#include "common/SkriptDialoge.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenwurzel.h"
#include "storage/Pfade.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kivo::bench {

inline const QString kPasswort = QStringLiteral("bench-kennwort");

class KeineRueckfragen : public SpeicherRueckfragen {
public:
    bool neuesKonto(int, int, const QString&) override { return true; }
    bool opAusgleich(int, const QDate&, Betrag, tBuchung&) override { return true; }
};

// Resident memory of the process in MiB.
inline double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> teile = f.readAll().split(' ');
    return teile.size() > 1 ? teile[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// A company opened as after the login, with a cash area and a goods-in area.
struct Betrieb {
    QTemporaryDir dir;
    ProgrammStatus status;
    SkriptDialoge dialoge;
    std::unique_ptr<storage::TDataModule1> dm;

    Betrieb()
    {
        status.KivoVerzeichnis = dir.path() + QLatin1Char('/');
        status.DatenbankPasswort = kPasswort;
        storage::DatenwurzelEinrichten(status.KivoVerzeichnis, kPasswort);
        ErsteinrichtungsDaten d;
        d.bereich = QStringLiteral("b1");
        d.mnr = QStringLiteral("50240");
        d.firmenname = QStringLiteral("Bäckerei Korn");
        d.erfassungsBeginn = QDate(2026, 1, 1);
        d.benutzerName = QStringLiteral("Chefin");
        d.kuerzel = QStringLiteral("AK");
        d.passwort = d.passwortWiederholung = QStringLiteral("geheim");
        ErsteinrichtungAusfuehren(status.KivoVerzeichnis, kPasswort, d, QStringLiteral("1.0.0"));
        dm = std::make_unique<storage::TDataModule1>(status, dialoge);
        status.Bereich = d.bereich;
        status.MNr = d.mnr;
        status.BenutzerID = 1;
        status.Kuerzel = d.kuerzel;
        dm->ADOConnection_StammVerbinden();
        dm->ADOConnection_BereichVerbinden(storage::BereichDateiName(status.KivoVerzeichnis, status.Bereich), kPasswort, true);
        dm->ADOConnection_DatenVerbinden(storage::DatenDateiName(status.KivoVerzeichnis, status.Bereich, status.MNr), kPasswort, true);
        FirmendatenLaden(status, *dm);
        dm->ADOConnection_ArchivVerbinden(storage::ArchivDateiName(status.KivoVerzeichnis, status.Bereich, status.Kontenplan), kPasswort, true);
        KontenbereicheLaden(status, dm->Stamm());
        status.ArbeitsMonat = 3;
        status.ArbeitsJahr = 2026;
        status.Optionen.OPOS = true;
        dm->Daten().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1600, 1, 'Kasse', -1, -1);"
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (3, 0, 3, 'WE', -1, -1);"));
        dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (94000, 'Mühle', -1)"));
    }

    // rows bookings of an area over tage days from start on, in the order
    // they are entered: day by day, with receipt numbers of the mask and a
    // counter and a creation time a minute apart.
    void zeilen(int rows, const QDate& start, int tage, int bereich, int konto, int gkonto, const QString& maske)
    {
        storage::Datenbank& db = dm->Daten();
        storage::Transaktion t(db);
        storage::Abfrage einfuegen(db, QStringLiteral(
            "INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Buchungstext, Betrag, "
            "Buchungsseite, Steuer, BelegMaske, BelegZaehler, Belegnummer, ErstelltAm, ErstelltVon) "
            "VALUES (?, ?, ?, -1, ?, ?, 'Tageskasse', ?, ?, '3', ?, ?, ?, ?, 'AK')"));
        const int erste = int(db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM Erfassungen")).toLongLong()) + 1;
        const QDateTime beginn(start, QTime(8, 0));
        for (int i = 0; i < rows; ++i) {
            einfuegen.zuruecksetzen();
            einfuegen.bindenAlle({erste + i, bereich, start.addDays(qint64(i) * tage / rows), konto, gkonto, 10.0 + i % 50,
                                  i % 3 == 0 ? QStringLiteral("A") : QStringLiteral("E"), maske, i + 1, maske + QString::number(i + 1),
                                  beginn.addSecs(qint64(i) * 60)});
            einfuegen.ausfuehren();
        }
        t.bestaetigen();
    }

    // Cash bookings with receipt numbers of the cash area ("KA-" and a counter).
    void kassenbuchungen(int rows, const QDate& start, int tage) { zeilen(rows, start, tage, 1, 1600, 4400, QStringLiteral("KA-")); }

    // Rows written past the store: the daily sums are built afresh, or left
    // out so that balances are answered from the rows.
    void tagessummen(bool mit)
    {
        if (mit)
            KontosummenSpeicher(dm->Daten()).neuAufbauen();
        else
            KontosummenSpeicher(dm->Daten()).verwerfen();
    }
};


} // namespace kivo::bench
