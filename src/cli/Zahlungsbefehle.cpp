// kivo-cli zahlungsdatei: a SEPA or DTAUS payment file from a list of orders.
#include "payments/ZahllaufPruefung.h"
#include "app/Rechte.h"
#include "common/Betrag.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "common/Texte.h"
#include "cli/Sitzung.h"
#include "common/ProgrammStatus.h"
#include "payments/Dtaus.h"
#include "payments/Sepa.h"
#include "payments/SepaDatei.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

namespace kivo::cli {

namespace {

// One order from the file. Mandate, signature date and sequence are filled only for direct debits;
// otherwise the sequence stays RCUR.
struct Auftrag {
    QString name, iban, bic, verwendung, mandat;
    Betrag betrag;
    QDate unterschrift;
    tSequenceType sequenz = tSequenceType::sqRCUR;
};

// A positive German amount: "1.234,50", "1234,50", "1.000" (one thousand)
// or "12"; a dot that does not group thousands ("1234.50") is ambiguous and
// refused, like exponents and more than two decimals.
bool betragLesen(const QString& text, Betrag& betrag)
{
    // When parsing fails, betrag is set to a zero amount. A value that parses but is zero or
    // negative, such as "0,00", is still refused.
    const auto gelesen = Betrag::ausEingabeStreng(text, OhneKomma::Euro);
    betrag = gelesen.value_or(Betrag());
    return gelesen && gelesen->istPositiv();
}

bool sequenzLesen(const QString& text, tSequenceType& t)
{
    // Case and surrounding blanks do not matter: " frst " gives FRST. Any other text, including
    // empty text, returns false and leaves t unchanged.
    const QString s = text.trimmed().toUpper();
    const std::pair<const char*, tSequenceType> werte[] = {{"OOFF", tSequenceType::sqOOFF}, {"FRST", tSequenceType::sqFRST},
                                                           {"RCUR", tSequenceType::sqRCUR}, {"FNAL", tSequenceType::sqFNAL}};
    for (const auto& [name, wert] : werte)
        if (s == QLatin1String(name)) {
            t = wert;
            return true;
        }
    return false;
}

// Semicolon lines: name;IBAN;BIC;amount;purpose[;mandate;signature date;sequence]. A header line is skipped.
bool auftraegeLesen(const QString& datei, bool lastschrift, QList<Auftrag>& liste)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        err() << QStringLiteral("Die Auftragsdatei %1 kann nicht gelesen werden.").arg(datei) << Qt::endl;
        return false;
    }
    // Spreadsheet programs save Windows-1252 unless told otherwise.
    QStringList zeilen = TextAusDateiInhalt(f.readAll()).split(QLatin1Char('\n'));
    // nr counts every line, blank ones included, so error messages name the line as it stands in
    // the file.
    int nr = 0;
    for (QString zeile : zeilen) {
        ++nr;
        // Splitting on '\n' leaves the '\r' of Windows line endings, which is removed here.
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        if (zeile.trimmed().isEmpty())
            continue;
        const QStringList t = zeile.split(QLatin1Char(';'));
        // Only a first line whose first field is "Name", in any case, is skipped as a header. A
        // header on a later line is read as an order and fails the checks.
        if (nr == 1 && t.value(0).trimmed().compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0)
            continue;
        Auftrag a;
        a.name = t.value(0).trimmed();
        // The IBAN is normalised before it is checked, but the error message shows the field as
        // written.
        a.iban = IBANNormalisieren(t.value(1));
        a.bic = t.value(2).trimmed();
        a.verwendung = t.value(4).trimmed();
        // Every check returns through fehler, so reading stops at the first bad line. Orders read
        // before it stay in liste.
        auto fehler = [&](const QString& was) {
            err() << QStringLiteral("Zeile %1: %2").arg(nr).arg(was) << Qt::endl;
            return false;
        };
        if (a.name.isEmpty())
            return fehler(QStringLiteral("Der Name fehlt."));
        if (!IBANGueltig(a.iban))
            return fehler(QStringLiteral("Die IBAN %1 ist ungültig.").arg(t.value(1).trimmed()));
        if (!betragLesen(t.value(3), a.betrag))
            return fehler(QStringLiteral("Der Betrag \"%1\" ist ungültig.").arg(t.value(3).trimmed()));
        // Mandate, date and sequence columns are required only for direct debits; for transfers,
        // columns after the fifth are ignored.
        if (lastschrift) {
            a.mandat = t.value(5).trimmed();
            // An empty reference is refused here in addition to MandatsreferenzPruefen.
            if (!MandatsreferenzPruefen(a.mandat) || a.mandat.isEmpty())
                return fehler(QStringLiteral("Die Mandatsreferenz \"%1\" ist ungültig.").arg(a.mandat));
            a.unterschrift = QDate::fromString(t.value(6).trimmed(), QStringLiteral("dd.MM.yyyy"));
            if (!a.unterschrift.isValid())
                return fehler(QStringLiteral("Das Unterschriftsdatum fehlt (TT.MM.JJJJ)."));
            if (!sequenzLesen(t.value(7), a.sequenz))
                return fehler(QStringLiteral("Die Sequenz muss OOFF, FRST, RCUR oder FNAL sein."));
        }
        liste.append(a);
    }
    // A file with only a header or blank lines ends here.
    if (liste.isEmpty()) {
        err() << QStringLiteral("Keine Transaktionen vorhanden!") << Qt::endl;
        return false;
    }
    return true;
}

// Bank code and account number of a German IBAN.
bool deutscheKontodaten(const QString& iban, QString& blz, QString& konto)
{
    // A German IBAN has 22 characters: DE, two check digits, an 8-digit bank code at positions
    // 4–11 and a 10-digit account number at positions 12–21.
    if (!iban.startsWith(QStringLiteral("DE")) || iban.size() != 22)
        return false;
    blz = iban.mid(4, 8);
    konto = iban.mid(12, 10);
    return true;
}

} // namespace

// Builds a SEPA transfer, SEPA direct debit or DTAUS file from a CSV list of orders for the sender
// account given by --iban. Exit codes: 2 for bad arguments, 1 for a failed login, missing rights,
// an invalid order file or a failed file, 0 on success.
int BefehlZahlungsdatei(const Argumente& a)
{
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    if (!s.rechtPruefen(Recht::Zahlungsverkehr))
        return 1;
    const QString art = a.optionen.value(QStringLiteral("art"));
    const QString datei = a.optionen.value(QStringLiteral("datei"));
    const QDate ausfuehrung = QDate::fromString(a.optionen.value(QStringLiteral("ausfuehrung")), QStringLiteral("dd.MM.yyyy"));
    const QString iban = IBANNormalisieren(a.optionen.value(QStringLiteral("iban")));
    // --auftraege is not checked here; a missing value fails later, when the order file cannot be
    // opened.
    if ((art != QStringLiteral("ueberweisung") && art != QStringLiteral("lastschrift") && art != QStringLiteral("dtaus")) || datei.isEmpty()
        || !ausfuehrung.isValid() || !IBANGueltig(iban)) {
        err() << QStringLiteral("Aufruf: zahlungsdatei --art ueberweisung|lastschrift|dtaus --auftraege CSV --datei ZIEL --iban IBAN "
                                "[--bic BIC] --ausfuehrung TT.MM.JJJJ (siehe hilfe)")
              << Qt::endl;
        return 2;
    }
    // --einzug ja makes a DTAUS file a direct-debit file. For any art it also turns on the
    // collection date check below.
    const bool lastschrift = art == QStringLiteral("lastschrift") || a.optionen.value(QStringLiteral("einzug")) == QStringLiteral("ja");
    // The execution date is checked against today only for direct debits.
    if (const QString f = ZVEinzugsdatumFehler(ausfuehrung, QDate::currentDate()); lastschrift && !f.isEmpty()) {
        err() << f << Qt::endl;
        return 1;
    }
    QList<Auftrag> auftraege;
    // Mandate columns are required only for art lastschrift. A DTAUS direct debit made with
    // --einzug reads just the first five columns.
    if (!auftraegeLesen(a.optionen.value(QStringLiteral("auftraege")), art == QStringLiteral("lastschrift"), auftraege))
        return 1;
    // --name replaces the company name as the sender name.
    const QString firma = a.optionen.value(QStringLiteral("name"), s.status.Firma.Firmenname);
    // The sum is only printed for SEPA. The DTAUS output takes its control sum from record E.
    Betrag summe;
    for (const auto& x : auftraege)
        summe += x.betrag;

    if (art == QStringLiteral("dtaus")) {
        QString blz, konto;
        if (!deutscheKontodaten(iban, blz, konto)) {
            err() << QStringLiteral("DTAUS braucht ein deutsches Auftraggeberkonto.") << Qt::endl;
            return 2;
        }
        tDTAUSUeberweisung d;
        // Record A carries the transaction type, sender name, currency, execution date, creation
        // date and the sender's account and bank code.
        DTAUSSatzA(d, lastschrift ? tTransaktion::LastschriftenKunde : tTransaktion::GutschriftenKunde, firma, tWaehrung::EURO, ausfuehrung,
                   QDate::currentDate(), konto, blz);
        for (const auto& x : auftraege) {
            QString pblz, pkonto;
            if (!deutscheKontodaten(x.iban, pblz, pkonto)) {
                err() << QStringLiteral("DTAUS braucht deutsche Empfängerkonten (%1).").arg(x.name) << Qt::endl;
                return 1;
            }
            // The purpose beyond its first 27 characters goes into extensions.
            const QString zweck = DTAUSText(x.verwendung);
            tErweiterungen erw;
            // The purpose is split into 27-character pieces. For a 60-character purpose, record C
            // gets characters 0–26, and extensions start at 27 and 54 (27 and 6 characters). No
            // more than 13 extensions are added, so text after 27 + 13 × 27 = 378 characters is
            // dropped.
            for (int p = 27; p < zweck.size() && erw.size() < 13; p += 27)
                erw.append({QStringLiteral("02"), zweck.mid(p, 27)});
            // The text key is "05" for direct debits and "51" for transfers.
            DTAUSSatzC(d, x.name, pblz, erw, tWaehrung::EURO, lastschrift ? QStringLiteral("05") : QStringLiteral("51"), zweck.left(27), pkonto,
                       x.betrag, Betrag());
        }
        // Record E closes the set. Its count and control sums are the figures printed after
        // writing.
        DTAUSSatzE(d);
        // The whole set is validated before anything is written, so invalid data leaves no file.
        if (const QStringList fehler = DTAUSFehler(d); !fehler.isEmpty()) {
            err() << fehler.join(QLatin1Char('\n')) << Qt::endl;
            return 1;
        }
        if (!DTAUSDateiSchreiben(d, datei)) {
            err() << QStringLiteral("Fehler beim Erstellen der Zahlungsdatei!") << Qt::endl;
            return 1;
        }
        const tDTAUSZahlungE& e = d.DTAUSZahlungE;
        aus() << QStringLiteral("DTAUS-Datei %1 geschrieben: %2 Aufträge, Summe %3, Kontonummern %4, Bankleitzahlen %5")
                     .arg(datei)
                     .arg(e.f04_AnzahlVonZahlungenInC)
                     .arg(e.f08_KontrollsummeInEURO.text())
                     .arg(e.f06_KontrollsummeKontonummern)
                     .arg(e.f07_KontrollsummeBankleitzahlen)
              << Qt::endl;
        return 0;
    }

    // Without --format, the user's SEPAFormat option decides: 1 means alt, any other value means
    // aktuell.
    const QString fmtText = a.optionen.value(QStringLiteral("format"), s.status.Optionen.SEPAFormat == 1 ? QStringLiteral("alt") : QStringLiteral("aktuell"));
    if (fmtText != QStringLiteral("aktuell") && fmtText != QStringLiteral("alt")) {
        err() << QStringLiteral("--format kennt aktuell oder alt.") << Qt::endl;
        return 2;
    }
    const SepaFormat format = fmtText == QStringLiteral("alt") ? SepaFormat::Alt : SepaFormat::Aktuell;
    const QString bic = a.optionen.value(QStringLiteral("bic"));
    // Without --id, the message ID is "ZV-" followed by SepaKennung of the current time.
    const QString id = a.optionen.value(QStringLiteral("id"), QStringLiteral("ZV-") + SepaKennung(QDateTime::currentDateTime()));
    SepaDokument d;
    bool ok = false;
    if (art == QStringLiteral("ueberweisung")) {
        // Each SEPA document is begun, filled with orders and then written, in that order.
        d.SEPAUeberweisungenBeginnen(firma, id, iban, true, bic, ausfuehrung);
        for (const auto& x : auftraege)
            d.SEPAUeberweisungHinzufuegen(QString(), x.iban, x.bic, x.verwendung, x.name, x.betrag);
        ok = d.SEPAUeberweisungsDateiErstellen(datei, format);
    } else {
        // Without --glaeubiger-id, the creditor ID stored in the company data is used.
        const QString glaeubiger = a.optionen.value(QStringLiteral("glaeubiger-id"), s.status.Firma.GlaeubigerID);
        d.SEPALastschriftenBeginnen(firma, id, glaeubiger, true, bic, iban, ausfuehrung);
        for (const auto& x : auftraege)
            d.SEPALastschriftHinzufuegen(QString(), x.iban, x.bic, x.verwendung, x.unterschrift, x.sequenz, x.mandat, x.name, x.betrag);
        ok = d.SEPALastschriftDateiErstellen(datei, format);
    }
    if (!ok) {
        // FehlerListe holds the reasons the document was rejected; they are printed one per line.
        err() << QStringLiteral("SEPA-Datei konnte nicht erstellt werden:") << Qt::endl << Qt::endl << d.FehlerListe.join(QLatin1Char('\n')) << Qt::endl;
        return 1;
    }
    aus() << QStringLiteral("SEPA-Datei %1 geschrieben: %2 Aufträge, Summe %3").arg(datei).arg(auftraege.size()).arg(summe.text()) << Qt::endl;
    return 0;
}

} // namespace kivo::cli
