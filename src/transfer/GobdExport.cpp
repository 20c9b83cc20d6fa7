/*
 * Builds the data access for one fiscal year as a folder of files. GobdExportieren fixes the
 * year's first and last day, then builds seven tables in a set order. The journal comes first:
 * while it walks the bookings it fills a Sammlung with every account number used, and the
 * general-ledger, customer and supplier tables look up exactly those numbers. The history, tax
 * keys and open items are read on their own. Each table becomes a semicolon file through
 * GobdTabelle::csv and a Table entry of index.xml through GobdTabelle::beschreiben, so both come
 * from the same column list, and all files are written in turn until one fails.
 */
#include "transfer/GobdExport.h"

#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/Journalkette.h"
#include "booking/KontenSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/Seitenregel.h"
#include "common/Bankdatendatei.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/StammSpeicher.h"
#include "transfer/DatevFormat.h"
#include "transfer/GobdTabelle.h"
#include "transfer/Kettenstand.h"
#include "transfer/Monatsabschluss.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

namespace kivo {

namespace {

using S = GobdSpalte;

// Dates are written as DD.MM.YYYY, the format index.xml declares for every table. An invalid date,
// such as the lookup result for a month with no closing, gives an empty cell rather than text.
QString tag(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }
QString tag(const QDateTime& t) { return t.isValid() ? tag(t.date()) : QString(); }
QString zahl(int n) { return QString::number(n); }

// What the export collects while it walks the journal.
struct Sammlung {
    QSet<int> sachkonten, kunden, lieferanten;
    // Sorts one account number into exactly one set. Customer ranges are tested first, then
    // supplier and cost-supplier ranges, and anything else above 0 counts as general ledger. 0 and
    // negative numbers are dropped, and a set keeps each number once however many bookings use it.
    void konto(int k)
    {
        if (IstKundenkonto(k))
            kunden.insert(k);
        else if (IstLieferantenkonto(k) || IstKostenLieferantenkonto(k))
            lieferanten.insert(k);
        else if (k > 0)
            sachkonten.insert(k);
    }
};

// Builds the journal table and fills s on the way. The column list and the value list in the row
// below must keep the same order, because csv and the index match values to columns only by
// position.
GobdTabelle journal(storage::TDataModule1& dm, int jahr, const QDate& von, const QDate& bis, Sammlung& s,
                    const std::function<void(int)>& fortschritt)
{
    GobdTabelle t{QStringLiteral("Buchungsjournal.csv"), QStringLiteral("Buchungsjournal"),
                  QStringLiteral("Alle Buchungszeilen des Wirtschaftsjahres; Aufteilungen als eigene Zeilen"),
                  {{QStringLiteral("Buchungsnummer"), S::Zahl, true, QStringLiteral("Nummer der Buchung")},
                   {QStringLiteral("Zeile"), S::Zahl, true, QStringLiteral("1 = Hauptzeile, ab 2 Aufteilungszeilen")},
                   {QStringLiteral("Belegdatum"), S::Datum},
                   {QStringLiteral("Erfassungsdatum"), S::Datum},
                   {QStringLiteral("Abschlussdatum"), S::Datum, false, QStringLiteral("Tag des Monatsabschlusses, leer wenn offen")},
                   {QStringLiteral("Belegnummer"), S::Text},
                   {QStringLiteral("Rechnungsnummer"), S::Text},
                   {QStringLiteral("Buchungsbereich"), S::Zahl, false,
                    QStringLiteral("Erfassungsbereich der Buchung; 99 = Buchungen des Programms (Zahlungsläufe, Bankeinzüge, Skonto)")},
                   {QStringLiteral("Bereichsart"), S::Zahl, false,
                    QStringLiteral("1 = Kasse, 2 = Bank, 3 = Wareneingang, 4 = Rechnungsausgang, 5 = Kosten, 0 = Buchungen des Programms")},
                   {QStringLiteral("Konto"), S::Zahl},
                   {QStringLiteral("Gegenkonto"), S::Zahl},
                   {QStringLiteral("Seite"), S::Text, false, SeitenregelText()},
                   {QStringLiteral("Betrag"), S::Betrag, false, QStringLiteral("Bruttobetrag")},
                   {QStringLiteral("Steuerschluessel"), S::Text},
                   {QStringLiteral("Buchungstext"), S::Text},
                   {QStringLiteral("Benutzer"), S::Text},
                   {QStringLiteral("StornoZuBuchung"), S::Zahl, false, QStringLiteral("Buchungsnummer der stornierten Buchung")},
                   {QStringLiteral("Kettennummer"), S::Zahl, false, QStringLiteral("Laufnummer in der Journalkette")},
                   {QStringLiteral("Kettenhash"), S::Text, false, QStringLiteral("SHA-256 des Ketteneintrags")}}};
    // Holds the closing day per month, keyed Jahr * 12 + Monat so that one int names a month:
    // March 2024 gives 2024 * 12 + 3 = 24291. A second closing for the same month replaces the
    // first, because QHash::insert overwrites.
    QHash<int, QDate> abschluss;
    for (const AbschlussZeile& a : BereicheSpeicher(dm.Daten()).abschluesse())
        abschluss.insert(a.Jahr * 12 + a.Monat, a.ErstelltAm.date());
    QHash<int, QPair<int, QString>> kette;
    // Maps each booking to its chain running number and hash. A booking with no entry gets an
    // empty pair, so both its Kettennummer cell (0 is not written) and its Kettenhash cell stay
    // empty.
    JournalketteSpeicher(dm.Daten()).durchgehen(jahr, [&](const KettenEintrag& e) { kette.insert(e.BuchungsID, {e.Laufnummer, e.Hash}); });
    int letzteBuchung = 0, zeile = 0;
    ErfassungenSpeicher(dm.Daten()).buchungenDurchgehen(von, bis, [&](const ErfassungsZeile& z) {
        // Numbers the rows of a booking by counting while the same BuchungsID repeats: IDs 7, 7,
        // 7, 8 give rows 1, 2, 3, 1. Rows of one booking that did not arrive one after another
        // would restart at 1.
        zeile = z.BuchungsID == letzteBuchung ? zeile + 1 : 1;
        letzteBuchung = z.BuchungsID;
        const auto glied = kette.value(z.BuchungsID);
        // The closing day is found by the month of Belegdatum, not of ErstelltAm.
        t.zeilen << QStringList{zahl(z.BuchungsID), zahl(zeile), tag(z.Belegdatum), tag(z.ErstelltAm),
                                tag(abschluss.value(z.Belegdatum.year() * 12 + z.Belegdatum.month())), z.Belegnummer, z.Rechnungsnummer,
                                zahl(z.BuchungsBereich), zahl(z.Bereichsart), zahl(z.Konto), zahl(z.GKonto), z.Buchungsseite, z.Betrag.text(), z.Steuer, z.Buchungstext, z.ErstelltVon,
                                QString(), glied.first ? zahl(glied.first) : QString(), glied.second};
        // Both sides of the booking feed the account sets, so an account used only as counter
        // account still appears in its master table.
        s.konto(z.Konto);
        s.konto(z.GKonto);
        // Progress is reported every 500 rows with the row count so far (500, 1000, 1500, and so
        // on). A year with fewer than 500 rows reports nothing, and an empty fortschritt is never
        // called.
        if (fortschritt && t.zeilen.size() % 500 == 0)
            fortschritt(int(t.zeilen.size()));
    });
    return t;
}

// Lists every stored earlier state of a changed booking and every deleted booking that
// zeilenDurchgehen returns for von..bis. Each row carries the date and user of the change that
// ended that state.
GobdTabelle historie(storage::TDataModule1& dm, const QDate& von, const QDate& bis)
{
    GobdTabelle t{QStringLiteral("Aenderungen.csv"), QStringLiteral("Aenderungen"),
                  QStringLiteral("Frühere Stände geänderter Buchungen und gelöschte Buchungen"),
                  {{QStringLiteral("Art"), S::Text, false, QStringLiteral("Aenderung = Stand vor einer Änderung, Loeschung = gelöschte Buchung")},
                   {QStringLiteral("Buchungsnummer"), S::Zahl},
                   {QStringLiteral("Belegdatum"), S::Datum},
                   {QStringLiteral("Belegnummer"), S::Text},
                   {QStringLiteral("Konto"), S::Zahl},
                   {QStringLiteral("Gegenkonto"), S::Zahl},
                   {QStringLiteral("Seite"), S::Text},
                   {QStringLiteral("Betrag"), S::Betrag},
                   {QStringLiteral("Steuerschluessel"), S::Text},
                   {QStringLiteral("Buchungstext"), S::Text},
                   {QStringLiteral("Erfasst"), S::Datum},
                   {QStringLiteral("ErfasstVon"), S::Text},
                   {QStringLiteral("GeaendertAm"), S::Datum, false, QStringLiteral("Tag der Änderung oder Löschung")},
                   {QStringLiteral("GeaendertVon"), S::Text, false, QStringLiteral("Kürzel des Benutzers, der geändert oder gelöscht hat")},
                   {QStringLiteral("Bemerkung"), S::Text, false, QStringLiteral("bei Löschungen die Begründung")}}};
    ErfassungenSpeicher speicher(dm.Daten());
    QList<ErfassungsZeile> staende, loeschungen;
    speicher.zeilenDurchgehen(ErfassungenSpeicher::kVerlauf, von, bis, [&](const ErfassungsZeile& z) { staende << z; });
    speicher.zeilenDurchgehen(ErfassungenSpeicher::kGeloescht, von, bis, [&](const ErfassungsZeile& z) { loeschungen << z; });
    // A stored state is the booking before its n-th change; the state after
    // it (counting n changes) carries when and by whom it was made: a later
    // stored state, the booking as it stands, or the deleted booking.
    using Aenderung = QPair<QDateTime, QString>;
    // Records who made each change and when: key (BuchungsID, n) holds LetzteAenderung and
    // AenderungVon of the version with n changes. Example: booking 42, changed twice, has stored
    // states with counts 0 and 1 and now stands with count 2. State 0 looks up (42, 1), the stored
    // state, and state 1 looks up (42, 2), the booking as it stands.
    QHash<QPair<int, int>, Aenderung> durch;
    auto merken = [&](const ErfassungsZeile& z) {
        if (z.AnzahlAenderungen > 0 && z.LetzteAenderung.isValid())
            durch.insert({z.BuchungsID, z.AnzahlAenderungen}, {z.LetzteAenderung, z.AenderungVon});
    };
    for (const ErfassungsZeile& z : staende)
        merken(z);
    QSet<int> gelesen;
    // The current booking is read once per BuchungsID, even when several stored states of it are
    // in the list. It is fetched by ID, not by date range.
    for (const ErfassungsZeile& z : staende)
        if (!gelesen.contains(z.BuchungsID)) {
            gelesen.insert(z.BuchungsID);
            for (const ErfassungsZeile& jetzt : speicher.zeilen(ErfassungenSpeicher::kGebucht, z.BuchungsID))
                merken(jetzt);
        }
    // A deleted booking supplies the time of its last change but no user, because its AenderungVon
    // names who deleted it. The state before that change therefore shows the date with an empty
    // GeaendertVon.
    for (const ErfassungsZeile& z : loeschungen)
        if (z.AnzahlAenderungen > 0 && z.LetzteAenderung.isValid())
            durch.insert({z.BuchungsID, z.AnzahlAenderungen}, {z.LetzteAenderung, QString()});   // its user field names who deleted it
    auto zeile = [&](const ErfassungsZeile& z, bool geloescht) {
        // A deleted row takes its deletion date and AenderungVon directly. A state with no later
        // version in durch gets an empty pair, so its GeaendertAm and GeaendertVon cells stay
        // empty.
        const Aenderung a = geloescht ? Aenderung{z.Loeschdatum, z.AenderungVon} : durch.value({z.BuchungsID, z.AnzahlAenderungen + 1});
        t.zeilen << QStringList{geloescht ? QStringLiteral("Loeschung") : QStringLiteral("Aenderung"), zahl(z.BuchungsID),
                                tag(z.Belegdatum), z.Belegnummer, zahl(z.Konto), zahl(z.GKonto), z.Buchungsseite, z.Betrag.text(),
                                z.Steuer, z.Buchungstext, tag(z.ErstelltAm), z.ErstelltVon, tag(a.first), a.second, z.Bemerkung};
    };
    // All change rows come first, then all deletion rows, each in the order the store delivered
    // them.
    for (const ErfassungsZeile& z : staende)
        zeile(z, false);
    for (const ErfassungsZeile& z : loeschungen)
        zeile(z, true);
    return t;
}

// QSet has no order. Sorting lists accounts in ascending order and gives the same file on every
// run over the same data.
QList<int> sortiert(const QSet<int>& menge)
{
    QList<int> liste = menge.values();
    std::sort(liste.begin(), liste.end());
    return liste;
}

GobdTabelle sachkonten(storage::TDataModule1& dm, const QSet<int>& konten)
{
    GobdTabelle t{QStringLiteral("Sachkonten.csv"), QStringLiteral("Sachkonten"), QStringLiteral("Im Journal verwendete Sachkonten"),
                  {{QStringLiteral("Konto"), S::Zahl, true},
                   {QStringLiteral("Bezeichnung"), S::Text},
                   {QStringLiteral("Steuerschluessel"), S::Text, false, QStringLiteral("fester Steuerschlüssel (Automatikkonto)")},
                   {QStringLiteral("Steuerbereich"), S::Text}}};
    KontenSpeicher speicher(dm.Archiv());
    for (int konto : sortiert(konten)) {
        tSachkonto s;
        speicher.sachkontoLesen(konto, s);
        t.zeilen << QStringList{zahl(konto), s.Bezeichnung, s.Steuer, s.Steuerbereich};
    }
    return t;
}

// One builder serves both person tables: kunden picks the file and table name (Kunden.csv or
// Lieferanten.csv), and accounts are read for the client status.MNr.
GobdTabelle personenkonten(const ProgrammStatus& status, storage::TDataModule1& dm, const QSet<int>& konten, bool kunden)
{
    const QString name = kunden ? QStringLiteral("Kunden") : QStringLiteral("Lieferanten");
    GobdTabelle t{name + QStringLiteral(".csv"), name, QStringLiteral("Im Journal verwendete %1").arg(name),
                  {{QStringLiteral("Konto"), S::Zahl, true},
                   {QStringLiteral("Name"), S::Text},
                   {QStringLiteral("Strasse"), S::Text},
                   {QStringLiteral("PLZ"), S::Text},
                   {QStringLiteral("Ort"), S::Text}}};
    KontenSpeicher speicher(dm.Archiv());
    for (int konto : sortiert(konten)) {
        tPersonenkonto p;
        speicher.personenkontoLesen(status.MNr, konto, p);
        t.zeilen << QStringList{zahl(konto), p.Bezeichnung, p.Strasse, p.PLZ, p.Ort};
    }
    return t;
}

GobdTabelle steuerschluessel(const ProgrammStatus& status, storage::TDataModule1& dm)
{
    GobdTabelle t{QStringLiteral("Steuerschluessel.csv"), QStringLiteral("Steuerschluessel"),
                  QStringLiteral("Steuerschlüssel des Kontenplans, je Gültigkeitszeitraum eine Zeile"),
                  {{QStringLiteral("Steuerschluessel"), S::Text},
                   {QStringLiteral("Bezeichnung"), S::Text},
                   {QStringLiteral("GueltigVon"), S::Datum, false, QStringLiteral("erster Tag (Belegdatum), an dem der Schlüssel so gilt")},
                   {QStringLiteral("GueltigBis"), S::Datum, false, QStringLiteral("letzter Tag (Belegdatum), an dem der Schlüssel so gilt")}}};
    // A key is stored once per kind of tax it is allowed for; the table lists it once per period.
    QSet<QString> schon;
    for (const auto& s : storage::StammSpeicher(dm.Stamm()).steuerschluesselGueltigkeiten(status.Kontenplan)) {
        const QStringList zeile{s.code, s.bezeichnung, tag(s.gueltigVon), tag(s.gueltigBis)};
        // A row is kept the first time its four values occur, compared as one ';'-joined string.
        // The same key stored for several tax kinds with identical text and period yields one row,
        // while a different period yields another.
        if (!schon.contains(zeile.join(QLatin1Char(';')))) {
            schon.insert(zeile.join(QLatin1Char(';')));
            t.zeilen << zeile;
        }
    }
    return t;
}

// Lists the open-item movements dated in von..bis and marks whether each item is settled now. That
// needs all movements of the item, not only those of the year, so the list is walked twice.
GobdTabelle offenePosten(storage::TDataModule1& dm, const QDate& von, const QDate& bis)
{
    GobdTabelle t{QStringLiteral("OffenePosten.csv"), QStringLiteral("OffenePosten"),
                  QStringLiteral("Bewegungen der offenen Posten (Rechnungen, Zahlungen, Skonti) mit Belegdatum im Wirtschaftsjahr"),
                  {{QStringLiteral("ID"), S::Zahl, true},
                   {QStringLiteral("Buchungsnummer"), S::Zahl},
                   {QStringLiteral("Konto"), S::Zahl},
                   {QStringLiteral("Rechnungsnummer"), S::Text},
                   {QStringLiteral("Belegdatum"), S::Datum},
                   {QStringLiteral("Rechnungsbetrag"), S::Betrag},
                   {QStringLiteral("Zahlbetrag"), S::Betrag},
                   {QStringLiteral("Skonto"), S::Betrag},
                   {QStringLiteral("Art"), S::Text, false,
                    QStringLiteral("Rechnung (Gutschriften mit umgekehrtem Vorzeichen), Zahlung oder Skonto (gewährter oder gezogener "
                                   "Skonto, mindert den Rechnungsbetrag)")},
                   {QStringLiteral("Ausgeglichen"), S::Text, false,
                    QStringLiteral("ja, wenn der Posten (Konto und Rechnungsnummer) zum Zeitpunkt der Datenüberlassung ausgeglichen ist")},
                   {QStringLiteral("Geloescht"), S::Text}}};
    const auto bewegungen = OffenePostenSpeicher(dm.Daten()).bewegungenMitBeleg(10000, 99999, {});
    // An item is settled when its movements that stand sum to 0 (invoices
    // less payments), whatever year they are dated in.
    QHash<QPair<int, QString>, Betrag> offen;
    QSet<QPair<int, QString>> mitRechnung;
    // The first pass sums a balance per item over all years, leaving out deleted movements, and
    // notes which items have an invoice amount. An item is the account plus the trimmed invoice
    // number, so "R1 " and "R1" are one item.
    for (const auto& m : bewegungen) {
        const tOPZeile& z = m.zeile;
        if (z.Geloescht)
            continue;
        const QPair<int, QString> posten{z.Konto, z.Rechnungsnummer.trimmed()};
        offen[posten] += z.RechBetrag - z.ZahlBetrag;
        if (!z.RechBetrag.istNull())
            mitRechnung.insert(posten);
    }
    for (const auto& m : bewegungen) {
        const tOPZeile& z = m.zeile;
        // The second pass lists only movements dated in the year, deleted ones included with
        // Geloescht ja. Their Ausgeglichen still comes from the first pass.
        if (z.Belegdatum < von || z.Belegdatum > bis)
            continue;
        const QPair<int, QString> posten{z.Konto, z.Rechnungsnummer.trimmed()};
        // Settled needs both an invoice movement and a zero balance: an invoice of 100,00 with a
        // payment of 100,00 sums to 0 and gives ja. An item made only of payments is never ja.
        const bool ausgeglichen = mitRechnung.contains(posten) && offen.value(posten).istNull();
        // The kind follows the amounts: remark Skonto with no payment amount is Skonto, otherwise
        // no invoice amount means Zahlung, and the rest is Rechnung. For example, invoice 0,00
        // with payment 50,00 gives Zahlung.
        const QString art = z.Bemerkung == QStringLiteral("Skonto") && z.ZahlBetrag.istNull() ? QStringLiteral("Skonto")
                            : z.RechBetrag.istNull()                                      ? QStringLiteral("Zahlung")
                                                                                          : QStringLiteral("Rechnung");
        t.zeilen << QStringList{zahl(z.ID), zahl(z.BuchungsID), zahl(z.Konto), z.Rechnungsnummer, tag(z.Belegdatum), z.RechBetrag.text(),
                                z.ZahlBetrag.text(), z.Skonto.text(), art, ausgeglichen ? QStringLiteral("ja") : QStringLiteral("nein"),
                                z.Geloescht ? QStringLiteral("ja") : QStringLiteral("nein")};
    }
    return t;
}

// Writes index.xml: the supplier (company, place, client number and the chain result as comment),
// then one Table per exported file, each with the fiscal year as its validity range.
QByteArray index(const ProgrammStatus& status, const QList<GobdTabelle>& tabellen, const QDate& von, const QDate& bis, const QString& kette)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeDTD(QStringLiteral("<!DOCTYPE DataSet SYSTEM \"gdpdu-01-08-2002.dtd\">"));
    w.writeStartElement(QStringLiteral("DataSet"));
    w.writeTextElement(QStringLiteral("Version"), QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("DataSupplier"));
    w.writeTextElement(QStringLiteral("Name"), status.Firma.Firmenname);
    w.writeTextElement(QStringLiteral("Location"), (status.Firma.PLZ + QLatin1Char(' ') + status.Firma.Ort).trimmed());
    QString kommentar = kette;
    // The chain text may span several lines; its newlines become blanks so the comment stays on
    // one line.
    kommentar.replace(QLatin1Char('\n'), QLatin1Char(' '));
    w.writeTextElement(QStringLiteral("Comment"), QStringLiteral("Mandant %1. %2").arg(status.MNr, kommentar));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Media"));
    w.writeTextElement(QStringLiteral("Name"), QStringLiteral("Datenüberlassung Wirtschaftsjahr %1 bis %2").arg(tag(von), tag(bis)));
    for (const GobdTabelle& t : tabellen)
        t.beschreiben(w, tag(von), tag(bis));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    // The marker is swapped for the CR LF character references only now, with the document
    // complete. Had they gone through the writer, it would have escaped their '&'.
    return xml.replace(kZeilenendeMarke, "&#13;&#10;");
}

} // namespace

bool GobdExportieren(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, int jahr, const QString& ziel,
                     GobdErgebnis& e, const std::function<void(int)>& fortschritt)
{
    // Resets e first so that a failed run leaves no results from an earlier call.
    e = GobdErgebnis();
    // Only years 1990 to 2999 pass; for example, 0 or 24 is refused with a message.
    if (jahr < 1990 || jahr > 2999) {
        dialoge.fehler(QStringLiteral("Bitte geben Sie ein Wirtschaftsjahr an (JJJJ)."));
        return false;
    }
    const QDate von = GeschaeftsjahrAb(jahr, status.Firma.Wirtschaftsbeginn);
    // The year runs twelve months from von: von 01.07.2024 gives bis 30.06.2025.
    const QDate bis = von.addYears(1).addDays(-1);
    Sammlung s;
    QList<GobdTabelle> tabellen;
    // journal must fill s before sachkonten and personenkonten read its sets. C++17 guarantees
    // this by evaluating the operands of << from left to right.
    tabellen << journal(dm, jahr, von, bis, s, fortschritt) << historie(dm, von, bis) << sachkonten(dm, s.sachkonten)
             << personenkonten(status, dm, s.kunden, true) << personenkonten(status, dm, s.lieferanten, false)
             << steuerschluessel(status, dm) << offenePosten(dm, von, bis);
    e.journalzeilen = int(tabellen.first().zeilen.size());
    // The chain check runs on its own here. Its text goes into the result and into the comment of
    // index.xml.
    e.kette = KettenBefundText(jahr, KettenstandPruefen(status, dm, jahr));

    QDir().mkpath(ziel);
    const QDir ordner(ziel);
    DatevRessourcenEinbinden();
    QFile dtd(QStringLiteral(":/datev/gdpdu-01-08-2002.dtd"));
    QList<QPair<QString, QByteArray>> dateien;
    for (const GobdTabelle& t : tabellen)
        dateien << qMakePair(t.datei, t.csv());
    dateien << qMakePair(QStringLiteral("index.xml"), index(status, tabellen, von, bis, e.kette));
    // An unreadable DTD resource becomes empty content, which the loop below refuses as a write
    // failure instead of leaving an empty DTD beside index.xml.
    dateien << qMakePair(QStringLiteral("gdpdu-01-08-2002.dtd"), dtd.open(QIODevice::ReadOnly) ? dtd.readAll() : QByteArray());
    // Files are written in list order: the tables, then index.xml, then the DTD. The export stops
    // at the first failure; files already written stay in the folder, and e.dateien lists exactly
    // those.
    for (const auto& [name, inhalt] : dateien) {
        const QString pfad = ordner.filePath(name);
        if ((inhalt.isEmpty() && name.endsWith(QStringLiteral(".dtd"))) || !BankdatenDateiSchreiben(pfad, inhalt)) {
            dialoge.fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(pfad));
            return false;
        }
        e.dateien << pfad;
    }
    return true;
}

} // namespace kivo
