/*
 * Implements the console commands that book one entry, list a month's entries of a booking area
 * and list open items. Each command checks its options, signs in through a Sitzung and writes
 * messages to err() and results to aus(). Exit codes are 0 on success, 1 when sign-in, checking or
 * saving fails, and 2 for a missing or malformed option. Booking fills a MaskenInhalt the way the
 * entry mask would: text key first, then command-line values, then tax key and receipt-number
 * proposals. It then passes the line to the mask check and the save, with KonsolenRueckfragen
 * answering the save's questions. The two sign-in helpers are also used by the import-pool
 * command.
 */
#include "app/Listensicht.h"
#include "common/Kontenarten.h"
#include "app/Navigation.h"
#include "payments/OPAuswertung.h"
#include "booking/Belegnummern.h"
#include "booking/Eingabe.h"
#include "booking/Erfassungsliste.h"
#include "booking/MaskenPruefung.h"
#include "booking/Speichern.h"
#include "booking/Textschluessel.h"
#include "cli/Befehle.h"
#include "booking/Maskenstart.h"
#include "booking/Steuerschluessel.h"
#include "app/Rechte.h"
#include "cli/Ausgabe.h"
#include "cli/KonsolenRueckfragen.h"
#include "cli/Optionsleser.h"
#include "cli/Sitzung.h"
#include "storage/DbFehler.h"

#include <QTextStream>

#include <algorithm>

namespace kivo::cli {

// Signs in and picks the area named by --erfassungsbereich from the areas the user may book. On
// success `bereich` points into `bereiche`, so the caller must keep that list alive and unchanged
// while using the pointer. Returns 1 if sign-in fails and 2 if no permitted area matches.
int anmeldenMitBereich(const Argumente& a, Sitzung& s, QList<tBuchungsbereich>& bereiche, const tBuchungsbereich*& bereich)
{
    if (!s.anmelden(a))
        return 1;
    bereiche = BuchungsbereicheLaden(s.status, *s.dm);
    bool ok = false;
    // A missing or non-numeric option leaves ok false, and zero or negative ids never match.
    // Either way `bereich` stays null and the usage message follows.
    const int id = a.optionen.value(QStringLiteral("erfassungsbereich")).toInt(&ok);
    for (const auto& b : bereiche)
        if (ok && id > 0 && b.BereichID == id)
            bereich = &b;
    if (bereich)
        return 0;
    err() << QStringLiteral("Geben Sie mit --erfassungsbereich die Nummer eines Erfassungsbereichs an, für den Sie berechtigt sind (siehe \"bereiche\").")
          << Qt::endl;
    return 2;
}

// Same as anmeldenMitBereich, and also reads --monat as MM.JJJJ into the first day of that month.
int anmeldenMitBereichUndMonat(const Argumente& a, Sitzung& s, QList<tBuchungsbereich>& bereiche, const tBuchungsbereich*& bereich, QDate& monat)
{
    if (const int rc = anmeldenMitBereich(a, s, bereiche, bereich))
        return rc;
    // Prefixing "01." turns MM.JJJJ into a full dd.MM.yyyy date. Without --monat the text is just
    // "01.", which does not parse, so the month is invalid and the command returns 2.
    monat = QDate::fromString(QStringLiteral("01.") + a.optionen.value(QStringLiteral("monat")), QStringLiteral("dd.MM.yyyy"));
    if (monat.isValid())
        return 0;
    err() << QStringLiteral("Geben Sie mit --monat MM.JJJJ den Monat an.") << Qt::endl;
    return 2;
}

namespace {

// The options of a booking line, checked as the mask's cells would take
// them: numbers where the mask takes digits, texts within the column's
// length. False after the message naming the option.
bool buchungsOptionenPruefen(const Argumente& a)
{
    // Only the format of the account numbers is checked here; whether the accounts exist is left
    // to the mask check and the save.
    int konto = 0;
    for (const char* name : {"konto", "gkonto"})
        if (!KontonummerLesen(a, name, konto))
            return false;
    // Day counts must lie in 0..999; a value such as 1000 stops the command before sign-in.
    int tage = 0;
    for (const char* name : {"valutatage", "skontotage", "nettotage"})
        if (!GanzzahlLesen(a, name, 0, 999, tage))
            return false;
    // Amounts are the mask's to check, with its messages.
    // ";" separates the fields of the lists and files the texts go into.
    const QList<QPair<const char*, int>> texte = {{"text", 255}, {"bemerkung", 255}, {"eingabe", 255}, {"rechnr", 30},
                                                  {"bel", 30},   {"nr", 30},         {"ts", 20}};
    QString text;
    for (const auto& [name, laenge] : texte)
        if (!TextLesen(a, name, Textregeln{laenge, true, false}, text))
            return false;
    return true;
}

// Column titles in the order of the mask's columns, indexed by tBuchung::FehlerSpalte to name the
// cell that failed. There are 11 titles, so only columns 0 to 10 can be named.
const QStringList kSpaltenNamen = {QStringLiteral("Datum"), QStringLiteral("TS"), QStringLiteral("Konto"), QStringLiteral("GKonto"),
                                   QStringLiteral("Betrag"), QStringLiteral("E/A"), QStringLiteral("Steuer"), QStringLiteral("Bel."),
                                   QStringLiteral("Nr."), QStringLiteral("Text"), QStringLiteral("Rech-Nr.")};

} // namespace

// Options are checked before sign-in, so a malformed option costs no database access and always
// gives exit code 2.
int BefehlBuchen(const Argumente& a)
{
    if (!buchungsOptionenPruefen(a))
        return 2;
    Sitzung s;
    QList<tBuchungsbereich> bereiche;
    const tBuchungsbereich* bereich = nullptr;
    if (const int rc = anmeldenMitBereich(a, s, bereiche, bereich))
        return rc;
    const QString datumText = a.optionen.value(QStringLiteral("datum"));
    // The date text may be partial; the current working month and year supply what it leaves out.
    // An empty or unreadable date gives an invalid QDate, which skips the month checks below and
    // leaves the working month as it is.
    const QDate datum = DatumAusText(datumText, s.status.ArbeitsMonat, s.status.ArbeitsJahr);
    // Only the months the mask offers take bookings.
    if (datum.isValid() && !MonatWaehlbar(s.status.Firma.ErfassungsBeginn, datum.month(), datum.year(), QDate::currentDate())) {
        err() << QStringLiteral("Der Monat %1/%2 kann nicht bebucht werden: wählbar sind die Monate ab %3 bis zum laufenden Monat.")
                     .arg(datum.month())
                     .arg(datum.year())
                     .arg(ErsterWaehlbarerMonat(s.status.Firma.ErfassungsBeginn, QDate::currentDate()).toString(QStringLiteral("MM/yyyy")))
              << Qt::endl;
        return 1;
    }
    // The month change must happen before the tax key, receipt number and check below, because
    // they all read ArbeitsMonat and ArbeitsJahr from the status.
    if (datum.isValid()) {
        // The date chooses the working month, as switching the month in the program would.
        s.status.ArbeitsMonat = datum.month();
        s.status.ArbeitsJahr = datum.year();
        BuchungsbereicheLaden(s.status, *s.dm);
    }
    MaskenInhalt m;
    m.bereich = bereich;
    m.Datum = datumText;
    // In a money area the account is fixed to the area's own account, as in the mask; elsewhere it
    // starts empty and must come from the text key or --konto.
    const bool geldbereich = IstGeldbereich(bereich->Bereichsart);
    m.Konto = geldbereich ? QString::number(bereich->Konto) : QString();
    m.TSName = a.optionen.value(QStringLiteral("ts"));
    tTextschluessel ts;
    // An unknown key name is not an error here: the line is filled without it, and TSName still
    // carries the name into the check.
    if (!m.TSName.isEmpty() && TextschluesselLesen(*s.dm, m.TSName, ts)) {
        // The key fills the line as in the mask; "%%" in its text takes --eingabe.
        const QString eingabe = a.optionen.value(QStringLiteral("eingabe"));
        // The callback answers every "%%" prompt with the same --eingabe text; it captures
        // `eingabe` by reference, which is valid because it runs inside this call.
        TextschluesselAnwenden(ts, bereich->Bereichsart, true, datum, m, [&](const QString&) { return eingabe; });
    }
    // What is given on the command line wins over the key, as typing over a cell does.
    const QList<QPair<const char*, QString*>> felder = {{"konto", &m.Konto}, {"gkonto", &m.GKonto}, {"betrag", &m.Betrag},
                                                        {"seite", &m.Seite}, {"steuer", &m.Steuer}, {"text", &m.Buchungstext}};
    // An option given with an empty value still overwrites the field, because the test is
    // contains(), not a non-empty value.
    for (const auto& [name, feld] : felder)
        if (a.optionen.contains(QLatin1String(name)))
            *feld = a.optionen.value(QLatin1String(name));
    // Leaving the account cells fills the tax key the accounts allow, as in the
    // mask; a key typed over it (--steuer) stays.
    if (!a.optionen.contains(QStringLiteral("steuer"))) {
        const SteuerKontext sk{s.dm->Archiv(), s.dm->Stamm(), s.status.Kontenplan, s.status.ArbeitsMonat, s.status.ArbeitsJahr};
        // The tax key is derived from the final account and contra account, after both text key
        // and options have been applied. With --steuer given, this step is skipped and even an
        // invalid account pairing is left to the mask check.
        const SteuerErgebnis e = SteuerschluesselErmitteln(sk, bereich->Bereichsart, m.Konto, m.GKonto, m.Steuer, true);
        if (!e.KontierungGueltig) {
            err() << QStringLiteral("Ungültige Kontierung!") << Qt::endl;
            return 1;
        }
        m.Steuer = e.Steuer;
    }
    m.Rechnungsnummer = a.optionen.value(QStringLiteral("rechnr"));
    m.Bemerkung = a.optionen.value(QStringLiteral("bemerkung"));
    // Only the exact value "ja" turns on direct debit; any other value or no option turns it off.
    m.Bankeinzug = a.optionen.value(QStringLiteral("bankeinzug")) == QStringLiteral("ja");
    m.Valutatage = a.optionen.value(QStringLiteral("valutatage"));
    m.SkontoTage = a.optionen.value(QStringLiteral("skontotage"));
    m.Nettotage = a.optionen.value(QStringLiteral("nettotage"));
    m.SkontoSatz = a.optionen.value(QStringLiteral("skontosatz"));
    m.SkontoBetrag = a.optionen.value(QStringLiteral("skontobetrag"));
    // Receipt number as the cleared mask proposes it, unless given.
    const int wb = s.status.Firma.Wirtschaftsbeginn;
    // The mask's receipt pattern is resolved for the working month and used only when --bel is
    // absent. The pattern is still computed either way.
    m.Bel = a.optionen.value(QStringLiteral("bel"),
                             BelegMaskeAufloesen(s.status.ArbeitsJahr, s.status.ArbeitsMonat, 0, bereich->BelegMaske, 0, wb));
    // A proposed number needs a numbering mode other than 0 and 3; in those two modes the number
    // stays empty unless --nr is given.
    if (a.optionen.contains(QStringLiteral("nr")))
        m.Nr = a.optionen.value(QStringLiteral("nr"));
    else if (bereich->BelegNrVergabe != 0 && bereich->BelegNrVergabe != 3)
        m.Nr = NaechsteBelegnummer(s.dm->Daten(), s.status.ArbeitsJahr, s.status.ArbeitsMonat, 0, bereich->BelegNrNeuBeginnen,
                                   bereich->BelegNrVergabe, 0, bereich->BelegMaske, 0, wb);
    // Marks the number as the program's proposal only when it was not typed and a proposal was
    // actually made.
    m.NrVorgeschlagen = !a.optionen.contains(QStringLiteral("nr")) && !m.Nr.isEmpty();

    // The same context serves the check and the save, so both see the working month set above and
    // the same session.
    const PruefKontext k{s.status, *s.dm, s.dialoge, Ansicht::Erfassungen, bereich->Bereichsart};
    tBuchung b;
    try {
        // On success the check fills `b` with the booking to save; on failure `b` carries the
        // failing column and error code used for the message.
        const MaskenErgebnis e = BuchungPruefenMaske(k, m, -1, b);
        if (!e.speichern) {
            if (!e.fehlerLabel.isEmpty()) {
                const int spalte = b.FehlerSpalte;
                err() << e.fehlerLabel;
                // The column is named only for a cell error with FehlerCode -1 and an index in
                // 0..10. For example, FehlerSpalte 4 appends " (Spalte Betrag)"; an index of 11 or
                // more prints the label alone.
                if (e.fokus == MaskenFokus::Zelle && b.FehlerCode == -1 && spalte >= 0 && spalte < kSpaltenNamen.size())
                    err() << QStringLiteral(" (Spalte %1)").arg(kSpaltenNamen[spalte]);
                err() << Qt::endl;
            }
            // A failed check without a label still returns 1, silently.
            return 1;
        }
        SpeicherAuftrag auftrag;
        // Only "ja" asks the save to mark the entry for clarification.
        auftrag.klaeren = a.optionen.value(QStringLiteral("klaeren")) == QStringLiteral("ja");
        KonsolenRueckfragen rueckfragen;
        // The console answers refuse to create accounts or settle open items, so a save that needs
        // either returns false and the command exits with 1.
        if (!AktuelleBuchungSpeichern(k, b, auftrag, rueckfragen))
            return 1;
    } catch (const storage::DbFehler& f) {
        err() << f.meldung() << Qt::endl;
        return 1;
    }
    // BuchungsID is read after the save because the save is what assigns it.
    aus() << QStringLiteral("Erfassung %1 gespeichert.").arg(b.BuchungsID) << Qt::endl;
    return 0;
}

// Prints every entry of the chosen area and month as a semicolon-separated line with no header.
// The fields are id, H for a main booking or A for a split part, date, key, accounts, amount,
// side, tax, receipt, text, invoice number and creator.
int BefehlErfassungen(const Argumente& a)
{
    Sitzung s;
    QList<tBuchungsbereich> bereiche;
    const tBuchungsbereich* bereich = nullptr;
    QDate monat;
    if (const int rc = anmeldenMitBereichUndMonat(a, s, bereiche, bereich, monat))
        return rc;
    ListenSicht sicht = ListenSichtErmitteln(s.status, *s.dm);
    // Split parts are listed only with --aufteilungen ja; the rest of the view comes from the
    // user's stored list settings.
    sicht.aufteilungenZeigen = a.optionen.value(QStringLiteral("aufteilungen")) == QStringLiteral("ja");
    // Row by row: a month of any size is written without being held.
    QTextStream& ausgabe = aus();
    ErfassungenBereichDurchgehen(*s.dm, Ansicht::Erfassungen, bereich->BereichID, 2, monat.year(), monat.month(), sicht,
                                 [&](const ErfassungsZeile& z) {
                                     ausgabe << QStringList{QString::number(z.BuchungsID), z.Hauptbuchung ? QStringLiteral("H") : QStringLiteral("A"),
                                                            z.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")), z.TSName,
                                                            QString::number(z.Konto), QString::number(z.GKonto), z.Betrag.text(),
                                                            z.Buchungsseite, z.Steuer, z.Belegnummer, z.Buchungstext, z.Rechnungsnummer,
                                                            z.ErstelltVon}
                                                    .join(QLatin1Char(';'))
                                             << QLatin1Char('\n');
                                 });
    // Rows end with '\n' rather than Qt::endl, so nothing is flushed per row; this flush pushes
    // out what is still buffered before the command returns.
    ausgabe.flush();
    return 0;
}

// Lists open items as a header line followed by one semicolon-separated line per item, filtered by
// --art, --konto, --faellig-bis and --ausgeglichene.
int BefehlOffenePosten(const Argumente& a)
{
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    // The program shows open-item lists only with the right for payments.
    if (!s.rechtPruefen(Recht::Zahlungsverkehr))
        return 1;
    OPFilter f;
    const QString art = a.optionen.value(QStringLiteral("art"));
    // Without --art the filter keeps its default area; any value other than kunden or lieferanten
    // is a usage error.
    if (art == QStringLiteral("kunden"))
        f.bereich = OPFilter::Kunden;
    else if (art == QStringLiteral("lieferanten"))
        f.bereich = OPFilter::Lieferanten;
    else if (!art.isEmpty()) {
        err() << QStringLiteral("--art kennt kunden oder lieferanten.") << Qt::endl;
        return 2;
    }
    bool ok = true;
    if (a.optionen.contains(QStringLiteral("konto"))) {
        f.konto = a.optionen.value(QStringLiteral("konto")).toInt(&ok);
        // The account must be numeric and a personal account; a general-ledger number such as a
        // bank account is rejected with exit code 2.
        if (!ok || !IstPersonenkonto(f.konto)) {
            err() << QStringLiteral("--konto braucht die Nummer eines Kunden oder Lieferanten.") << Qt::endl;
            return 2;
        }
    }
    // The due-date limit must be a full dd.MM.yyyy date; a partial date is rejected.
    if (a.optionen.contains(QStringLiteral("faellig-bis"))) {
        f.faelligBis = QDate::fromString(a.optionen.value(QStringLiteral("faellig-bis")), QStringLiteral("dd.MM.yyyy"));
        if (!f.faelligBis.isValid()) {
            err() << QStringLiteral("--faellig-bis braucht ein Datum TT.MM.JJJJ.") << Qt::endl;
            return 2;
        }
    }
    // Settled items are included only with --ausgeglichene ja.
    f.ausgeglichene = a.optionen.value(QStringLiteral("ausgeglichene")) == QStringLiteral("ja");
    // The header is written after all option checks, so a usage error never leaves a header
    // without rows.
    aus() << QStringLiteral("Konto;Bezeichnung;Rechnungsnummer;Belegdatum;Fälligkeit;Rechnungsbetrag;offen;Skonto bis;Skonto;Zahlbetrag")
          << Qt::endl;
    for (const auto& p : OffenePostenVorschlagen(s.status, *s.dm, f, 3)) {
        aus() << QStringList{QString::number(p.Konto), p.Bezeichnung, p.Rechnungsnummer, p.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")),
                             p.Nettofaelligkeit.toString(QStringLiteral("dd.MM.yyyy")), p.Rechnungsbetrag.text(), p.Saldo.text(),
                             p.Skontofaelligkeit.toString(QStringLiteral("dd.MM.yyyy")), p.SkontoBetragZiehen.text(),
                             p.Zahlbetrag.text()}
                     .join(QLatin1Char(';'))
              << Qt::endl;
    }
    return 0;
}

} // namespace kivo::cli
