/*
 * Turns the entry mask's typed text into a tBuchung and checks it before saving, and also loads a
 * stored row into a tBuchung for the same record check. BuchungPruefenMaske refuses first without
 * asking: no area, a closed month, read-only mode. It then builds the booking with zusammenbauen
 * and runs BuchungPruefenRecord. After that it asks a series of questions the user may override,
 * and any No ends in a MaskenErgebnis with speichern false and a focus target.
 * BuchungPruefenBuchungsID fills the booking from a stored table row instead, drawing a document
 * number where the row has none, and ends in the same BuchungPruefenRecord.
 */
#include "booking/MaskenPruefung.h"
#include "booking/BereicheSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "booking/Belegnummern.h"
#include "booking/Maskenspalten.h"
#include "booking/Steuerschluessel.h"
#include "booking/Eingabe.h"
#include "booking/Zahlungsreiter.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/Texte.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Datenbank;

namespace {

// Account and day cells are trimmed before GanzzahlAusText parses them.
int ganzzahl(const QString& text) { return GanzzahlAusText(text.trimmed(), 0); }

// Rates and discount amounts are typed as decimals ("2,5"), not in cents.
double dezimal(const QString& text) { return DezimalAusText(text); }

Betrag betrag(const QString& text)
{
    Betrag wert;
    // Text that BetragAusText rejects becomes a default Betrag rather than an error, so the later
    // checks see that value and not the typed text.
    return BetragAusText(text, wert) ? wert : Betrag();
}

// Builds the first list entry as the main line from the ten cells and puts the payment-tab fields
// into ZVDaten. The area's number-assignment settings are copied into b.Nummernvergabe. With an
// active split, each split row that has an amount is appended as a further entry.
void zusammenbauen(const ProgrammStatus& st, const MaskenInhalt& m, int buchungsID, tBuchung& b)
{
    // Resetting b drops the entries and error fields of an earlier check, so checking the same
    // mask again does not pile up lines.
    b = tBuchung();
    b.BuchungsID = buchungsID;
    tBuchungsListenEintrag z;
    z.BuchungsbereichID = m.bereich->BereichID;
    z.Bemerkung = m.Bemerkung;
    z.BelegDatum = DatumAusText(m.Datum, st.ArbeitsMonat, st.ArbeitsJahr);
    b.TSName = m.TSName.trimmed();
    z.Konto = ganzzahl(m.Konto);
    z.GKonto = ganzzahl(m.GKonto);
    z.Betrag = betrag(m.Betrag);
    z.Buchungsseite = m.Seite.toUpper();
    z.Steuer = m.Steuer;
    b.BelegMaske = m.Bel;
    b.Belegnummer = m.Nr;
    b.Nummernvergabe.vorgeschlagen = m.NrVorgeschlagen;
    b.Nummernvergabe.doppeltErlaubt = m.bereich->KeinHinweisDoppelteBNr;
    b.Nummernvergabe.neuBeginnen = m.bereich->BelegNrNeuBeginnen;
    b.Nummernvergabe.vergabe = m.bereich->BelegNrVergabe;
    b.Nummernvergabe.alsRechnungsnummer = m.bereich->BNrAlsRNr;
    z.Buchungstext = m.Buchungstext.trimmed();
    // When the area uses the document number as invoice number, the invoice number is mask plus
    // number, e.g. Bel "RE" and Nr "0042" give "RE0042". Otherwise the typed invoice number is
    // used.
    const QString rechnungsnummer = m.bereich->BNrAlsRNr ? m.Bel + m.Nr : m.Rechnungsnummer;
    bool zahl = false;
    const qint64 nr = m.Nr.trimmed().toLongLong(&zahl);
    // Nr is padded only when the area has no document mask and Nr parses as an integer: " 42"
    // becomes "0042" and "12345" stays "12345". Any other Nr is kept exactly as typed.
    z.Belegnummer = m.bereich->BelegMaske.isEmpty() && zahl ? QString::number(nr).rightJustified(4, QLatin1Char('0')) : m.Nr;
    z.BelegMaske = m.Bel;
    b.ZVDaten.Bankeinzug = m.Bankeinzug;
    b.ZVDaten.Valutatage = ganzzahl(m.Valutatage);
    b.ZVDaten.SkontoTage = ganzzahl(m.SkontoTage);
    b.ZVDaten.Nettotage = ganzzahl(m.Nettotage);
    b.ZVDaten.SkontoSatz = dezimal(m.SkontoSatz);
    b.ZVDaten.SkontoBetrag = BetragAusEuroText(m.SkontoBetrag);
    b.BuchungsListe << z;
    if (m.aufteilungAktiv) {
        const bool rechnung = IstRechnungsbereich(m.bereich->Bereichsart);
        for (const auto& r : m.aufteilung) {
            // Split rows with a blank amount add no entry.
            if (r.Betrag.trimmed().isEmpty())
                continue;
            tBuchungsListenEintrag t;
            t.BuchungsbereichID = z.BuchungsbereichID;
            t.BelegDatum = z.BelegDatum;
            // In invoice areas the split row's account becomes Konto and the main line's Konto
            // becomes the counter account. In other areas the main line's GKonto stays Konto and
            // the split account becomes the counter account.
            t.Konto = rechnung ? ganzzahl(r.Konto) : z.GKonto;
            t.GKonto = rechnung ? z.Konto : ganzzahl(r.Konto);
            t.Steuer = r.Steuer;
            t.Betrag = betrag(r.Betrag);
            t.Buchungstext = r.Buchungstext;
            t.Buchungsseite = z.Buchungsseite;
            b.BuchungsListe << t;
        }
    }
    // This runs after the split loop, so the split entries carry the same invoice number as the
    // main line.
    for (auto& zeile : b.BuchungsListe)
        zeile.Rechungsnummer = rechnungsnummer;
}

// Only an explicit Ja counts as yes; every other answer makes the caller refuse.
bool jaGesagt(Dialoge& d, const QString& frage, MeldungsArt art = MeldungsArt::Warnung) { return d.frageJaNein(frage, art) == Antwort::Ja; }

} // namespace

MaskenErgebnis BuchungPruefenMaske(const PruefKontext& k, const MaskenInhalt& m, int buchungsID, tBuchung& b)
{
    // e starts with speichern false, so every early return below means "do not save".
    MaskenErgebnis e;
    // With no area or a negative area id the function returns at once, with no message and focus
    // Keiner.
    if (!m.bereich || m.bereich->BereichID < 0)
        return e;
    const ProgrammStatus& st = k.status;
    if (MonatAbgeschlossen(k.dm, st.ArbeitsMonat, st.ArbeitsJahr)) {
        k.dialoge.fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\nSie können daher keine weiteren Erfassungen in diesem Monat mehr vornehmen.")
                             .arg(st.ArbeitsMonat).arg(st.ArbeitsJahr));
        return e;
    }
    if (st.NurLesen) {
        k.dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return e;
    }
    zusammenbauen(st, m, buchungsID, b);
    // BuchungPruefenRecord reports through b's FehlerCode and FehlerString; the text goes to the
    // mask's error label.
    if (!BuchungPruefenRecord(k, b)) {
        e.fehlerLabel = b.FehlerString;
        // Code 1 is a fault of the invoice number on the payment tab, not of a cell of the line.
        e.fokus = b.FehlerCode == 1 ? MaskenFokus::Zahlungsreiter : MaskenFokus::Zelle;
        return e;
    }
    // A key against an automatic account would be stored but not passed on.
    const SteuerKontext sk{k.dm.Archiv(), k.dm.Stamm(), st.Kontenplan, st.ArbeitsMonat, st.ArbeitsJahr};
    for (const tBuchungsListenEintrag& z : b.BuchungsListe) {
        // An empty AutomatikWiderspruch means this line does not conflict with an automatic
        // account.
        const AutomatikWiderspruch w = SteuerGegenAutomatikkonto(sk, z.Konto, z.GKonto, z.Steuer);
        if (!w)
            continue;
        const QString frage = QStringLiteral("Das Konto %1 ist ein Automatikkonto mit dem Steuerschlüssel %2.\n\n"
                                             "Mit dem Steuerschlüssel %3 wird diese Erfassung nicht an die Steuerberatung übergeben.\n\n"
                                             "Möchten Sie die Erfassung trotzdem mit dem Steuerschlüssel %3 speichern?")
                                  .arg(w.konto).arg(w.schluessel, z.Steuer.trimmed());
        if (!jaGesagt(k.dialoge, frage)) {
            e.fehlerLabel = QStringLiteral("Steuerschlüssel %1 widerspricht dem Automatikkonto %2 (Schlüssel %3)!")
                                .arg(z.Steuer.trimmed()).arg(w.konto).arg(w.schluessel);
            e.fokus = MaskenFokus::Zelle;
            // This marks the tax column as the faulty cell of the booking.
            b.FehlerSpalte = Spalte::Steuer;
            return e;
        }
        // Only the first conflicting line is asked about. After a Yes the loop ends, so conflicts
        // on later split lines raise no question.
        break;
    }
    // A repetition whose interval is zero or less is refused before the duplicate and discount
    // questions are asked.
    if (m.wiederholung && m.intervallWert <= 0) {
        k.dialoge.fehler(QStringLiteral("Geben Sie einen Intervall ein!"));
        e.fokus = MaskenFokus::Intervall;
        return e;
    }
    // zusammenbauen appends the main line first, so haupt is the mask's own line even when split
    // lines follow.
    const tBuchungsListenEintrag& haupt = b.BuchungsListe.first();
    if (!m.faelligkeiten.isEmpty()) {
        Betrag summe;
        for (Betrag teil : m.faelligkeiten)
            summe += teil;
        // The due-date parts must add up exactly to the main amount, e.g. 300,00 + 200,00 for
        // 500,00. The split lines play no part here. No focus is set on this refusal.
        if (summe != haupt.Betrag) {
            k.dialoge.fehler(QStringLiteral("Die Summe der Aufteilungsbeträge stimmt nicht mit dem Rechnungsbetrag überein!"));
            return e;
        }
    }
    QString zusammenfassung;
    // The summary is the date, text and amount of the last entry, with the amount right-aligned to
    // ten characters. It is appended to the later questions, but only outside the Erfassungen
    // view; there it stays empty.
    if (k.ansicht != Ansicht::Erfassungen) {
        const tBuchungsListenEintrag& letzte = b.BuchungsListe.last();
        zusammenfassung = QStringLiteral("%1 %2 %3\n\n").arg(letzte.BelegDatum.toString(QStringLiteral("dd.MM.yyyy")), letzte.Buchungstext,
                                                             letzte.Betrag.text().rightJustified(10, QLatin1Char(' ')));
    }
    const tBuchungsListenEintrag& letzte = b.BuchungsListe.last();
    QString liste;
    // The duplicate search uses the last entry, which is the last split line when a split exists.
    // A duplicate refuses only on No; after a Yes the checks continue to the discount questions.
    if (DoppelteErfassungSuchen(k.dm, buchungsID, letzte.Konto, letzte.GKonto, letzte.Rechungsnummer, letzte.Betrag, letzte.BelegDatum, liste)
        && !jaGesagt(k.dialoge, QStringLiteral("Es wurden folgende Erfassungen bereits getätigt:\n\n%1\nMöchten Sie die Erfassung trotzdem speichern?").arg(liste),
                     MeldungsArt::Bestaetigung))
        return e;
    const tZVDaten& zv = b.ZVDaten;
    // A rate above 5 % asks; a rate of exactly 5 % passes without a question.
    if (zv.SkontoSatz > 5.0
        && !jaGesagt(k.dialoge, QStringLiteral("Der von Ihnen eingegebene Skontosatz liegt über 5 %!\n\nMöchten Sie die Erfassung trotzdem speichern?\n\n")
                                    + zusammenfassung)) {
        e.fehlerLabel = QStringLiteral("Achtung: Skontosatz über 5 %!");
        e.fokus = MaskenFokus::Skontosatz;
        return e;
    }
    // The discount-consistency and direct-debit questions apply only to invoice areas with the
    // OPOS option on.
    const bool opRechnung = IstRechnungsbereich(m.bereich->Bereichsart) && st.Optionen.OPOS;
    if (opRechnung) {
        // A discount counts as given when either the rate is non-zero or an amount is entered, so
        // an amount alone with zero days also asks.
        const bool skonto = !qFuzzyIsNull(zv.SkontoSatz) || !zv.SkontoBetrag.istNull();
        if (zv.SkontoTage == 0 && skonto
            && !jaGesagt(k.dialoge, QStringLiteral("Sie haben einen Skontosatz, aber keine Skontotage hinterlegt!\nMöchten Sie die Erfassung trotzdem speichern?\n\n")
                                        + zusammenfassung)) {
            e.fokus = MaskenFokus::Skontotage;
            return e;
        }
        // Only the rate is tested here, so a discount amount with days but no rate raises no
        // question.
        if (qFuzzyIsNull(zv.SkontoSatz) && zv.SkontoTage != 0
            && !jaGesagt(k.dialoge, QStringLiteral("Sie haben Skontotage, aber keinen Skontosatz hinterlegt!\nMöchten Sie die Erfassung trotzdem speichern?\n\n")
                                        + zusammenfassung)) {
            e.fokus = MaskenFokus::Skontosatz;
            return e;
        }
    }
    // A running number the area proposed is drawn anew when saving if another
    // workstation took it meanwhile; only a typed (or repeated) number is asked about.
    const bool nachziehen = b.Nummernvergabe.vorgeschlagen && b.Nummernvergabe.vergabe == 1;
    // Only new bookings (negative id) are checked for a number already taken. The check is skipped
    // when the area suppresses the hint, when the number will be drawn anew, or when Nr is blank.
    if (buchungsID < 0 && !m.bereich->KeinHinweisDoppelteBNr && !nachziehen && !m.Nr.trimmed().isEmpty()
        && BelegnummerVorhanden(st, k.dm, st.ArbeitsMonat, st.ArbeitsJahr, m.bereich->BelegNrNeuBeginnen, m.Nr, m.Bel)) {
        if (!jaGesagt(k.dialoge, QStringLiteral("Die von Ihnen eingegebene Belegnummer ist bereits vergeben!\nMöchten Sie die Erfassung trotzdem speichern?\n\n")
                                     + zusammenfassung
                                     + QStringLiteral("(Hinweis: Sie können die Belegnummer für jeden Erfassungsbereich auch schleppend vergeben lassen!)"))) {
            e.fehlerLabel = QStringLiteral("Diese Belegnummer ist bereits vergeben!");
            e.fokus = MaskenFokus::Nr;
            return e;
        }
        // A Yes sets doppeltErlaubt and overrides the area's value that zusammenbauen copied in.
        b.Nummernvergabe.doppeltErlaubt = true;
    }
    // The flag is compared with the direct-debit flag stored for the counter account. The
    // comparison is skipped when there is no counter account and in the import pool view.
    if (opRechnung && haupt.GKonto != 0 && k.ansicht != Ansicht::ImportPool) {
        const bool stamm = KontenSpeicher(k.dm.Archiv()).bankeinzug(st.MNr, haupt.GKonto);
        if (stamm != zv.Bankeinzug
            && !jaGesagt(k.dialoge, QStringLiteral("Der Bankeinzug dieser Rechnung weicht von dem im Stamm hinterlegten Bankeinzug ab!\n\n") + zusammenfassung
                                        + QStringLiteral("Möchten Sie die Erfassung trotzdem speichern?"))) {
            e.fokus = MaskenFokus::Zahlungsreiter;
            return e;
        }
    }
    // This is reached only after every refusal and question has passed.
    e.speichern = true;
    return e;
}

bool BuchungPruefenBuchungsID(const PruefKontext& k, const QString& tabelle, int id, tBuchung& b)
{
    // The booking starts with one blank entry. If the row is not found, that blank booking is
    // still passed to the record check.
    b = tBuchung();
    b.BuchungsListe << tBuchungsListenEintrag();
    Datenbank& daten = k.dm.Daten();
    // erfassungen decides below whether the payment terms come from the row or from the open item.
    const bool erfassungen = tabelle == ErfassungenSpeicher::kGebucht;
    ErfassungsZeile zeile;
    if (ErfassungenSpeicher(daten).zeile(tabelle, id, zeile)) {
        b.BuchungsID = zeile.BuchungsID;
        b.TSName = zeile.TSName;
        b.BelegMaske = zeile.BelegMaske;
        b.Belegnummer = zeile.Belegnummer;
        tBuchungsListenEintrag& z = b.BuchungsListe.first();
        z.BuchungsbereichID = zeile.BuchungsBereich;
        // A stored number is kept and the mask is cleared. Only a row without a number gets one
        // drawn from its area's settings.
        if (!b.Belegnummer.isEmpty()) {
            b.BelegMaske.clear();
        } else {
            BereichsZeile ber;
            const bool gelesen = BereicheSpeicher(daten).lesen(z.BuchungsbereichID, ber);
            // The import pool's marks: no number for this line, or one more
            // than the trailing number, or a number although the area draws none.
            int vergabe = ber.BelegNrVergabe;
            // Assignment mode 3 draws no number unless the import row's marks below override it.
            bool ohneNummer = vergabe == 3;
            if (tabelle == ErfassungenSpeicher::kImport) {
                if (zeile.BelegnummerNichtVergeben)
                    ohneNummer = true;
                else if ((vergabe == 2 && zeile.BelegnummerErhoehen) || (vergabe == 3 && zeile.BelegnummerVergeben)) {
                    // Either override draws with mode 1, e.g. an area in mode 2 with
                    // BelegnummerErhoehen set.
                    vergabe = 1;
                    ohneNummer = false;
                }
            }
            // If the area cannot be read, no number is drawn and the number stays empty.
            if (gelesen && !ohneNummer) {
                const int wb = k.status.Firma.Wirtschaftsbeginn;
                // A mask stored in the row is kept. Only an empty one is resolved from the area's
                // mask for the working month.
                if (b.BelegMaske.isEmpty())
                    b.BelegMaske = BelegMaskeAufloesen(k.status.ArbeitsJahr, k.status.ArbeitsMonat, 0, ber.BelegMaske, 0, wb);
                b.Belegnummer = NaechsteBelegnummer(daten, k.status.ArbeitsJahr, k.status.ArbeitsMonat, 0, ber.BelegNrNeuBeginnen, vergabe, 0,
                                                    ber.BelegMaske, 0, wb);
            }
        }
        z.Betrag = zeile.Betrag;
        z.BelegDatum = zeile.Belegdatum;
        z.Konto = zeile.Konto;
        z.GKonto = zeile.GKonto;
        z.BelegMaske = b.BelegMaske;
        z.Belegnummer = b.Belegnummer;
        z.Buchungstext = zeile.Buchungstext;
        z.Buchungsseite = zeile.Buchungsseite;
        z.Steuer = zeile.Steuer;
        z.Bemerkung = zeile.Bemerkung;
        z.Rechungsnummer = zeile.Rechnungsnummer;
        z.Festgeschrieben = zeile.Festgeschrieben;
        z.Systembuchung = zeile.Systembuchung;
        // Pools and templates keep the payment terms in the row; a booked
        // row has them in its open item (the numbers of the pools are their own).
        if (!erfassungen) {
            b.ZVDaten.Bankeinzug = zeile.Bankeinzug;
            b.ZVDaten.SkontoTage = zeile.SkontoTage;
            b.ZVDaten.Nettotage = zeile.NettoTage;
            b.ZVDaten.Valutatage = zeile.ValutaTage;
            b.ZVDaten.SkontoSatz = zeile.SkontoSatz;
        } else {
            // Only the first open item of the booking supplies the terms. With no open item,
            // ZVDaten keeps its defaults.
            const QList<tOPZeile> posten = OffenePostenSpeicher(daten).zuBuchung(b.BuchungsID);
            if (!posten.isEmpty()) {
                const tOPZeile& op = posten.first();
                b.ZVDaten.Bankeinzug = op.Bankeinzug;
                b.ZVDaten.SkontoTage = op.SkontoTage;
                b.ZVDaten.Nettotage = op.NettoTage;
                b.ZVDaten.Valutatage = op.ValutaTage;
                b.ZVDaten.RechBetrag = op.RechBetrag;
                b.ZVDaten.ZahlBetrag = op.ZahlBetrag;
                b.ZVDaten.SkontoSatz = op.SkontoSatz;
            }
        }
        // The discount amount is always derived from the rate and RechBetrag and is never read
        // from storage. Only the booked branch above fills RechBetrag.
        b.ZVDaten.SkontoBetrag = SkontoBetragAusSatz(b.ZVDaten.SkontoSatz, b.ZVDaten.RechBetrag);
    }
    b.FehlerCode = 0;
    b.FehlerSpalte = 0;
    b.FehlerString.clear();
    return BuchungPruefenRecord(k, b);
}

} // namespace kivo
