/*
 * Saves the booking from the mask. AktuelleBuchungSpeichern settles every question first (an
 * unknown personal account, an open-item settlement), then works inside one transaction. There it
 * checks that a pool row still exists, that no closed month is touched and that the receipt number
 * is free. It then retires the old rows of an edit, writes the rows, open items, recurring
 * template and payment-printout link, updates the journal chain and commits. SpeicherStand carries
 * what the steps share, and their order matters: alteZeilenAbloesen fills the creation data and
 * old main row that zeilenSchreiben uses, and zeilenSchreiben sets the BuchungsID that the later
 * steps write.
 */
#include "booking/Speichern.h"
#include "booking/Journalkette.h"
#include "booking/ErfassungenSpeicher.h"

#include <optional>
#include "storage/BenutzerSpeicher.h"
#include "common/Dialoge.h"
#include "booking/Pruefungen.h"
#include "booking/Belegnummern.h"
#include "booking/BereicheSpeicher.h"
#include "booking/Wiederkehrend.h"
#include "booking/Aenderungsprotokoll.h"
#include "booking/Eingabe.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/ZahlungslaufSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <QDateTime>
#include <QSet>

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

// A booking not found in the booked table is described as "n. v.".
QString ErfassungBeschreiben(storage::TDataModule1& dm, int id)
{
    ErfassungsZeile z;
    if (!ErfassungenSpeicher(dm.Daten()).zeile(ErfassungenSpeicher::kGebucht, id, z))
        return QStringLiteral("n. v.");
    return ErfassungBeschreiben(z);
}

// Date, accounts, text, invoice number and amount, joined by " / " for the change log.
QString ErfassungBeschreiben(const ErfassungsZeile& z)
{
    return QStringList{z.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")), QString::number(z.Konto), QString::number(z.GKonto),
                       z.Buchungstext, z.Rechnungsnummer, z.Betrag.text()}
        .join(QStringLiteral(" / "));
}

// An item is written when the open-item option is on and the item has an account, or when
// erzwingen is set. Only edits are logged, with the sum of invoice and payment amount;
// eigeneOffenePosten sets just one of the two.
void OffenenPostenAnlegen(const PruefKontext& k, bool bearbeitung, int buchungsID, const tOffenerPosten& op, bool erzwingen)
{
    if (!((k.status.Optionen.OPOS && op.Konto != 0) || erzwingen))
        return;
    const tZVDaten& zv = op.ZVDaten;
    if (bearbeitung)
        AenderungProtokollieren(k.status, 0, QStringLiteral("Anlegen eines OP-Eintrags: %1 / %2 / %3")
                                                 .arg(op.Konto).arg(op.Rechnungsnummer, (zv.RechBetrag + zv.ZahlBetrag).text()));
    tOPZeile z;
    z.BuchungsID = buchungsID;
    z.Konto = op.Konto;
    z.Rechnungsnummer = op.Rechnungsnummer;
    z.Bankeinzug = zv.Bankeinzug;
    z.Belegdatum = op.Belegdatum;
    z.RechBetrag = zv.RechBetrag;
    z.ZahlBetrag = zv.ZahlBetrag;
    z.NettoTage = zv.Nettotage;
    z.ValutaTage = zv.Valutatage;
    z.SkontoTage = zv.SkontoTage;
    z.SkontoSatz = zv.SkontoSatz;
    z.Skonto = zv.SkontoBetrag;
    z.Bemerkung = op.Bemerkung;
    z.ErstelltAm = QDateTime::currentDateTime();
    z.ErstelltVon = k.status.Kuerzel;
    OffenePostenSpeicher(k.dm.Daten()).anlegen(z);
}

// The non-zero lines are compared in order with the stored rows. A different count, or any
// differing field, makes the change tax-relevant. The text is compared after cutting it to 255
// characters, the stored length.
bool AenderungSteuerRelevantPruefen(const PruefKontext& k, const tBuchung& b)
{
    QList<tBuchungsListenEintrag> zeilen;
    for (const auto& z : b.BuchungsListe)
        if (!z.Betrag.istNull())
            zeilen << z;
    const QList<ErfassungsZeile> gespeichert = ErfassungenSpeicher(k.dm.Daten()).zeilen(AnsichtTabelle(k.ansicht), b.BuchungsID);
    if (gespeichert.size() != zeilen.size())
        return true;
    for (int i = 0; i < zeilen.size(); ++i) {
        const auto& z = zeilen[i];
        const ErfassungsZeile& g = gespeichert[i];
        if (g.Belegdatum != z.BelegDatum || g.Konto != z.Konto || g.GKonto != z.GKonto || g.Betrag != z.Betrag
            || g.Buchungsseite.toUpper() != z.Buchungsseite.toUpper() || g.Buchungstext != z.Buchungstext.left(255) || g.Steuer != z.Steuer
            || g.Rechnungsnummer != z.Rechungsnummer || g.Bemerkung != z.Bemerkung)
            return true;
        // The receipt number is checked only on the main row, rebuilt as mask plus the number
        // without leading zeros: "0042" with mask "RE-" becomes "RE-42".
        if (i == 0 && g.Belegnummer != (z.Belegnummer.isEmpty() ? QString() : b.BelegMaske + QString::number(z.Belegnummer.toLongLong())))
            return true;
    }
    return false;
}

namespace {

// What the steps of saving share.
struct SpeicherStand {
    bool bearbeitung = false;
    QDateTime jetzt;             // one moment for every row of the save
    QString tabelle;             // the table the booking was loaded from
    QString zielTabelle;         // the table it is written to
    QDateTime erstelltAm;
    QString erstelltVon;
    // Taken from the stored main row on edit and raised by one when a booked entry is edited.
    int anzahlAenderungen = 0;
    bool hauptzeileVorhanden = false;
    // Set only for edits outside the import pool; every written row carries it.
    bool steuerRelevant = false;
    QString logText;             // the stored booking before the edit
    std::optional<ErfassungsZeile> alteHauptzeile;   // as stored before the edit, when it stays in its table
    bool gegenOPOS = false;      // the counter account manages open items
    bool geldbereich = false;
    bool opAnlegen = true;       // false: the settlement filled OPListe
};

// The forms come before anything is written, so a cancel leaves the data as it was.
bool rueckfragenKlaeren(const PruefKontext& k, tBuchung& b, SpeicherRueckfragen& rueckfragen, SpeicherStand& stand)
{
    // The first line is the main line; its counter account decides every question here.
    ProgrammStatus& st = k.status;
    const tBuchungsListenEintrag haupt = b.BuchungsListe.first();
    const int gkonto = haupt.GKonto;
    // An unknown personal counter account first shows the import hint (once per user, remembered
    // in the user table), then asks for the new account; a refusal stops the save before anything
    // is written.
    if (IstPersonenkonto(gkonto) && !SachOderPersonenkontoVorhanden(k.dm, st.MNr, gkonto)) {
        if (!st.HinweisImportKundenRechnungen && rueckfragen.hinweisImportKundenrechnungen()) {
            storage::BenutzerSpeicher(k.dm.Bereich()).hinweisImportKundenRechnungenGezeigt(st.BenutzerID);
            st.HinweisImportKundenRechnungen = true;
        }
        if (!rueckfragen.neuesKonto(gkonto, PersonenkontoArt(gkonto), haupt.Buchungstext))
            return false;
    }
    stand.gegenOPOS = KontoHatOPOS(k.dm, st.MNr, gkonto);
    stand.geldbereich = IstGeldbereich(k.bereichsart) || (k.bereichsart == -1 && IstGeldkonto(st, haupt.Konto));
    // In a money area the user settles open items of the counter account. Income is passed
    // negated: "E" with 100 gives -100. The dialog fills a freshly cleared OPListe, and opAnlegen
    // false makes offenePostenSchreiben write that list instead of a new item.
    if (st.Optionen.OPOS && stand.gegenOPOS && stand.geldbereich && gkonto != 0 && IstPersonenkonto(gkonto) && gkonto != kKontoOhneOPOS) {
        const Betrag betrag = haupt.Buchungsseite.toUpper() == QStringLiteral("E") ? -haupt.Betrag : haupt.Betrag;
        b.OPListe.clear();
        if (!rueckfragen.opAusgleich(gkonto, haupt.BelegDatum, betrag, b))
            return false;
        stand.opAnlegen = false;
    }
    // This account never gets an open item of its own.
    if (gkonto == kKontoOhneOPOS)
        stand.opAnlegen = false;
    return true;
}

// An edit keeps the creation data, copies the stored rows into the history
// and removes the split rows the new ones replace.
void alteZeilenAbloesen(const PruefKontext& k, const tBuchung& b, SpeicherStand& stand)
{
    ErfassungenSpeicher speicher(k.dm.Daten());
    const QList<ErfassungsZeile> alt = speicher.zeilen(stand.tabelle, b.BuchungsID);
    // Creation data and the change count are taken only when the first stored row is a main row;
    // otherwise the save's own moment and user stay.
    if (!alt.isEmpty() && alt.first().Hauptbuchung) {
        const ErfassungsZeile& haupt = alt.first();
        if (haupt.ErstelltAm.isValid())
            stand.erstelltAm = haupt.ErstelltAm;
        if (!haupt.ErstelltVon.isNull())
            stand.erstelltVon = haupt.ErstelltVon;
        stand.anzahlAenderungen = haupt.AnzahlAenderungen;
        stand.hauptzeileVorhanden = true;
    }
    // The main row just read is the one the log describes when it is a booked row.
    const bool gebuchteHauptzeile = stand.hauptzeileVorhanden && stand.tabelle == ErfassungenSpeicher::kGebucht && alt.first().ID == b.BuchungsID;
    stand.logText = gebuchteHauptzeile ? ErfassungBeschreiben(alt.first()) : ErfassungBeschreiben(k.dm, b.BuchungsID);
    // The old main row is kept only when the booking is rewritten in the table it came from.
    if (stand.hauptzeileVorhanden && stand.tabelle == stand.zielTabelle)
        stand.alteHauptzeile = alt.first();
    // A pool row moved into the booked table is deleted and the booking is then written as new. A
    // booked entry is copied into the history, loses its split rows and counts one more change. A
    // row edited in its own non-booked table only loses its split rows.
    if (stand.tabelle != ErfassungenSpeicher::kGebucht && stand.tabelle != stand.zielTabelle) {
        speicher.loeschen(stand.tabelle, b.BuchungsID);
        stand.hauptzeileVorhanden = false;
    } else if (stand.tabelle == ErfassungenSpeicher::kGebucht) {
        speicher.kopieren(ErfassungenSpeicher::kGebucht, ErfassungenSpeicher::kVerlauf, b.BuchungsID);
        speicher.aufteilungszeilenLoeschen(stand.tabelle, b.BuchungsID);
        ++stand.anzahlAenderungen;
    } else {
        speicher.aufteilungszeilenLoeschen(stand.tabelle, b.BuchungsID);
    }
}

// One row of the booking as it is stored.
ErfassungsZeile zeileBilden(const PruefKontext& k, const tBuchung& b, int i, const SpeicherAuftrag& auftrag, const SpeicherStand& stand)
{
    const tBuchungsListenEintrag& haupt = b.BuchungsListe.first();
    const tBuchungsListenEintrag& e = b.BuchungsListe[i];
    ErfassungsZeile z;
    z.BuchungsID = b.BuchungsID;
    z.BuchungsBereich = e.BuchungsbereichID;
    z.Belegdatum = e.BelegDatum;
    z.Hauptbuchung = i == 0;
    z.TSName = b.TSName;
    z.Konto = e.Konto;
    z.GKonto = e.GKonto;
    z.Buchungstext = e.Buchungstext.left(255);
    z.Betrag = e.Betrag;
    z.Buchungsseite = e.Buchungsseite.toUpper();
    z.Steuer = e.Steuer;
    // The receipt number is the booking's: every row carries the main line's.
    bool ok = false;
    // " 0042 " with mask "RE-" gives counter 42 and number "RE-42". An empty number leaves mask
    // and number empty and the counter at -1. A non-numeric number keeps the mask but stores
    // counter -1 and an empty number.
    const qint64 zaehler = haupt.Belegnummer.trimmed().toLongLong(&ok);
    z.BelegMaske = haupt.Belegnummer.trimmed().isEmpty() ? QString() : b.BelegMaske;
    z.BelegZaehler = ok ? zaehler : -1;
    z.Belegnummer = ok ? z.BelegMaske + QString::number(zaehler) : QString();
    z.Rechnungsnummer = e.Rechungsnummer;
    z.Bemerkung = e.Bemerkung;
    z.NichtAufteilungskonto = auftrag.nichtAufteilungskonto;
    z.AufteilungsSeite = auftrag.aufteilungsSeite;
    z.ErstelltAm = stand.erstelltAm;
    z.ErstelltVon = stand.erstelltVon;
    z.BuchungKlaeren = auftrag.klaeren;
    z.Festgeschrieben = e.Festgeschrieben;
    z.Systembuchung = e.Systembuchung;
    z.ZVAusdruckID = auftrag.zvAusdruckID;
    // 0 for the entries view, 1 for the import pool, 2 for any other view.
    z.Erfassungskennzeichen = k.ansicht == Ansicht::Erfassungen ? 0 : (k.ansicht == Ansicht::ImportPool ? 1 : 2);
    z.AenderungSteuerRelevant = stand.steuerRelevant;
    z.AnzahlAenderungen = stand.anzahlAenderungen;
    if (stand.bearbeitung) {
        z.LetzteAenderung = stand.jetzt;
        z.AenderungVon = k.status.Kuerzel;
    } else {
        // A new booking leaves LetzteAenderung unset and stores an empty, not null, editor.
        z.AenderungVon = QLatin1String("");
    }
    z.IntervallOption = auftrag.intervallOption;
    z.IntervallWert = auftrag.intervallWert;
    z.Bankeinzug = b.ZVDaten.Bankeinzug;
    z.NettoTage = b.ZVDaten.Nettotage;
    z.ValutaTage = b.ZVDaten.Valutatage;
    z.SkontoTage = b.ZVDaten.SkontoTage;
    z.SkontoSatz = b.ZVDaten.SkontoSatz;
    return z;
}

// Writes the rows: the main row of an edit in place, every other row new.
void zeilenSchreiben(const PruefKontext& k, tBuchung& b, const SpeicherAuftrag& auftrag, const SpeicherStand& stand)
{
    ErfassungenSpeicher speicher(k.dm.Daten());
    const bool hauptzeileErsetzen = stand.hauptzeileVorhanden && stand.tabelle == stand.zielTabelle;
    // The main row is inserted before any split row is built, so the split rows carry the ID it
    // receives.
    if (!hauptzeileErsetzen)
        b.BuchungsID = -1;   // the new main row numbers the booking
    for (int i = 0; i < b.BuchungsListe.size(); ++i) {
        if (b.BuchungsListe[i].Betrag.istNull() && i != 1)
            continue;   // the first split line is stored even with 0; other empty lines are not
        const ErfassungsZeile z = zeileBilden(k, b, i, auftrag, stand);
        if (i == 0 && hauptzeileErsetzen) {
            // The old main row is passed along when known; the change count of a booked entry is
            // then written separately.
            speicher.hauptzeileErsetzen(stand.zielTabelle, z, stand.alteHauptzeile ? &*stand.alteHauptzeile : nullptr);
            if (stand.tabelle == ErfassungenSpeicher::kGebucht)
                speicher.anzahlAenderungenSetzen(b.BuchungsID, stand.anzahlAenderungen);
            continue;
        }
        const int id = speicher.einfuegen(stand.zielTabelle, z);
        if (i == 0)
            b.BuchungsID = id;
    }
}

// Inside the write transaction the receipt number of a new booking is checked
// against what other workstations stored meanwhile: the area's running
// proposal is drawn anew, a typed number is refused.
bool belegnummerSichern(const PruefKontext& k, tBuchung& b, const SpeicherStand& stand)
{
    tBuchungsListenEintrag& haupt = b.BuchungsListe.first();
    const tBelegnummernVergabe& v = b.Nummernvergabe;
    const bool neu = !stand.bearbeitung || stand.tabelle != stand.zielTabelle;
    // Only a new booked entry with a typed receipt number is checked, and only when duplicates are
    // not allowed.
    if (!neu || stand.zielTabelle != ErfassungenSpeicher::kGebucht || haupt.Belegnummer.trimmed().isEmpty() || v.doppeltErlaubt)
        return true;
    const ProgrammStatus& st = k.status;
    if (!BelegnummerVorhanden(st, k.dm, st.ArbeitsMonat, st.ArbeitsJahr, v.neuBeginnen, haupt.Belegnummer, b.BelegMaske))
        return true;
    // Only a proposed number under assignment mode 1 is redrawn; a typed number that is already
    // taken stops the save.
    if (!(v.vorgeschlagen && v.vergabe == 1)) {
        k.dialoge.fehler(QStringLiteral("Diese Belegnummer ist bereits vergeben!"));
        return false;
    }
    // Built before b.Belegnummer is overwritten, so invoice numbers that copied the old receipt
    // number can be found.
    const QString alteRechnungsnummer = b.BelegMaske + b.Belegnummer;
    const int zaehler = BelegZaehlerErmitteln(k.dm.Daten(), st.ArbeitsMonat, st.ArbeitsJahr, b.BelegMaske, v.neuBeginnen, v.vergabe,
                                              st.Firma.Wirtschaftsbeginn);
    const bool gepolstert = b.BelegMaske.isEmpty();   // numbers without a mask are stored with four digits
    b.Belegnummer = QString::number(zaehler);
    for (auto& z : b.BuchungsListe) {
        // Without a mask the counter is padded: 7 becomes "0007". Invoice numbers that equalled
        // the old mask plus number follow the new one when the receipt number serves as invoice
        // number.
        z.Belegnummer = gepolstert ? b.Belegnummer.rightJustified(4, QLatin1Char('0')) : b.Belegnummer;
        if (v.alsRechnungsnummer && z.Rechungsnummer == alteRechnungsnummer)
            z.Rechungsnummer = b.BelegMaske + b.Belegnummer;
    }
    return true;
}

// Inside the write transaction: no booked row may be written into a closed
// month, nor may a booked row of a closed month be changed. The mask asked
// before, but a closing on another workstation may have committed since.
bool monatOffen(const PruefKontext& k, const tBuchung& b, const SpeicherStand& stand)
{
    if (stand.zielTabelle != ErfassungenSpeicher::kGebucht)
        return true;
    // The new dates of every line are checked, and for an edit of a booked entry also the stored
    // dates, so moving a row out of a closed month is refused as well.
    QList<QDate> tage;
    for (const auto& z : b.BuchungsListe)
        tage << z.BelegDatum;
    const bool gebuchtBearbeitet = stand.bearbeitung && stand.tabelle == ErfassungenSpeicher::kGebucht;
    if (gebuchtBearbeitet)
        for (const ErfassungsZeile& z : ErfassungenSpeicher(k.dm.Daten()).zeilen(stand.tabelle, b.BuchungsID))
            tage << z.Belegdatum;
    const QDate gesperrt = BereicheSpeicher(k.dm.Daten()).abgeschlossenerMonat(tage);
    if (!gesperrt.isValid())
        return true;
    k.dialoge.fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\n").arg(gesperrt.month()).arg(gesperrt.year())
                     + (gebuchtBearbeitet ? QStringLiteral("Sie können daher keine Erfassungen in diesem Monat bearbeiten.")
                                          : QStringLiteral("Sie können daher keine weiteren Erfassungen in diesem Monat mehr vornehmen.")));
    return false;
}

// The open item an invoice or a payment without settlement makes, one per due-date part.
QList<tOffenerPosten> eigeneOffenePosten(const PruefKontext& k, const tBuchung& b, const SpeicherAuftrag& auftrag, const SpeicherStand& stand)
{
    const tBuchungsListenEintrag& haupt = b.BuchungsListe.first();
    // "A" keeps the amount and "E" negates it. A money area records it as payment, any other area
    // as invoice. Income negates the discount too, except an invoice in kind 13.
    const bool ausgabe = haupt.Buchungsseite.toUpper() == QStringLiteral("A");
    const Betrag gerichtet = ausgabe ? haupt.Betrag : -haupt.Betrag;
    tOffenerPosten op;
    op.Konto = haupt.GKonto;
    op.Rechnungsnummer = haupt.Rechungsnummer;
    op.Belegdatum = haupt.BelegDatum;
    op.ZVDaten = b.ZVDaten;
    op.ZVDaten.RechBetrag = Betrag();
    op.ZVDaten.ZahlBetrag = Betrag();
    if (stand.geldbereich) {
        op.ZVDaten.ZahlBetrag = gerichtet;
        if (!ausgabe)
            op.ZVDaten.SkontoBetrag = -op.ZVDaten.SkontoBetrag;
    } else {
        op.ZVDaten.RechBetrag = gerichtet;
        if (!ausgabe && k.bereichsart != 13)
            op.ZVDaten.SkontoBetrag = -op.ZVDaten.SkontoBetrag;
    }
    // Without due-date parts the single item covers the whole booking.
    if (auftrag.faelligkeiten.isEmpty())
        return {op};
    QList<tOffenerPosten> teile;
    for (int n = 0; n < auftrag.faelligkeiten.size(); ++n) {
        const FaelligkeitsTeil& t = auftrag.faelligkeiten[n];
        if (t.betrag.istNull())
            continue;
        tOffenerPosten teil = op;
        // Parts are numbered by position: with parts 1 and 3 non-zero the items are "#01" and
        // "#03". Each part is an invoice amount whose value days run from the document date to the
        // part's date, and it carries the booking's discount unnegated.
        teil.Rechnungsnummer = haupt.Rechungsnummer + QLatin1Char('#') + QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0'));
        teil.ZVDaten.RechBetrag = ausgabe ? t.betrag : -t.betrag;
        teil.ZVDaten.ZahlBetrag = Betrag();
        teil.ZVDaten.Valutatage = int(haupt.BelegDatum.daysTo(t.datum));
        teil.ZVDaten.SkontoBetrag = b.ZVDaten.SkontoBetrag;
        teile << teil;
    }
    return teile;
}

void offenePostenSchreiben(const PruefKontext& k, const tBuchung& b, const SpeicherAuftrag& auftrag, const SpeicherStand& stand)
{
    // Nothing is written unless the open-item option is on and the counter account manages open
    // items.
    if (!(k.status.Optionen.OPOS && stand.gegenOPOS))
        return;
    if (!stand.opAnlegen) {
        for (const auto& op : b.OPListe)
            OffenenPostenAnlegen(k, stand.bearbeitung, b.BuchungsID, op, false);
        return;
    }
    // Editing in the entries view deletes the booking's old items and logs how many were removed
    // before new ones are made.
    if (stand.bearbeitung && k.ansicht == Ansicht::Erfassungen) {
        OffenePostenSpeicher speicher(k.dm.Daten());
        const int anzahl = speicher.loeschenZuBuchung(b.BuchungsID);
        AenderungProtokollieren(k.status, anzahl, QStringLiteral("Löschen von OP-Einträgen durch Bearbeiten (%1): %2").arg(b.BuchungsID).arg(stand.logText));
    }
    // Own items are made only for personal counter accounts and never for recurring templates.
    if (!IstPersonenkonto(b.BuchungsListe.first().GKonto) || k.ansicht == Ansicht::DauerVorlagen)
        return;
    for (const auto& op : eigeneOffenePosten(k, b, auftrag, stand))
        OffenenPostenAnlegen(k, stand.bearbeitung, b.BuchungsID, op, false);
}

// The recurring template a repetition makes and the payment printout the booking books.
void folgenSchreiben(const PruefKontext& k, const tBuchung& b, const SpeicherAuftrag& auftrag, const SpeicherStand& stand)
{
    Datenbank& daten = k.dm.Daten();
    // A repeated booked entry is copied into the templates, dated on the next interval and keeping
    // its day of month as Stichtag.
    if (auftrag.wiederholung && stand.zielTabelle == ErfassungenSpeicher::kGebucht)
        ErfassungenSpeicher(daten).kopieren(
            ErfassungenSpeicher::kGebucht, ErfassungenSpeicher::kVorlagen, b.BuchungsID,
            {{QStringLiteral("Belegdatum"), NaechstesDatum(auftrag.intervallOption, auftrag.intervallWert, b.BuchungsListe.first().BelegDatum,
                                                          b.BuchungsListe.first().BelegDatum.day())},
             {QStringLiteral("Stichtag"), b.BuchungsListe.first().BelegDatum.day()},
             {QStringLiteral("IntervallOption"), auftrag.intervallOption},
             {QStringLiteral("IntervallWert"), auftrag.intervallWert},
             {QStringLiteral("Bankeinzug"), b.ZVDaten.Bankeinzug},
             {QStringLiteral("NettoTage"), b.ZVDaten.Nettotage},
             {QStringLiteral("ValutaTage"), b.ZVDaten.Valutatage},
             {QStringLiteral("SkontoTage"), b.ZVDaten.SkontoTage},
             {QStringLiteral("SkontoSatz"), b.ZVDaten.SkontoSatz}});
    // A payment printout ID of 0 or more is linked to the booking's ID, which zeilenSchreiben has
    // already set.
    if (auftrag.zvAusdruckID >= 0)
        ZahlungslaufSpeicher(daten).sammlerBuchungSetzen(auftrag.zvAusdruckID, b.BuchungsID);
}

} // namespace

bool AktuelleBuchungSpeichern(const PruefKontext& k, tBuchung& b, const SpeicherAuftrag& auftrag, SpeicherRueckfragen& rueckfragen)
{
    // An empty line list saves nothing.
    if (b.BuchungsListe.isEmpty())
        return false;
    SpeicherStand stand;
    if (!rueckfragenKlaeren(k, b, rueckfragen, stand))
        return false;
    // A booking counts as an edit when it already has an ID of 0 or more.
    stand.bearbeitung = b.BuchungsID >= 0;
    stand.tabelle = AnsichtTabelle(k.ansicht);
    stand.zielTabelle = k.ansicht == Ansicht::DauerVorlagen ? ErfassungenSpeicher::kVorlagen : ErfassungenSpeicher::kGebucht;
    stand.steuerRelevant = stand.bearbeitung && k.ansicht != Ansicht::ImportPool && AenderungSteuerRelevantPruefen(k, b);
    // One moment stamps creation and change on every row of this save.
    stand.jetzt = QDateTime::currentDateTime();
    stand.erstelltAm = stand.jetzt;
    stand.erstelltVon = k.status.Kuerzel;

    storage::Transaktion transaktion(k.dm.Daten());
    // A pool row becomes a booking once: another workstation may have posted
    // or deleted it since it was loaded, and its second posting is refused here,
    // where no other writer can come between.
    const bool ausPool = stand.bearbeitung && stand.tabelle != ErfassungenSpeicher::kGebucht && stand.tabelle != stand.zielTabelle;
    // Returning here, as after any failed check below, leaves the transaction unconfirmed.
    if (ausPool && ErfassungenSpeicher(k.dm.Daten()).zeilen(stand.tabelle, b.BuchungsID).isEmpty()) {
        k.dialoge.fehler(QStringLiteral("Die Erfassung ist nicht mehr vorhanden: Sie wurde inzwischen an einem anderen Arbeitsplatz verbucht "
                                        "oder gelöscht."));
        return false;
    }
    if (!monatOffen(k, b, stand))
        return false;
    if (!belegnummerSichern(k, b, stand))
        return false;
    if (stand.bearbeitung)
        alteZeilenAbloesen(k, b, stand);
    zeilenSchreiben(k, b, auftrag, stand);
    offenePostenSchreiben(k, b, auftrag, stand);
    folgenSchreiben(k, b, auftrag, stand);
    // Only an edit of a booked entry can touch the journal chain; a pool row's number is not a booking's.
    if (stand.bearbeitung && stand.tabelle == ErfassungenSpeicher::kGebucht && stand.zielTabelle == ErfassungenSpeicher::kGebucht)
        KetteNachtragen(k.dm.Daten(), b.BuchungsID, stand.jetzt, k.status.BenutzerName);
    // Every write from the pool check to the journal chain is confirmed together.
    transaktion.bestaetigen();

    // The text key is in the archive file: marked as used once the booking stands.
    if (!b.TSName.isEmpty())
        TextschluesselSpeicher(k.dm.Archiv()).alsVerwendetMarkieren(b.TSName);
    return true;
}

} // namespace kivo
