/*
 * Sets up a sample company without user interaction. It builds its own ProgrammStatus and a data
 * module whose dialogs answer every question with yes, then connects the master, area and company
 * databases and loads the company data and account ranges. The archive is connected only after
 * that loading, because its file name is taken from status.Kontenplan. Next it saves five booking
 * areas and six partner accounts, each with one bank connection and an adjusted text key. Finally
 * it runs the SEPA conversion and closes all databases; the first failed save aborts with
 * storage::DbFehler.
 */
#include "accounts/Beispieldaten.h"
#include "storage/StammSpeicher.h"
#include "accounts/Buchungsbereiche.h"
#include "accounts/Firmendaten.h"
#include "common/Kontenarten.h"
#include "accounts/Kontenbereiche.h"
#include "accounts/KontoFormular.h"
#include "common/ProgrammStatus.h"
#include "common/SkriptDialoge.h"
#include "payments/Sepa.h"
#include "payments/SepaUmstellung.h"
#include "booking/TextschluesselSpeicher.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"

namespace kivo {

namespace {

// One sample partner. blz and konto yield the IBAN and BIC; nettoTage, skontoTage and skonto are
// the payment terms written to the account form.
struct Person {
    int art;
    const char16_t* name;
    const char* tsName;
    const char16_t* strasse;
    const char* plz;
    const char16_t* ort;
    const char* blz;
    const char* konto;
    int nettoTage;
    int skontoTage;
    double skonto;
    bool bankeinzug;
    int erloesAufwand;      // the revenue or expense account the text key books on
    const char* steuer;     // that account's tax key
};

// Customers are invoiced with 19 % output tax (4400), goods come in at 7 %
// input tax (5300), the utility bills gas, power and water (6325).
const Person kPersonen[] = {
    {KontoArt::Kunde, u"Hotel Lindenhof GmbH", "LINDE", u"Lindenallee 12", "50667", u"Köln", "37050198", "1987654321", 14, 7, 2.0, true, 4400, "3"},
    {KontoArt::Kunde, u"Café am Markt", "CAFE", u"Marktplatz 3", "53111", u"Bonn", "38050000", "0000456789", 30, 0, 0.0, false, 4400, "3"},
    {KontoArt::Kunde, u"Schulz Catering", "SCHULZ", u"Hauptstraße 88", "40210", u"Düsseldorf", "30050110", "0012345678", 10, 0, 0.0, true, 4400, "3"},
    {KontoArt::Lieferant, u"Mühlenwerke Rhein GmbH", "MUEHLE", u"Industriestraße 5", "47051", u"Duisburg", "35050000", "0200345678", 30, 10, 3.0, false, 5300, "8"},
    // One supplier collects by direct debit (settled from the bank statement), the other is paid by the payment run.
    {KontoArt::Lieferant, u"Frischdienst West KG", "FRISCH", u"Großmarkt 1", "45127", u"Essen", "36050105", "0000987123", 14, 8, 2.0, true, 5300, "8"},
    {KontoArt::LieferantKosten, u"Stadtwerke Köln", "SWK", u"Parkgürtel 24", "50823", u"Köln", "37050198", "0002233445", 14, 0, 0.0, true, 6325, "9"},
};

} // namespace

void BeispieldatenAnlegen(const QString& root, const QString& passwort, const QString& bereich, const QString& mnr)
{
    // A local status carries the root, password, area, company number and user name for all
    // following calls.
    ProgrammStatus status;
    status.KivoVerzeichnis = root;
    status.DatenbankPasswort = passwort;
    status.Bereich = bereich;
    status.MNr = mnr;
    status.BenutzerName = QStringLiteral("Ersteinrichtung");
    SkriptDialoge stumm;
    // Questions raised while saving are answered with yes instead of waiting for a user.
    stumm.setzeErsatzAntwort(Antwort::Ja);
    storage::TDataModule1 dm(status, stumm);
    dm.ADOConnection_StammVerbinden();
    dm.ADOConnection_BereichVerbinden(storage::BereichDateiName(root, bereich), passwort, true);
    dm.ADOConnection_DatenVerbinden(storage::DatenDateiName(root, bereich, mnr), passwort, true);
    FirmendatenLaden(status, dm);
    KontenbereicheLaden(status, dm.Stamm());
    dm.ADOConnection_ArchivVerbinden(storage::ArchivDateiName(root, bereich, status.Kontenplan), passwort, true);
    // Opening month and mandate signature dates use the company's start of entry, or today if none
    // is set.
    const QDate beginn = status.Firma.ErfassungsBeginn.isValid() ? status.Firma.ErfassungsBeginn : QDate::currentDate();

    struct Bereich {
        int art;
        int konto;
        const char16_t* name;
        qint64 saldoCent;
        const char* blz;
        const char* kontonummer;
    };
    // Area types 1..5 as named by BereichsartName. Only cash and bank get an account and an
    // opening balance in cents: 25000 is 250.00 and 483055 is 4,830.55.
    const Bereich bereiche[] = {
        {1, 1600, u"Kasse", 25000, nullptr, nullptr},
        {2, 1800, u"Sparkasse KölnBonn", 483055, "37050198", "0012071953"},
        {3, 0, u"Wareneingang", 0, nullptr, nullptr},
        {4, 0, u"Rechnungsausgang", 0, nullptr, nullptr},
        {5, 0, u"Kosten", 0, nullptr, nullptr},
    };
    for (const auto& b : bereiche) {
        tGeldkontoFormular f = GeldkontoNeu(status, b.art);
        f.Konto = b.konto;
        f.Bezeichnung = QString::fromUtf16(b.name);
        f.Aktiv = true;
        f.Monat = beginn.month();
        f.Jahr = beginn.year();
        f.Saldo = Cent(b.saldoCent);
        // Only the bank row has bank details. Its IBAN is computed from country, bank code and
        // account number, and its BIC comes from the master database.
        if (b.blz) {
            f.Zahlungsbank.Bankleitzahl = QString::fromLatin1(b.blz);
            f.Zahlungsbank.Kontonummer = QString::fromLatin1(b.kontonummer);
            f.Zahlungsbank.IBAN = IBANBerechnen(QStringLiteral("DE"), f.Zahlungsbank.Bankleitzahl, f.Zahlungsbank.Kontonummer);
            f.Zahlungsbank.BIC = storage::StammSpeicher(dm.Stamm()).bic(f.Zahlungsbank.Bankleitzahl);
            f.Zahlungsbank.Geprueft = true;
        }
        const QString fehler = GeldkontoSpeichern(status, dm, f);
        if (!fehler.isEmpty())
            throw storage::DbFehler(fehler);
    }
    for (const auto& p : kPersonen) {
        tKontoFormular f = KontoFormularNeu(p.art, 0, QString::fromUtf16(p.name));
        f.BezeichnungBestaetigt = true;
        // Suppliers and the cost supplier are public, customers are not.
        f.Oeffentlich = p.art != KontoArt::Kunde;
        f.TSName = QString::fromLatin1(p.tsName);
        f.Strasse = QString::fromUtf16(p.strasse);
        f.PLZ = QString::fromLatin1(p.plz);
        f.Ort = QString::fromUtf16(p.ort);
        f.NettoTage = p.nettoTage;
        f.SkontoTage = p.skontoTage;
        f.SkontoSatz = p.skonto;
        f.Bankeinzug = p.bankeinzug;
        // Customers get "K-" plus their text key name, e.g. K-LINDE; every supplier gets 4711.
        f.Kundennummer = p.art == KontoArt::Kunde ? QStringLiteral("K-%1").arg(QString::fromLatin1(p.tsName)) : QStringLiteral("4711");
        // Only customers that pay by direct debit get a mandate, here Hotel Lindenhof and Schulz
        // Catering.
        if (p.art == KontoArt::Kunde && p.bankeinzug) {
            f.Mandatsreferenz = MandatsreferenzBilden(f.Bezeichnung);
            f.MandatsunterschriftDatum = beginn;
        }
        tBankzeile bank;
        bank.Bankleitzahl = QString::fromLatin1(p.blz);
        bank.Kontonummer = QString::fromLatin1(p.konto);
        bank.IBAN = IBANBerechnen(QStringLiteral("DE"), bank.Bankleitzahl, bank.Kontonummer);
        bank.BIC = storage::StammSpeicher(dm.Stamm()).bic(bank.Bankleitzahl);
        bank.Geprueft = true;
        bank.Standard = true;
        f.Bankverbindungen << bank;
        const QString fehler = KontoSpeichern(dm.Archiv(), status, f);
        if (!fehler.isEmpty())
            throw storage::DbFehler(fehler);
        // The partner's text key books its invoices on the revenue or expense
        // account: the first split account becomes the booking's account.
        TextschluesselSpeicher keys(dm.Archiv());
        tTextschluessel ts;
        // The text key named TSName is expected to exist once the account has been saved; if it
        // does not, setup stops.
        if (!keys.lesen(f.TSName, ts))
            throw storage::DbFehler(QStringLiteral("Der Textschlüssel %1 fehlt.").arg(f.TSName));
        // Replaces any split accounts with the single revenue or expense account and its tax key.
        ts.Aufteilungskonten = {p.erloesAufwand};
        ts.ErstesAufteilungskontoHauptkonto = true;
        ts.Steuer = QString::fromLatin1(p.steuer);
        keys.aendern(ts);
    }
    // The sample connections carry checked IBAN and BIC: the company starts
    // converted, and its first payment run writes a SEPA file only.
    SepaUmstellen(dm, MandatsreferenzWahl::Kundennummer, {mnr}, beginn);
    SepaUmstellungAbschliessen(status, dm, MandatsreferenzWahl::Kundennummer);
    dm.AlleDatenbankenSchliessen();
}

} // namespace kivo
