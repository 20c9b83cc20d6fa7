/*
 * Loads, checks and saves the company record and the advisory firm's branches, and keeps
 * status.Firma in step with what was written. FirmendatenLaden creates a default row when none
 * exists and fills status.Firma. The save functions read and patch status.Firma, so it must
 * already hold the loaded record. The company frame and the contact frame each own part of the
 * row: FirmendatenSpeichern keeps the nine contact fields from the old state, and
 * ZHKDatenSpeichern replaces only those and the branch. Each save refuses read-only sessions first
 * and returns an empty string on success, else the user message.
 */
#include "accounts/Firmendaten.h"
#include "storage/StammSpeicher.h"
#include "booking/BereicheSpeicher.h"
#include "payments/Sepa.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/ProgrammStatus.h"
#include "storage/FirmendatenSpeicher.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"

namespace kivo {

tFirma FirmendatenLesen(storage::Datenbank& daten)
{
    tFirma f;
    // The storage reader fills a default-constructed record, so fields it does not set keep their
    // defaults.
    storage::FirmendatenSpeicher(daten).lesen(f);
    return f;
}

void FirmendatenLaden(ProgrammStatus& status, storage::TDataModule1& dm)
{
    storage::Datenbank& daten = dm.Daten();
    storage::FirmendatenSpeicher firma(daten);
    // A new company file has no row yet. The placeholder takes the company number as its name and
    // the first of the current month as the start of recording, so reading it back below always
    // finds a row.
    if (!firma.vorhanden()) {
        const QDate heute = QDate::currentDate();
        firma.anlegen(status.MNr, QStringLiteral("Firma (%1)").arg(status.MNr), QString(), QDate(heute.year(), heute.month(), 1), 1);
    }
    status.Firma = FirmendatenLesen(daten);
    // An empty register number is shown as the prefix "HRA" in the program state only; nothing is
    // written back.
    if (status.Firma.HRNummer.isEmpty())
        status.Firma.HRNummer = QStringLiteral("HRA");
    status.Kontenplan = status.Firma.Kontenplan;
}

tNiederlassung NiederlassungLesen(storage::Datenbank& stamm, int id)
{
    tNiederlassung n;
    storage::StammSpeicher::Niederlassung z;
    // When the branch is missing, the default record is returned with ID 0 and gefunden false, so
    // callers test gefunden rather than the ID.
    if (!storage::StammSpeicher(stamm).niederlassung(id, z))
        return n;
    n.ID = id;
    n.Bezeichnung = z.bezeichnung;
    n.Kennzeichen = z.kennzeichen;
    n.Strasse = z.strasse;
    n.PLZ = z.plz;
    n.Ort = z.ort;
    n.Telefonnummer = z.telefonnummer;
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
    // Each ID is looked up again; an ID that cannot be read yields an entry with gefunden false
    // rather than being dropped.
    for (int id : storage::StammSpeicher(stamm).niederlassungsIDs())
        liste << NiederlassungLesen(stamm, id);
    return liste;
}

bool ErfassungsbeginnAenderbar(storage::Datenbank& daten)
{
    return ErfassungenSpeicher(daten).leer();
}

bool WirtschaftsbeginnAenderbar(storage::Datenbank& daten)
{
    return !BereicheSpeicher(daten).einAbschlussVorhanden();
}

QString FirmendatenSpeichern(ProgrammStatus& status, storage::TDataModule1& dm, const tFirma& neu, int monat,
                             const QString& jahrText, int wirtschaftsbeginn)
{
    if (status.NurLesen)
        return QStringLiteral("Sie haben hierfür keine Berechtigung!");
    storage::Datenbank& daten = dm.Daten();
    const bool beginnAenderbar = ErfassungsbeginnAenderbar(daten);
    QDate beginn = status.Firma.ErfassungsBeginn;
    // The month and year are only checked and used while no booking exists; otherwise the stored
    // start is kept and monat and jahrText are ignored.
    if (beginnAenderbar) {
        if (monat < 1 || monat > 12)
            return QStringLiteral("Wählen Sie einen Monat aus!");
        bool ok = false;
        const int jahr = jahrText.trimmed().toInt(&ok);
        if (!ok || jahr < 1900)
            return QStringLiteral("Ungültiges Jahr!");
        // For example, monat 3 with jahrText " 2024 " gives 2024-03-01.
        beginn = QDate(jahr, monat, 1);
        const QDate frueheste = BereicheSpeicher(daten).fruehesterSaldo();
        if (frueheste.isValid()) {
            // A later start than an already activated money account is refused: with the earliest
            // balance on 2024-01-01, a start of 2024-03-01 fails. Earliest dates in 1900 or before
            // are not compared.
            if (frueheste.year() > 1900 && beginn > frueheste)
                return QStringLiteral("Ungültiger Erfassungsbeginn!\rSie haben bereits Geldkonten zu einem früheren Zeitpunkt aktiviert!");
        }
    }
    // An empty creditor ID is allowed; only a given one must pass the structure and check-digit
    // test.
    if (!neu.GlaeubigerID.trimmed().isEmpty() && !GlaeubigerIDGueltig(neu.GlaeubigerID))
        return QStringLiteral("Die Gläubiger-ID \"%1\" ist ungültig (Aufbau oder Prüfziffer).").arg(neu.GlaeubigerID.trimmed());
    // Once any month is closed, the stored fiscal-year start wins over the value passed in.
    const int wb = WirtschaftsbeginnAenderbar(daten) ? wirtschaftsbeginn : status.Firma.Wirtschaftsbeginn;
    storage::Transaktion t(daten);
    storage::FirmendatenSpeicher(daten).stammSetzen(status.MNr, neu, beginn, wb);
    t.bestaetigen();
    // Only the texts come from neu. Identity, account plan, branch, both start dates and the
    // contacts are restored or set from the computed values, so those fields of neu never reach
    // the program state.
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
    if (status.NurLesen)
        return QStringLiteral("Sie haben hierfür keine Berechtigung!");
    // A new installation has no branches yet: then there is nothing to choose,
    // and the contacts must still be saved.
    const QList<int> ids = storage::StammSpeicher(dm.Stamm()).niederlassungsIDs();
    // With a list present, the branch must be one of its IDs; ID 0 or an unknown ID gets the
    // message.
    if (!ids.isEmpty() && !ids.contains(niederlassungID))
        return QStringLiteral("Wählen Sie Ihre zuständige Niederlassung aus!");
    if (ids.isEmpty())
        niederlassungID = 0;
    storage::Datenbank& daten = dm.Daten();
    storage::Transaktion t(daten);
    storage::FirmendatenSpeicher(daten).kontakteSetzen(status.MNr, neu, niederlassungID);
    t.bestaetigen();
    for (QString tFirma::*feld : kKontaktfelder)
        status.Firma.*feld = neu.*feld;
    status.Firma.NiederlassungID = niederlassungID;
    return QString();
}

QString NiederlassungAnlegen(const ProgrammStatus& status, storage::TDataModule1& dm, tNiederlassung& n)
{
    // Besides read-only sessions, only user status 0 or 1 may add branches.
    if (status.NurLesen || (status.UserStatus != 0 && status.UserStatus != 1))
        return QStringLiteral("Sie haben hierfür keine Berechtigung!");
    n.Bezeichnung = n.Bezeichnung.trimmed();
    // Normalised in place before the checks, so " nl " becomes "NL" and passes; the caller's
    // record keeps the trimmed values even when a message is returned.
    n.Kennzeichen = n.Kennzeichen.trimmed().toUpper();
    if (n.Bezeichnung.isEmpty())
        return QStringLiteral("Geben Sie die Bezeichnung der Niederlassung ein!");
    if (n.Kennzeichen != QStringLiteral("ZNL") && n.Kennzeichen != QStringLiteral("NL") && n.Kennzeichen != QStringLiteral("RB"))
        return QStringLiteral("Das Kennzeichen der Niederlassung ist ZNL, NL oder RB.");
    storage::Datenbank& stamm = dm.Stamm();
    storage::Transaktion t(stamm);
    // ID 0 is passed for the new row and the ID assigned by storage is stored back into n.
    n.ID = storage::StammSpeicher(stamm).niederlassungAnlegen({0, n.Bezeichnung, n.Kennzeichen, n.Strasse, n.PLZ, n.Ort, n.Telefonnummer});
    t.bestaetigen();
    n.gefunden = true;
    return QString();
}

QString DatevNummernSpeichern(ProgrammStatus& status, storage::TDataModule1& dm, const QString& berater, const QString& mandant)
{
    if (status.NurLesen)
        return QStringLiteral("Sie haben hierfür keine Berechtigung!");
    bool okB = true, okM = true;
    // An empty text becomes 0 and leaves the ok flag true, meaning "not set"; text that is not a
    // number sets it false and is refused.
    const int b = berater.trimmed().isEmpty() ? 0 : berater.trimmed().toInt(&okB);
    const int m = mandant.trimmed().isEmpty() ? 0 : mandant.trimmed().toInt(&okM);
    // The adviser number 0 is accepted; any other value needs 1001..9999999, so "12" is refused.
    if (!okB || (b != 0 && (b < 1001 || b > 9999999)))
        return QStringLiteral("Die DATEV-Beraternummer muss zwischen 1001 und 9999999 liegen.");
    if (!okM || m < 0 || m > 99999)
        return QStringLiteral("Die DATEV-Mandantennummer muss zwischen 1 und 99999 liegen.");
    storage::FirmendatenSpeicher(dm.Daten()).datevNummernSetzen(status.MNr, b, m);
    status.Firma.DatevBeraternummer = b;
    status.Firma.DatevMandantennummer = m;
    return QString();
}

} // namespace kivo
