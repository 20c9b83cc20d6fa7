#include "accounts/Firmendaten.h"
#include "payments/Sepa.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"

namespace kivo {

tFirma FirmendatenLesen(storage::Datenbank& daten)
{
    tFirma f;
    storage::Abfrage a(daten, QStringLiteral("SELECT * FROM Firmendaten"));
    if (!a.naechste())
        return f;
    f.MNr = a.text(QStringLiteral("MNr"));
    f.Firmenname = a.text(QStringLiteral("Firmenname"));
    f.Inhaber = a.text(QStringLiteral("Inhaber"));
    f.Strasse = a.text(QStringLiteral("Strasse"));
    f.PLZ = a.text(QStringLiteral("PLZ"));
    f.Ort = a.text(QStringLiteral("Ort"));
    f.Telefonnummer = a.text(QStringLiteral("Telefonnummer"));
    f.Faxnummer = a.text(QStringLiteral("Faxnummer"));
    f.eMail = a.text(QStringLiteral("eMail"));
    f.eMailASPZV = a.text(QStringLiteral("eMailASPZV"));
    f.InternetAdresse = a.text(QStringLiteral("InternetAdresse"));
    f.Amtsgericht = a.text(QStringLiteral("Amtsgericht"));
    f.HRNummer = a.text(QStringLiteral("HRNummer"));
    f.SteuerNummer = a.text(QStringLiteral("SteuerNummer"));
    f.UmsatzIDNummer = a.text(QStringLiteral("UmsatzIDNummer"));
    f.GlaeubigerID = a.text(QStringLiteral("GlaeubigerID"));
    f.NiederlassungID = int(a.ganzzahl(QStringLiteral("NiederlassungID"), 0));
    f.FDBerater = a.text(QStringLiteral("FDBerater"));
    f.FDBeraterTelefon = a.text(QStringLiteral("FDBeraterTelefon"));
    f.FDBeraterEMail = a.text(QStringLiteral("FDBeraterEMail"));
    f.FDSachbearbeiter = a.text(QStringLiteral("FDSachbearbeiter"));
    f.FDSachbearbeiterTelefon = a.text(QStringLiteral("FDSachbearbeiterTelefon"));
    f.FDSachbearbeiterEMail = a.text(QStringLiteral("FDSachbearbeiterEMail"));
    f.FDLohnSachbearbeiter = a.text(QStringLiteral("FDLohnSachbearbeiter"));
    f.FDLohnSachbearbeiterTelefon = a.text(QStringLiteral("FDLohnSachbearbeiterTelefon"));
    f.FDLohnSachbearbeiterEMail = a.text(QStringLiteral("FDLohnSachbearbeiterEMail"));
    f.ErfassungsBeginn = a.datum(QStringLiteral("ErfassungsBeginn"));
    f.Wirtschaftsbeginn = int(a.ganzzahl(QStringLiteral("Wirtschaftsbeginn"), 1));
    f.Kontenplan = storage::KontenplanNormalisieren(int(a.ganzzahl(QStringLiteral("Kontenplan"), 0)));
    return f;
}

void FirmendatenLaden(ProgrammStatus& status, storage::TDataModule1& dm)
{
    storage::Datenbank& daten = dm.Daten();
    if (daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Firmendaten")).toLongLong() == 0) {
        const QDate heute = QDate::currentDate();
        daten.ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Firmenname, ErfassungsBeginn, Wirtschaftsbeginn, Kontenplan) "
                                        "VALUES (?, ?, ?, 1, 77)"),
                         {status.MNr, QStringLiteral("Firma (%1)").arg(status.MNr), QDate(heute.year(), heute.month(), 1)});
    }
    status.Firma = FirmendatenLesen(daten);
    if (status.Firma.HRNummer.isEmpty())
        status.Firma.HRNummer = QStringLiteral("HRA");
    status.Kontenplan = status.Firma.Kontenplan;
}

tNiederlassung NiederlassungLesen(storage::Datenbank& stamm, int id)
{
    tNiederlassung n;
    storage::Abfrage a(stamm, QStringLiteral("SELECT * FROM Niederlassungen WHERE ID=?"));
    a.binden(1, id);
    if (!a.naechste())
        return n;
    n.ID = id;
    n.Bezeichnung = a.text(QStringLiteral("Bezeichnung"));
    n.Kennzeichen = a.text(QStringLiteral("Kennzeichen"));
    n.Strasse = a.text(QStringLiteral("Strasse"));
    n.PLZ = a.text(QStringLiteral("PLZ"));
    n.Ort = a.text(QStringLiteral("Ort"));
    n.Telefonnummer = a.text(QStringLiteral("Telefonnummer"));
    n.gefunden = true;
    return n;
}

namespace {
// The advisory firm's contacts kept in the company row.
QString tFirma::* const kKontaktfelder[] = {
    &tFirma::FDBerater, &tFirma::FDBeraterTelefon, &tFirma::FDBeraterEMail, &tFirma::FDSachbearbeiter,
    &tFirma::FDSachbearbeiterTelefon, &tFirma::FDSachbearbeiterEMail, &tFirma::FDLohnSachbearbeiter,
    &tFirma::FDLohnSachbearbeiterTelefon, &tFirma::FDLohnSachbearbeiterEMail};
} // namespace

QList<tNiederlassung> NiederlassungenLesen(storage::Datenbank& stamm)
{
    QList<tNiederlassung> liste;
    storage::Abfrage a(stamm, QStringLiteral("SELECT ID FROM Niederlassungen WHERE Kennzeichen IN ('ZNL', 'NL', 'RB') ORDER BY Bezeichnung"));
    QList<int> ids;
    while (a.naechste())
        ids << int(a.ganzzahl(0));
    for (int id : ids)
        liste << NiederlassungLesen(stamm, id);
    return liste;
}

bool ErfassungsbeginnAenderbar(storage::Datenbank& daten)
{
    return ErfassungenSpeicher(daten).leer();
}

bool WirtschaftsbeginnAenderbar(storage::Datenbank& daten)
{
    return daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Abschluss")).toLongLong() == 0;
}

QString FirmendatenSpeichern(ProgrammStatus& status, storage::TDataModule1& dm, const tFirma& neu, int monat,
                             const QString& jahrText, int wirtschaftsbeginn)
{
    storage::Datenbank& daten = dm.Daten();
    const bool beginnAenderbar = ErfassungsbeginnAenderbar(daten);
    QDate beginn = status.Firma.ErfassungsBeginn;
    if (beginnAenderbar) {
        if (monat < 1 || monat > 12)
            return QStringLiteral("Wählen Sie einen Monat aus!");
        bool ok = false;
        const int jahr = jahrText.trimmed().toInt(&ok);
        if (!ok || jahr < 1900)
            return QStringLiteral("Ungültiges Jahr!");
        beginn = QDate(jahr, monat, 1);
        storage::Abfrage s(daten, QStringLiteral("SELECT MIN(Datum) FROM Salden"));
        if (s.naechste() && !s.istNull(0)) {
            const QDate frueheste = s.datum(0);
            if (frueheste.year() > 1900 && beginn > frueheste)
                return QStringLiteral("Ungültiger Erfassungsbeginn!\rSie haben bereits Geldkonten zu einem früheren Zeitpunkt aktiviert!");
        }
    }
    if (!neu.GlaeubigerID.trimmed().isEmpty() && !GlaeubigerIDGueltig(neu.GlaeubigerID))
        return QStringLiteral("Die Gläubiger-ID \"%1\" ist ungültig (Aufbau oder Prüfziffer).").arg(neu.GlaeubigerID.trimmed());
    const int wb = WirtschaftsbeginnAenderbar(daten) ? wirtschaftsbeginn : status.Firma.Wirtschaftsbeginn;
    storage::Transaktion t(daten);
    if (daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Firmendaten")).toLongLong() == 0)
        daten.ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Kontenplan) VALUES (?, 77)"), {status.MNr});
    daten.ausfuehren(QStringLiteral("UPDATE Firmendaten SET Firmenname=?, Inhaber=?, Strasse=?, PLZ=?, Ort=?, Telefonnummer=?, Faxnummer=?, "
                                    "eMail=?, eMailASPZV=?, InternetAdresse=?, HRNummer=?, UmsatzIDNummer=?, SteuerNummer=?, Amtsgericht=?, "
                                    "GlaeubigerID=?, ErfassungsBeginn=?, Wirtschaftsbeginn=?"),
                     {neu.Firmenname, neu.Inhaber, neu.Strasse, neu.PLZ, neu.Ort, neu.Telefonnummer, neu.Faxnummer, neu.eMail,
                      neu.eMailASPZV, neu.InternetAdresse, neu.HRNummer, neu.UmsatzIDNummer, neu.SteuerNummer, neu.Amtsgericht,
                      neu.GlaeubigerID, beginn, wb});
    t.bestaetigen();
    const tFirma alt = status.Firma;
    status.Firma = neu;
    status.Firma.MNr = alt.MNr;
    status.Firma.Kontenplan = alt.Kontenplan;
    status.Firma.NiederlassungID = alt.NiederlassungID;
    status.Firma.ErfassungsBeginn = beginn;
    status.Firma.Wirtschaftsbeginn = wb;
    for (QString tFirma::*feld : kKontaktfelder)
        status.Firma.*feld = alt.*feld;
    return QString();
}

QString ZHKDatenSpeichern(ProgrammStatus& status, storage::TDataModule1& dm, const tFirma& neu, int niederlassungID)
{
    if (niederlassungID <= 0)
        return QStringLiteral("Wählen Sie Ihre zuständige Niederlassung aus!");
    storage::Datenbank& daten = dm.Daten();
    storage::Transaktion t(daten);
    if (daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Firmendaten")).toLongLong() == 0)
        daten.ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Kontenplan) VALUES (?, 77)"), {status.MNr});
    daten.ausfuehren(QStringLiteral("UPDATE Firmendaten SET FDBerater=?, FDBeraterTelefon=?, FDBeraterEMail=?, FDSachbearbeiter=?, "
                                    "FDSachbearbeiterTelefon=?, FDSachbearbeiterEMail=?, FDLohnSachbearbeiter=?, "
                                    "FDLohnSachbearbeiterTelefon=?, FDLohnSachbearbeiterEMail=?, NiederlassungID=?"),
                     {neu.FDBerater, neu.FDBeraterTelefon, neu.FDBeraterEMail, neu.FDSachbearbeiter, neu.FDSachbearbeiterTelefon,
                      neu.FDSachbearbeiterEMail, neu.FDLohnSachbearbeiter, neu.FDLohnSachbearbeiterTelefon,
                      neu.FDLohnSachbearbeiterEMail, niederlassungID});
    t.bestaetigen();
    for (QString tFirma::*feld : kKontaktfelder)
        status.Firma.*feld = neu.*feld;
    status.Firma.NiederlassungID = niederlassungID;
    return QString();
}

} // namespace kivo
