/*
 * Backs the editor for booking areas: listing, loading into a form, checking, saving, deleting,
 * marking the default bank and setting a month's status. Area rows and opening balances live in
 * the company data file through BereicheSpeicher. A bank area's bank connection lives in the
 * archive through KontenSpeicher. A form comes from GeldkontoNeu or GeldkontoLaden and should pass
 * GeldkontoPruefen before GeldkontoSpeichern, which does not check it itself.
 */
#include "accounts/Buchungsbereiche.h"
#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "common/Kontenarten.h"
#include "accounts/Kontenbereiche.h"
#include "booking/Belegnummern.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "payments/Sepa.h"
#include "storage/DataModule.h"

namespace kivo {

// Any type outside 1..5 is named "Sonstige".
QString BereichsartName(int bereichsart)
{
    switch (bereichsart) {
    case 1: return QStringLiteral("Kasse");
    case 2: return QStringLiteral("Bank");
    case 3: return QStringLiteral("Wareneingang");
    case 4: return QStringLiteral("Rechnungsausgang");
    case 5: return QStringLiteral("Kosten");
    default: return QStringLiteral("Sonstige");
    }
}


// Lists activated areas. An empty filter lets every area through. A balance is marked for display
// only for active cash or bank areas with an opening row, and only if saldenErlaubt is set.
QList<GeldkontoZeile> GeldkontenEintragen(const ProgrammStatus& status, storage::TDataModule1& dm,
                                          const std::function<bool(int)>& bereichErlaubt, bool saldenErlaubt)
{
    QList<GeldkontoZeile> liste;
    BereicheSpeicher bereiche(dm.Daten());
    for (const BereichsZeile& b : bereiche.bereiche(BereicheSpeicher::Auswahl::Aktiviert)) {
        GeldkontoZeile z;
        z.BereichID = b.BereichID;
        // The filter needs only the ID, so a rejected area is skipped before its other fields are
        // copied.
        if (bereichErlaubt && !bereichErlaubt(z.BereichID))
            continue;
        z.Konto = b.Konto;
        z.Bereichsart = b.Bereichsart;
        z.Bezeichnung = b.Bezeichnung;
        z.Aktiv = b.Aktiv;
        const bool geldkonto = IstGeldbereich(z.Bereichsart);
        if (z.Aktiv && geldkonto) {
            z.standardZahlbank = z.BereichID == status.Optionen.StandardZahlbank;
            if (bereiche.eroeffnung(z.Konto, z.Aktivierung, z.Saldo))
                z.saldoAnzeigen = saldenErlaubt;
        }
        liste << z;
    }
    return liste;
}

// A new form has only its type and the current month and year; status is not read.
tGeldkontoFormular GeldkontoNeu(const ProgrammStatus& status, int bereichsart)
{
    tGeldkontoFormular f;
    f.Bereichsart = bereichsart;
    Q_UNUSED(status);
    f.Monat = QDate::currentDate().month();
    f.Jahr = QDate::currentDate().year();
    return f;
}

int NaechsteBereichID(storage::Datenbank& daten)
{
    return BereicheSpeicher(daten).naechsteEigeneID();
}

// Returns an empty string on success and an error text if the area is missing. The form is reset
// first, so nothing from a previously loaded area remains.
QString GeldkontoLaden(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, tGeldkontoFormular& f)
{
    storage::Datenbank& daten = dm.Daten();
    BereicheSpeicher bereiche(daten);
    BereichsZeile a;
    if (!bereiche.lesen(bereichID, a))
        return QStringLiteral("Fehler beim Laden des Kontos!");
    f = tGeldkontoFormular();
    f.BereichID = bereichID;
    f.Bereichsart = a.Bereichsart;
    f.Konto = a.Konto;
    f.Bezeichnung = a.Bezeichnung;
    f.Aktiv = a.Aktiv;
    // The editor reads an empty older flag as off (the navigation reads it as on).
    f.BelegNrVergabe = a.BelegNrVergabe != 0 ? a.BelegNrVergabe : (a.AutoBeleg == 1 ? 1 : 3);
    // Values outside 1..4 become 1.
    f.BelegNrNeuBeginnen = (a.BelegNrNeuBeginnen >= 1 && a.BelegNrNeuBeginnen <= 4) ? a.BelegNrNeuBeginnen : 1;
    f.BelegMaske = a.BelegMaske;
    f.ZVVerzeichnis = a.ZVVerzeichnis;
    f.Alternative.IBAN = a.AlternativeIBAN;
    f.Alternative.BIC = a.AlternativeBIC;
    f.Alternative.Kontonummer = a.AlternativeKontonummer;
    f.Alternative.Bankleitzahl = a.AlternativeBankleitzahl;
    f.Alternative.Geprueft = a.AlternativeGeprueft;
    f.KeinHinweisDoppelteBNr = IstGeldbereich(f.Bereichsart) && a.KeinHinweisDoppelteBNr;
    f.BelegMaskeAendern = a.BelegMaskeAendern;
    f.BNrAlsRNr = a.BNrAlsRNr;
    // Account and opening data stay editable only while the area has no bookings.
    f.StammAenderbar = ErfassungenSpeicher(daten).anzahlImBereich(bereichID) == 0;
    QDate datum;
    Betrag saldo;
    // Without an opening row the form shows the current month, and the balance keeps its default.
    if (bereiche.eroeffnung(f.Konto, datum, saldo)) {
        f.Monat = datum.month();
        f.Jahr = datum.year();
        f.Saldo = saldo;
    } else {
        f.Monat = QDate::currentDate().month();
        f.Jahr = QDate::currentDate().year();
    }
    // Only the first bank row stored for this company and account is loaded.
    const QList<tBankzeile> bankzeilen = KontenSpeicher(dm.Archiv()).bankzeilenLesen(status.MNr, f.Konto);
    if (!bankzeilen.isEmpty())
        f.Zahlungsbank = bankzeilen.first();
    return QString();
}

// A restart of numbering can be chosen only if the upper-cased mask has no "WW", no "JJ" and no
// "M". So "BA-" allows it and "BA-MM" does not.
bool BelegNeustartWaehlbar(const QString& maske)
{
    const QString m = GrossSchreiben(maske);
    return !m.contains(QStringLiteral("WW")) && !m.contains(QStringLiteral("JJ")) && !m.contains(QLatin1Char('M'));
}

// The hint is shown for every mask except "WW_MM_", compared after upper-casing.
bool BelegAbstimmungsHinweis(const QString& maske)
{
    return GrossSchreiben(maske) != QStringLiteral("WW_MM_");
}

// Returns the first failing check, so the order of the checks decides which message appears. The
// flag is false for account, date and balance failures and true for the others. An empty result
// means every check passed.
GeldkontoPruefung GeldkontoPruefen(const ProgrammStatus& status, storage::TDataModule1& dm, const tGeldkontoFormular& f)
{
    const bool geldkonto = IstGeldbereich(f.Bereichsart);
    if (geldkonto && f.StammAenderbar) {
        // Type 1 is checked against the cash range; every other money area is checked against the
        // bank range.
        const int bereich = f.Bereichsart == 1 ? Bereich::Kasse : Bereich::Bank;
        if (!IstImKontenbereich(status, f.Konto, bereich))
            return {QStringLiteral("Das Konto \"%1\" ist ungültig!").arg(f.Konto), false};
        if (BereicheSpeicher(dm.Daten()).andereMitKonto(f.Konto, f.BereichID) > 0)
            return {QStringLiteral("Das Konto \"%1\" ist bereits vergeben!").arg(f.Konto), false};
    }
    if (f.Bezeichnung.trimmed().isEmpty())
        return {QStringLiteral("Geben Sie bitte eine Bezeichnung ein!"), true};
    if (f.Aktiv && geldkonto) {
        // The date is invalid when the month lies outside 1..12.
        const QDate erster(f.Jahr, f.Monat, 1);
        if (!erster.isValid())
            return {QStringLiteral("Ungültiges Datum!"), false};
        if (f.StammAenderbar && status.Firma.ErfassungsBeginn.isValid() && erster < status.Firma.ErfassungsBeginn)
            return {QStringLiteral("Der erste Buchungsmonat dieses Geldkontos kann nicht vor dem\rErfassungsbeginn des Betriebes liegen!"), false};
        // Only a cash book may not start with a negative balance.
        if (f.Bereichsart == 1 && f.Saldo.istNegativ())
            return {QStringLiteral("Ungültiger Saldo!"), false};
    }
    // A mask such as "BA-1" is refused.
    if (!f.BelegMaske.isEmpty() && f.BelegMaske.back().isDigit())
        return {QStringLiteral("Am Ende der Belegnummernmaske darf keine Zahl stehen!"), true};
    if (f.BelegNrVergabe < 1 || f.BelegNrVergabe > 3)
        return {QStringLiteral("Wählen Sie bitte eine Art der Belegnummernvergabe aus!"), true};
    if (BelegNeustartWaehlbar(f.BelegMaske) && (f.BelegNrNeuBeginnen < 1 || f.BelegNrNeuBeginnen > 4))
        return {QStringLiteral("Wählen Sie bitte aus, wann die Belegnummernvergabe neu beginnen soll!"), true};
    return {};
}

// f is in-out: a form with a negative BereichID creates a new area, and its new ID is written back
// into f. Returns an empty string on success.
QString GeldkontoSpeichern(const ProgrammStatus& status, storage::TDataModule1& dm, tGeldkontoFormular& f)
{
    storage::Datenbank& daten = dm.Daten();
    const bool geldkonto = IstGeldbereich(f.Bereichsart);
    BereicheSpeicher bereiche(daten);
    storage::Transaktion t(daten);
    if (f.BereichID < 0) {
        f.BereichID = bereiche.naechsteEigeneID();
        bereiche.anlegen(f.BereichID, f.Bereichsart);
    } else if (!bereiche.vorhanden(f.BereichID)) {
        return QStringLiteral("Fehler beim Speichern des Kontos!");
    }
    BereichsZeile z;
    z.BereichID = f.BereichID;
    z.Konto = f.Konto;
    z.Bezeichnung = f.Bezeichnung.trimmed();
    z.Aktiv = f.Aktiv;
    z.BelegNrVergabe = f.BelegNrVergabe;
    // When the mask makes a restart unselectable, 1 is stored regardless of the form.
    z.BelegNrNeuBeginnen = BelegNeustartWaehlbar(f.BelegMaske) ? f.BelegNrNeuBeginnen : 1;
    z.BelegMaske = f.BelegMaske;
    z.ZVVerzeichnis = f.ZVVerzeichnis;
    z.KeinHinweisDoppelteBNr = geldkonto && f.KeinHinweisDoppelteBNr;
    z.AlternativeIBAN = IBANNormalisieren(f.Alternative.IBAN);
    z.AlternativeBIC = f.Alternative.BIC.toUpper();
    z.AlternativeKontonummer = f.Alternative.Kontonummer;
    z.AlternativeBankleitzahl = f.Alternative.Bankleitzahl;
    z.AlternativeGeprueft = f.Alternative.Geprueft;
    z.BelegMaskeAendern = f.BelegMaskeAendern;
    // The flag is kept only for outgoing-invoice areas (type 4).
    z.BNrAlsRNr = f.Bereichsart == 4 && f.BNrAlsRNr;
    bereiche.einstellungenSchreiben(z);
    // With no balance rows, the opening row is inserted. With exactly one row, it is changed only
    // while the master data are editable. With more rows, nothing is touched.
    if (geldkonto && f.Konto != 0) {
        const qint64 salden = bereiche.saldenZeilen(f.Konto);
        const QDate datum(f.Jahr, f.Monat, 1);
        if (salden == 0)
            bereiche.eroeffnungEinfuegen(f.Konto, datum, f.Saldo);
        else if (salden == 1 && f.StammAenderbar)
            bereiche.eroeffnungAendern(f.Konto, datum, f.Saldo);
    }
    // The bank row lives in the archive: written after the company file's part
    // succeeded, as its own single step.
    t.bestaetigen();
    // Only bank areas with an account write a bank row, normalised like the alternative connection
    // above.
    if (f.Bereichsart == 2 && f.Konto != 0) {
        storage::Datenbank& archiv = dm.Archiv();
        storage::Transaktion ta(archiv);
        tBankzeile bank = f.Zahlungsbank;
        bank.IBAN = IBANNormalisieren(bank.IBAN);
        bank.BIC = bank.BIC.toUpper();
        KontenSpeicher(archiv).ersteBankzeileSetzen(status.MNr, f.Konto, bank);
        ta.bestaetigen();
    }
    return QString();
}

// Account 0 is treated as a missing area. Deletion is refused while any booking uses the area's
// account.
QString BuchungsbereichLoeschen(storage::TDataModule1& dm, int bereichID)
{
    storage::Datenbank& daten = dm.Daten();
    BereicheSpeicher bereiche(daten);
    const int konto = bereiche.konto(bereichID);
    if (konto == 0)
        return QStringLiteral("Es ist ein Fehler beim Löschen des Erfassungsbereichs aufgetreten!");
    if (ErfassungenSpeicher(daten).anzahlMitKonto(konto) > 0)
        return QStringLiteral("Für den ausgewählten Erfassungsbereich wurden bereits Erfassungen getätigt.\rDas Löschen des Erfassungsbereichs ist daher nicht möglich!");
    bereiche.loeschen(bereichID);
    return QString();
}

// Choosing the current default bank again clears it to 0. This changes only status, not any
// database.
QString StandardZahlbankSetzen(ProgrammStatus& status, storage::TDataModule1& dm, int bereichID)
{
    if (BereicheSpeicher(dm.Daten()).bereichsart(bereichID) != 2)
        return QStringLiteral("Der ausgewählte Bereich konnte nicht als Standardzahlbank gesetzt werden!");
    status.Optionen.StandardZahlbank = status.Optionen.StandardZahlbank == bereichID ? 0 : bereichID;
    return QString();
}

// The status is set per area for the working month and year held in status.
void BuchungsbereichStatusSetzen(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, int wert)
{
    storage::Datenbank& daten = dm.Daten();
    storage::Transaktion t(daten);
    BereicheSpeicher(daten).statusSetzen(status.ArbeitsMonat, status.ArbeitsJahr, bereichID, wert);
    t.bestaetigen();
}

// Filters the active areas down to the bank areas (type 2), as ID and name pairs.
QList<QPair<int, QString>> AktiveBankbereiche(storage::TDataModule1& dm)
{
    QList<QPair<int, QString>> liste;
    for (const BereichsZeile& b : BereicheSpeicher(dm.Daten()).bereiche(BereicheSpeicher::Auswahl::Aktiv))
        if (b.Bereichsart == 2)
            liste.append({b.BereichID, b.Bezeichnung});
    return liste;
}

} // namespace kivo
