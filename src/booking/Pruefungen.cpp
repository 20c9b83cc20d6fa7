/*
 * Implements the single checks behind the booking mask and BuchungPruefenRecord, which runs them
 * in a fixed order on the first entry of a booking. Most helpers are thin wrappers over storage
 * classes built on dm's Daten, Archiv or Stamm. BuchungPruefenRecord stops at the first failure,
 * records it with b.fehler and returns false. Its last step, the cash check, may ask the user
 * through k.dialoge and writes the ignore option back into k.status.
 */
#include "booking/Pruefungen.h"
#include "storage/StammSpeicher.h"
#include "booking/BereicheSpeicher.h"
#include "booking/Kassenweg.h"
#include "booking/Belegnummern.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Betrag.h"
#include "booking/Steuerschluessel.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"
#include "storage/Sichtbarkeit.h"

#include <QDateTime>


namespace kivo {



bool KontenstellungPruefen(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichsart, int konto, int gkonto)
{
    // Incomplete input passes: no account, no contra account, or area type -1 leaves nothing to
    // check.
    if (konto == 0 || gkonto == 0 || bereichsart == -1)
        return true;
    auto zugeordnet = [&](int k) {
        return storage::StammSpeicher(dm.Stamm()).kontoFuerBereichsart(status.Kontenplan, bereichsart, k);
    };
    // Both accounts must be assigned to the area type in the chart of accounts, and they may not
    // both be money accounts.
    return zugeordnet(konto) && zugeordnet(gkonto) && !(IstGeldkonto(status, konto) && IstGeldkonto(status, gkonto));
}

bool BuchungsseitePruefen(const QString& seite)
{
    // Compared in upper case, so e and a pass too.
    const QString s = seite.toUpper();
    return s == QStringLiteral("E") || s == QStringLiteral("A");
}

int BereichsartLesen(storage::TDataModule1& dm, int bereichID)
{
    return BereicheSpeicher(dm.Daten()).bereichsart(bereichID);
}

bool MonatAbgeschlossen(storage::TDataModule1& dm, int monat, int jahr)
{
    return BereicheSpeicher(dm.Daten()).monatAbgeschlossen(monat, jahr);
}

bool BelegnummerVorhanden(const ProgrammStatus& status, storage::TDataModule1& dm, int monat, int jahr, int belegNrNeuBeginnen,
                          const QString& nummer, const QString& maske)
{
    // The defaults span all dates. With modes other than 2 (year), 3 (business year) or 4 (month),
    // a counter counts as taken anywhere under the mask.
    QDate von(1900, 1, 1);
    QDate bis(9999, 12, 31);
    switch (belegNrNeuBeginnen) {
    case 2: von = QDate(jahr, 1, 1); bis = QDate(jahr, 12, 31); break;
    case 3: {
        // Wirtschaftsbeginn is clamped to 1–12. The window runs from the 1st of month wb in the
        // year Wirtschaftsjahr returns, up to the day before that date one year later; wb 7 covers
        // 1 July to 30 June.
        const int wb = qBound(1, status.Firma.Wirtschaftsbeginn, 12);
        von = QDate(Wirtschaftsjahr(jahr, monat, wb), wb, 1);
        bis = von.addYears(1).addDays(-1);
        break;
    }
    case 4: von = QDate(jahr, monat, 1); bis = von.addMonths(1).addDays(-1); break;
    default: break;
    }
    bool ok = false;
    // Only a whole-number counter is compared; text such as "WE-12" fails the parse and is
    // reported as not present.
    const qint64 zaehler = nummer.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    return ErfassungenSpeicher(dm.Daten()).belegnummerVergeben(maske, zaehler, von, bis);
}

bool DoppelteErfassungSuchen(storage::TDataModule1& dm, int buchungsID, int konto, int gkonto, const QString& rechnungsnummer,
                             Betrag betrag, const QDate& belegdatum, QString& liste)
{
    // Builds one line per matching booking: receipt date at midnight, text, amount right-aligned
    // to 10 characters, and receipt number. An empty list means no duplicate.
    liste.clear();
    for (const ErfassungsZeile& z : ErfassungenSpeicher(dm.Daten()).gleicheBuchungen(buchungsID, belegdatum, konto, gkonto, rechnungsnummer, betrag))
        liste += QDateTime(z.Belegdatum, QTime(0, 0)).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" - ") + z.Buchungstext
            + QStringLiteral("  ") + z.Betrag.text().rightJustified(10) + QStringLiteral("   (BelegNr.: ") + z.Belegnummer + QStringLiteral(")     \n");
    return !liste.isEmpty();
}

bool SachOderPersonenkontoVorhanden(storage::TDataModule1& dm, const QString& mnr, int konto)
{
    return KontenSpeicher(dm.Archiv()).vorhanden(mnr, konto);
}

bool KontoHatOPOS(storage::TDataModule1& dm, const QString& mnr, int konto)
{
    return KontenSpeicher(dm.Archiv()).offenePostenGefuehrt(mnr, konto);
}

bool TextschluesselVorhanden(storage::TDataModule1& dm, const QString& mnr, const QString& name)
{
    return TextschluesselSpeicher(dm.Archiv()).sichtbarVorhanden(mnr, name);
}

KontoSaldo KontoSaldoErmitteln(storage::TDataModule1& dm, int konto, const QDate& von, const QDate& bis)
{
    KontoSaldo s;
    QDate start = von;
    // saldoBis writes an opening balance into Anfangssaldo and a date into start. kontoSummen then
    // supplies the sum before von, which is added to that balance, and the additions, removals and
    // count within von..bis.
    BereicheSpeicher(dm.Daten()).saldoBis(konto, von, start, s.Anfangssaldo);
    const KontoSummen summen = ErfassungenSpeicher(dm.Daten()).kontoSummen(konto, start, von, bis);
    s.Anfangssaldo += summen.vorher;
    s.Zugaenge = summen.zugaenge;
    s.Abgaenge = summen.abgaenge;
    s.Anzahl = summen.anzahl;
    return s;
}

bool StoppenWegenKassenMinusPruefung(const PruefKontext& k, const tBuchung& buchung, int bearbeitungsID, int loeschBuchungsID)
{
    // Only the first entry is checked, and only when it is a cash account and the option to ignore
    // negative cash is off.
    if (buchung.BuchungsListe.isEmpty())
        return false;
    const tBuchungsListenEintrag& z = buchung.BuchungsListe.first();
    if (!IstImKontenbereich(k.status, z.Konto, Bereich::Kasse) || k.status.Optionen.KassenminusbestandIgnorieren)
        return false;
    const KassenMinus minus = KassenwegPruefen(k.dm, z, bearbeitungsID, loeschBuchungsID);
    // The user is asked only when KassenwegPruefen returns a valid date.
    if (!minus.datum.isValid())
        return false;
    const QDate& minusDatum = minus.datum;
    const Betrag& saldo = minus.saldo;
    // loeschBuchungsID -1 marks a save; any other value is a delete, which also changes the
    // default answer from Yes to No.
    const bool loeschen = loeschBuchungsID != -1;
    const QString frage = (loeschen ? QStringLiteral("Das Löschen der aktuellen Erfassung wird am ")
                                    : QStringLiteral("Die Verbuchung Ihrer aktuellen Erfassung wird am "))
        + minusDatum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" zu einem ") + QStringLiteral("negativen Kassenbestand von ")
        + saldo.text() + QStringLiteral(" € führen. Möchten Sie die Erfassung ")
        + (loeschen ? QStringLiteral("trotzdem löschen?") : QStringLiteral("trotzdem speichern?"))
        + QStringLiteral("\r\rWenn Sie die Hinweise wieder erhalten möchten, können Sie diese in den Optionen im Reiter \"Erfassen\" wieder aktivieren.");
    bool nichtMehr = false;
    const Antwort antwort = k.dialoge.frageJaNeinMitHaken(QStringLiteral("Kassenminusbestand"), frage,
                                                          QStringLiteral("Hinweis nicht mehr anzeigen"), nichtMehr,
                                                          loeschen ? Antwort::Nein : Antwort::Ja);
    // The ticked box is stored at once, whatever the answer, so later checks skip this question.
    k.status.Optionen.KassenminusbestandIgnorieren = nichtMehr;
    // Any answer but Yes stops the save or delete.
    return antwort != Antwort::Ja;
}

bool BuchungPruefenRecord(const PruefKontext& k, tBuchung& b)
{
    if (b.BuchungsListe.isEmpty())
        return false;
    const tBuchungsListenEintrag& z = b.BuchungsListe.first();
    const ProgrammStatus& st = k.status;
    const bool rechnungsbereich = IstRechnungsbereich(k.bereichsart);
    // Except for standing templates, the receipt date must lie in the working month and year.
    if (k.ansicht != Ansicht::DauerVorlagen
        && (!z.BelegDatum.isValid() || z.BelegDatum.month() != st.ArbeitsMonat || z.BelegDatum.year() != st.ArbeitsJahr)) {
        b.fehler(-1, 0, QStringLiteral("Ungültiges Belegdatum!"));
        return false;
    }
    if (!b.TSName.trimmed().isEmpty() && !TextschluesselVorhanden(k.dm, st.MNr, b.TSName)) {
        // A stored booking keeps the name of a key deleted since as its history:
        // only a changed text-key cell is checked.
        ErfassungsZeile gespeichert;
        // An unknown key passes only for an existing booking (ID ≥ 0) whose stored row has the
        // same key name, ignoring case.
        const bool unveraendert = b.BuchungsID >= 0 && ErfassungenSpeicher(k.dm.Daten()).zeile(AnsichtTabelle(k.ansicht), b.BuchungsID, gespeichert)
            && gespeichert.TSName.compare(b.TSName, Qt::CaseInsensitive) == 0;
        if (!unveraendert) {
            b.fehler(-1, 1, QStringLiteral("Ungültiger Textschlüssel!"));
            return false;
        }
    }
    if (k.ansicht == Ansicht::ImportPool && z.Konto == 0) {
        b.fehler(-1, 2, QStringLiteral("Ungültiges Konto!"));
        return false;
    }
    if (k.ansicht == Ansicht::ImportPool && z.GKonto == 0) {
        b.fehler(-1, 3, QStringLiteral("Ungültiges Gegenkonto!"));
        return false;
    }
    // Area type -2 skips the account-position check entirely.
    if (k.bereichsart != -2 && !KontenstellungPruefen(st, k.dm, k.bereichsart, z.Konto, z.GKonto)) {
        b.fehler(-1, 3, QStringLiteral("Ungültige Kontenstellung!"));
        return false;
    }
    if (!z.Betrag.istPositiv() || !z.Betrag.imBereich()) {
        b.fehler(-1, 4, QStringLiteral("Ungültiger Betrag!"));
        return false;
    }
    if (!BuchungsseitePruefen(z.Buchungsseite)) {
        b.fehler(-1, 5, QStringLiteral("Zulässig sind: E (Einnahme) oder A (Ausgabe)!"));
        return false;
    }
    const SteuerKontext steuer{k.dm.Archiv(), k.dm.Stamm(), st.Kontenplan, st.ArbeitsMonat, st.ArbeitsJahr};
    // An empty tax key or "0" means no tax and is not checked.
    if (!z.Steuer.isEmpty() && z.Steuer != QStringLiteral("0")
        && !SteuerschluesselPruefen(steuer, QString::number(z.Konto), QString::number(z.GKonto), z.Steuer)) {
        b.fehler(-1, 6, QStringLiteral("Ungültige Steuer!"));
        return false;
    }
    if (k.ansicht != Ansicht::ImportPool && !z.Belegnummer.isEmpty()) {
        // Stored rows carry the expanded mask before the counter ("WE-12"); the counter is what is checked.
        const int n = BelegnummerAusText(z.Belegnummer.trimmed());
        if (n > kGroessterBelegzaehler) {
            b.fehler(-1, 8, QStringLiteral("Die Belegnummer ist größer als %1. Geben Sie eine kleinere Nummer ein "
                                           "oder lassen Sie mit \"+\" die erste freie Nummer vorschlagen.").arg(kGroessterBelegzaehler));
            return false;
        }
        if (n < 1) {
            b.fehler(-1, 8, QStringLiteral("Ungültige Belegnummer!"));
            return false;
        }
    }
    if (z.Buchungstext.trimmed().isEmpty()) {
        b.fehler(-1, 9, QStringLiteral("Geben Sie bitte einen Buchungstext ein!"));
        return false;
    }
    // The invoice number is required for area types above 2 when open items or mandatory invoice
    // numbers are on, except in standing templates.
    if ((st.Optionen.OPOS || st.Optionen.RechNrPflicht) && BereichsartLesen(k.dm, z.BuchungsbereichID) > 2
        && k.ansicht != Ansicht::DauerVorlagen && z.Rechungsnummer.trimmed().isEmpty()) {
        b.fehler(1, 0, QStringLiteral("Rechnungsnummer fehlt!"));
        return false;
    }
    if (z.Rechungsnummer.contains(QLatin1Char('"'))) {
        b.fehler(1, 10, QStringLiteral("Ungültige Rechnungsnummer (Anführungszeichen)!"));
        return false;
    }
    const tZVDaten& zv = b.ZVDaten;
    // Each of the three day counts must stay below 1000, so at most three digits.
    if (zv.Valutatage >= 1000) {
        b.fehler(2, 0, QStringLiteral("Ungültige Valutatage!"));
        return false;
    }
    if (zv.SkontoTage >= 1000) {
        b.fehler(3, 0, QStringLiteral("Ungültige Skontotage!"));
        return false;
    }
    if (zv.Nettotage >= 1000) {
        b.fehler(4, 0, QStringLiteral("Ungültige Nettotage!"));
        return false;
    }
    // Discount checks apply only in invoice areas with open items on. The due-before-discount test
    // also needs the contra account to keep open items.
    if (rechnungsbereich && st.Optionen.OPOS) {
        const bool gegenOPOS = KontoHatOPOS(k.dm, st.MNr, z.GKonto);
        if (gegenOPOS && zv.Nettotage < zv.SkontoTage) {
            b.fehler(4, 0, QStringLiteral("Fälligkeitsdatum liegt vor Skontodatum!"));
            return false;
        }
        if (z.Betrag < zv.SkontoBetrag) {
            b.fehler(5, 0, QStringLiteral("Ungültiger Skontobertrag!"));
            return false;
        }
        if (zv.SkontoSatz > 100.0) {
            b.fehler(6, 0, QStringLiteral("Ungültiger Skontosatz!"));
            return false;
        }
    }
    // The cash check runs last, so the question only comes for an otherwise valid booking; -1
    // marks the call as a save.
    if (StoppenWegenKassenMinusPruefung(k, b, b.BuchungsID, -1)) {
        b.fehler(100, 0, QStringLiteral("Minussaldo!"));
        return false;
    }
    return true;
}

} // namespace kivo
