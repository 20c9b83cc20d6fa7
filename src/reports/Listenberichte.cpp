/*
 * Builds the list reports that do not read a booking stream: person and general-ledger accounts,
 * text keys, company data, open items, payment proposals, SEPA errors and a bank collector. Each
 * function picks a template and builds its header through BerichtskopfFuer. It then loads its
 * records through the storage classes and appends one Berichtszeile per record or per field. The
 * list reports also append a summary row of the sums they gathered on the way. Nothing is drawn
 * here; the caller receives a filled Bericht.
 */
#include "reports/Listenberichte.h"
#include "accounts/Firmendaten.h"
#include "accounts/Kontenlisten.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/ZahlungslaufSpeicher.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "payments/OPAuswertung.h"
#include "payments/Sammler.h"
#include "payments/SepaUmstellung.h"
#include "reports/Auswertungen.h"
#include "reports/Buchungsberichte.h"
#include "reports/Vorlagen.h"
#include "storage/DataModule.h"

#include <algorithm>

namespace kivo {

namespace {
// An invalid date, such as a missing due date, prints as an empty cell.
QString datum(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }
QString jaNein(bool b) { return b ? QStringLiteral("ja") : QStringLiteral("nein"); }
// Prints two decimals with a comma, so 2 gives "2,00".
QString prozent(double p) { return QString::number(p, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }
} // namespace

Bericht PersonenkontenBericht(const ProgrammStatus& status, storage::TDataModule1& dm, int kontoArt, int anzeigeArt)
{
    // Any kind other than Kunde is treated as suppliers, both for the title and for the account
    // load.
    const bool kunden = kontoArt == KontoArt::Kunde;
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::KundenLieferanten);
    // The account blocks are label-value pairs, so no column header is printed.
    r.spaltenkopf = false;
    r.kopf = BerichtskopfFuer(status, kunden ? QStringLiteral("Kunden") : QStringLiteral("Lieferanten"));
    // anzeigeArt 1 prints only the address block and 2 only the payment block. Any other value
    // prints both.
    const bool adresse = anzeigeArt != 2;
    const bool zahlung = anzeigeArt != 1;
    const auto bereich = PersonenkontoBereich(kontoArt);
    for (const auto& k : PersonenkontenLaden(dm.Archiv(), status.MNr, kunden, bereich.first, bereich.second, KontenSuche{})) {
        // Each account opens with a group header of name and number, such as "Name (10001)",
        // followed by its pairs.
        r.zeilen << Berichtszeile::kopf(QStringLiteral("%1 (%2)").arg(k.Bezeichnung).arg(k.Konto));
        if (adresse) {
            // Postal code and town share one cell, and trimming drops the blank when either of
            // them is empty.
            r.zeilen << Berichtszeile::paar(QStringLiteral("Straße:"), k.Strasse)
                     << Berichtszeile::paar(QStringLiteral("PLZ/Ort:"), QStringLiteral("%1 %2").arg(k.PLZ, k.Ort).trimmed())
                     << Berichtszeile::paar(QStringLiteral("Telefonnummer:"), k.Telefonnummer)
                     << Berichtszeile::paar(QStringLiteral("Faxnummer:"), k.Faxnummer)
                     << Berichtszeile::paar(QStringLiteral("E-Mail-Adresse:"), k.eMailAdresse)
                     << Berichtszeile::paar(QStringLiteral("Postfach:"), k.Postfach)
                     << Berichtszeile::paar(QStringLiteral("Filialübergreifend:"), jaNein(k.Oeffentlich));
        }
        if (zahlung) {
            r.zeilen << Berichtszeile::paar(QStringLiteral("Kundennummer:"), k.Kundennummer)
                     << Berichtszeile::paar(QStringLiteral("Nettotage:"), QString::number(k.NettoTage))
                     << Berichtszeile::paar(QStringLiteral("Skontotage:"), QString::number(k.SkontoTage))
                     << Berichtszeile::paar(QStringLiteral("Skontosatz:"), prozent(k.SkontoSatz))
                     << Berichtszeile::paar(QStringLiteral("Bankleitzahl:"), k.Bankleitzahl)
                     << Berichtszeile::paar(QStringLiteral("Kontonummer:"), k.Kontonummer)
                     << Berichtszeile::paar(QStringLiteral("IBAN:"), k.IBAN) << Berichtszeile::paar(QStringLiteral("BIC:"), k.BIC)
                     << Berichtszeile::paar(QStringLiteral("Bankeinzug:"), jaNein(k.nBankeinzug))
                     << Berichtszeile::paar(QStringLiteral("OP-Anlage:"), jaNein(k.nOPOS));
        }
    }
    return r;
}

Bericht SachkontenBericht(const ProgrammStatus& status, storage::TDataModule1& dm)
{
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::Sachkonten);
    r.kopf = BerichtskopfFuer(status, QStringLiteral("Sachkonten"));
    QList<tSachkonto> konten = SachkontenLaden(dm.Archiv(), status, 0, QString());
    // Sorted by account number, whatever order the load returns.
    std::sort(konten.begin(), konten.end(), [](const tSachkonto& a, const tSachkonto& b) { return a.Konto < b.Konto; });
    for (const auto& k : konten) {
        // Three cells per account: number, name and tax key.
        Berichtszeile z = Berichtszeile::daten({QString::number(k.Konto), k.Bezeichnung, k.Steuer});
        // A tax key of "0", also with surrounding blanks, stays in the cell but is marked
        // invisible. An empty key stays visible.
        z.zellen[2].unsichtbar = k.Steuer.trimmed() == QStringLiteral("0");
        r.zeilen << z;
    }
    return r;
}

Bericht TextschluesselBericht(const ProgrammStatus& status, storage::TDataModule1& dm)
{
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::Textschluessel);
    r.kopf = BerichtskopfFuer(status, QStringLiteral("Textschlüssel"));
    auto liste = TextschluesselSpeicher(dm.Archiv()).liste(status.MNr, QString(), {});
    // Sorted by name ignoring case, so "abc" and "Abd" fall into the same letter group.
    std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) { return a.ts.TSName.compare(b.ts.TSName, Qt::CaseInsensitive) < 0; });
    QString gruppe;
    for (const auto& z : liste) {
        const QString buchstabe = z.ts.TSName.left(1).toUpper();
        // A header opens for each new first letter, upper-cased. The empty-list test forces a
        // header for the very first key, even when its name is empty and so equals the initial
        // empty gruppe.
        if (buchstabe != gruppe || r.zeilen.isEmpty()) {
            gruppe = buchstabe;
            r.zeilen << Berichtszeile::kopf(gruppe);
        }
        // Zero amounts and account 0 print as empty cells.
        r.zeilen << Berichtszeile::daten({z.ts.TSName, z.ts.Buchungstext, z.ts.Betrag.istNull() ? QString() : Berichtsbetrag(z.ts.Betrag),
                                          z.ts.Buchungsseite, z.ts.Steuer, z.ts.Konto ? QString::number(z.ts.Konto) : QString()});
    }
    return r;
}

Bericht FirmendatenBericht(const ProgrammStatus& status, storage::TDataModule1& dm)
{
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::Firmendaten);
    r.spaltenkopf = false;
    r.kopf = BerichtskopfFuer(status, QStringLiteral("Firmendaten"));
    const tFirma f = FirmendatenLesen(dm.Daten());
    const QStringList wj{QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"), QStringLiteral("April"),
                         QStringLiteral("Mai"), QStringLiteral("Juni"), QStringLiteral("Juli"), QStringLiteral("August"),
                         QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    // Wirtschaftsbeginn is read as a month number: 1 gives Januar and 12 gives Dezember. A value
    // outside 1 to 12 gives an empty cell through QList::value.
    r.zeilen << Berichtszeile::paar(QStringLiteral("Mandantennummer:"), f.MNr) << Berichtszeile::paar(QStringLiteral("Firmenname:"), f.Firmenname)
             << Berichtszeile::paar(QStringLiteral("Inhaber:"), f.Inhaber) << Berichtszeile::paar(QStringLiteral("Straße:"), f.Strasse)
             << Berichtszeile::paar(QStringLiteral("PLZ/Ort:"), QStringLiteral("%1 %2").arg(f.PLZ, f.Ort).trimmed())
             << Berichtszeile::paar(QStringLiteral("Telefon:"), f.Telefonnummer) << Berichtszeile::paar(QStringLiteral("Fax:"), f.Faxnummer)
             << Berichtszeile::paar(QStringLiteral("E-Mail:"), f.eMail) << Berichtszeile::paar(QStringLiteral("Internet:"), f.InternetAdresse)
             << Berichtszeile::paar(QStringLiteral("Erfassungsbeginn:"), datum(f.ErfassungsBeginn))
             << Berichtszeile::paar(QStringLiteral("Beginn Wirtschaftsjahr:"), wj.value(f.Wirtschaftsbeginn - 1))
             << Berichtszeile::paar(QStringLiteral("HRNummer:"), f.HRNummer)
             << Berichtszeile::paar(QStringLiteral("UmsatzID-Nummer:"), f.UmsatzIDNummer)
             << Berichtszeile::paar(QStringLiteral("Steuernummer:"), f.SteuerNummer)
             << Berichtszeile::paar(QStringLiteral("Amtsgericht:"), f.Amtsgericht)
             << Berichtszeile::paar(QStringLiteral("Gläubiger-ID:"), f.GlaeubigerID);
    return r;
}

Bericht OPListeBericht(const ProgrammStatus& status, storage::TDataModule1& dm, bool kunden, const QDate& heute)
{
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::OPListe);
    // The extra header line states the day the list was computed for.
    r.kopf = BerichtskopfFuer(status, kunden ? QStringLiteral("OP-Liste (Kunden)") : QStringLiteral("OP-Liste (Lieferanten)"),
                              {QStringLiteral("Stand: %1").arg(datum(heute))});
    OPFilter f;
    // Only the chosen side's items, customers or suppliers, are proposed.
    f.bereich = kunden ? OPFilter::Kunden : OPFilter::Lieferanten;
    Betrag summeOffen, summeGezahlt;
    for (const OPPosten& p : OffenePostenVorschlagen(status, dm, f, 3, heute)) {
        // The values the list on the screen shows for the item.
        const OPZeilenwerte w = OPZeilenwerteBilden(p);
        const Betrag gezahlt = w.gezahlt;
        const Betrag offen = w.offen;
        // Ten cells per item. A discount rate of 0 and a zero discount print empty.
        Berichtszeile z = Berichtszeile::daten(
            {QStringLiteral("%1 (%2)").arg(p.Bezeichnung).arg(p.Konto), p.Rechnungsnummer, datum(p.Belegdatum), datum(p.Nettofaelligkeit),
             Berichtsbetrag(p.Rechnungsbetrag), datum(w.skontoBis), w.skontoSatz != 0.0 ? prozent(w.skontoSatz) : QString(),
             w.skonto.istNull() ? QString() : Berichtsbetrag(w.skonto), Berichtsbetrag(gezahlt), Berichtsbetrag(offen)});
        // An item whose bookings are all deleted is struck through and left out of both sums. For
        // example, open amounts of 100, 50 and a deleted 30 sum to 150.
        z.durchgestrichen = p.alleGeloescht;
        if (!p.alleGeloescht) {
            summeGezahlt += gezahlt;
            summeOffen += offen;
        }
        r.zeilen << z;
    }
    // The two sums sit under the last two columns, paid and open.
    r.summe << Berichtszeile::summe({QStringLiteral("Summe"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                     Berichtsbetrag(summeGezahlt), Berichtsbetrag(summeOffen)});
    return r;
}

Bericht ZVVorschlagslisteBericht(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& titel, const QString& bank,
                                 const QString& zusatz)
{
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::OPListe);
    // Reuses the open-item layout, with the last two columns renamed to the open amount and the
    // payment amount.
    r.vorlage.spalten[8].titel = QStringLiteral("offen");
    r.vorlage.spalten[9].titel = QStringLiteral("Zahlbetrag");
    QStringList zeilen;
    // The bank line and the extra line appear only when non-empty, in that order.
    if (!bank.isEmpty())
        zeilen << QStringLiteral("Zahlbank: %1").arg(bank);
    if (!zusatz.isEmpty())
        zeilen << zusatz;
    // The title comes from the caller, and the collected lines go under it.
    r.kopf = BerichtskopfFuer(status, titel, zeilen);
    Betrag summeOffen, summeZahlung;
    // Loads the proposals for status.BenutzerID, and each proposal becomes one row.
    for (const tZVVorschlag& v : ZahlungslaufSpeicher(dm.Daten()).vorschlagsliste(status.BenutzerID)) {
        Berichtszeile z = Berichtszeile::daten(
            {QStringLiteral("%1 (%2)").arg(v.Bezeichnung).arg(v.Konto), v.Rechnungsnummer, datum(v.Belegdatum), datum(v.Faelligkeitsdatum),
             Berichtsbetrag(v.RechBetrag), datum(v.Skontodatum), v.SkontoSatz != 0.0 ? prozent(v.SkontoSatz) : QString(),
             v.Skonto.istNull() ? QString() : Berichtsbetrag(v.Skonto), Berichtsbetrag(v.zuzahlen), Berichtsbetrag(v.Zahlbetrag)});
        // Deleted proposals are struck through, and both sums add every row.
        z.durchgestrichen = v.Geloescht;
        summeOffen += v.zuzahlen;
        summeZahlung += v.Zahlbetrag;
        r.zeilen << z;
    }
    r.summe << Berichtszeile::summe({QStringLiteral("Summe"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                     Berichtsbetrag(summeOffen), Berichtsbetrag(summeZahlung)});
    return r;
}

Bericht SepaInfoBericht(const ProgrammStatus& status, storage::TDataModule1& dm)
{
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::SEPAInfo);
    r.kopf = BerichtskopfFuer(status, QStringLiteral("Fehlerhafte SEPA Bankverbindungen"), {QStringLiteral("SEPA Umstellung")});
    // Only the entries in the log's fehlerhaft list are printed, one row each with account, name,
    // IBAN and BIC.
    for (const SepaProtokollZeile& z : SepaProtokollLesen(dm).fehlerhaft)
        r.zeilen << Berichtszeile::daten({QString::number(z.Konto), z.Bezeichnung, z.IBAN, z.BIC});
    return r;
}

std::optional<Bericht> BankensammlerBericht(const ProgrammStatus& status, storage::TDataModule1& dm, int sammlerID)
{
    ZahlungslaufSpeicher speicher(dm.Daten());
    // Runs first, before the header or any row of the collector is read.
    speicher.summenBilden(sammlerID);
    SammlerKopf k;
    // An unknown collector gives no report at all rather than an empty one.
    if (!speicher.sammlerKopf(sammlerID, k))
        return std::nullopt;
    // Rows are loaded once and used both for the total and for the listing.
    const QList<UeberweisungsZeile> zeilen = speicher.sammlerZeilen(sammlerID);
    // The total is summed before the header is built, because the header's first line needs it.
    Betrag summe;
    for (const auto& u : zeilen)
        summe += u.ZahlBetrag;
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::Bankensammler);
    // The header lists the paying bank's data. A missing account number falls back to the IBAN,
    // and the empty strings give blank separator lines.
    r.kopf = BerichtskopfFuer(status, QStringLiteral("Sammler # %1").arg(k.ID),
                              {BankensammlerKopfzeile(summe, k.ErstelltAm),
                               QStringLiteral("Erstellt am: %1").arg(k.ErstelltAm.toString(QStringLiteral("dd.MM.yyyy hh:mm"))),
                               QStringLiteral("Ausgeführt von: %1").arg(k.AusgefuehrtVon),
                               QStringLiteral("Sammler wird ausgeführt am: %1").arg(datum(k.AusfuehrungsDatum)), QString(),
                               QStringLiteral("Zahlbank"), BankensammlerBankname(dm, status.MNr, status.Buchungsbereiche, k),
                               QStringLiteral("Bankleitzahl: %1").arg(k.ErstellerBankleitzahl),
                               QStringLiteral("Kontonummer: %1").arg(k.ErstellerKontonummer.isEmpty() ? k.ErstellerIBAN : k.ErstellerKontonummer),
                               QString(), QStringLiteral("Bitte beachten Sie, dass wenn sich je Zahlungsempfänger ein Betrag von 0,00 Euro ergibt,"),
                               QStringLiteral("diese nicht in die Zahlungsdatei übernommen werden.")});
    for (const auto& u : zeilen) {
        // The same IBAN fallback applies per recipient, and a zero Summe prints empty.
        r.zeilen << Berichtszeile::daten({u.Empfaenger, u.Rechnungsnummer, u.Kundennummer, Berichtsbetrag(u.ZahlBetrag), u.Bankleitzahl,
                                          u.Kontonummer.isEmpty() ? u.IBAN : u.Kontonummer, u.Summe.istNull() ? QString() : Berichtsbetrag(u.Summe)});
    }
    // The total sits under the fourth column, the payment amount.
    r.summe << Berichtszeile::summe({QStringLiteral("Summe"), QString(), QString(), Berichtsbetrag(summe), QString(), QString(), QString()});
    return r;
}

} // namespace kivo
