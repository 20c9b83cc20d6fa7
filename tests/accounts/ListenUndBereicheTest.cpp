/*
 * Tests the account lists and booking areas against the fixture's databases. It covers searching
 * and visibility of personal accounts, ledger account lookup, the deletion check across other
 * companies' data files, and checking, saving and deleting cash and bank accounts. It also covers
 * document number masks, saving company data, reading bank connections and creating sample data.
 * SetUp loads the account ranges into status and seeds customers, payment data, one bank
 * connection and two suppliers into the archive, which the library calls then read back. Several
 * tests add a second company "10001" and open its data file directly inside a block, so that
 * handle's lifetime ends before the code under test reads the same file.
 */
#include "accounts/Beispieldaten.h"
#include "accounts/Buchungsbereiche.h"
#include "payments/Bankdaten.h"
#include "payments/Sepa.h"
#include "accounts/Firmendaten.h"
#include "accounts/Kontenbereiche.h"
#include "accounts/Kontenlisten.h"
#include "booking/Belegnummern.h"
#include "AppFixture.h"
#include "storage/Abfrage.h"
#include "storage/Pfade.h"

using namespace kivo;

// Fixture whose seed rows are shaped so that each search in the tests has a known result.
// Customers belong to company 50240 or 11111, are shared or private, and sit inside or outside the
// default range.
class ListenUndBereicheTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        // The base fixture must be set up before oeffnen, because oeffnen needs the databases the
        // base creates.
        AppFixture::SetUp();
        oeffnen();
        // The account ranges go into status before any test calls a function that takes status,
        // such as SachkontenLaden or the cash account checks.
        KontenbereicheLaden(status, dm->Stamm());
        auto& a = dm->Archiv();
        // Oeffentlich -1 marks a row as shared and 0 as private to the company in AngelegtVonMNr.
        // Customer 20150 gets no KontoZVDaten row, so it shows the default payment flags. Account
        // 201 lies below the default search range.
        a.skriptAusfuehren(QStringLiteral(
            "INSERT INTO Kunden (Konto, Bezeichnung, Nachname, Vorname, Oeffentlich, AngelegtVonMNr) VALUES (20100, 'Hans Meier', '', '', 0, '50240');"
            "INSERT INTO Kunden (Konto, Bezeichnung, Nachname, Vorname, Titel, Oeffentlich, AngelegtVonMNr) VALUES (21300, 'MÜLLER Dr., Eva', 'MÜLLER', 'Eva', 'Dr.', -1, '11111');"
            "INSERT INTO Kunden (Konto, Bezeichnung, Vorname, Oeffentlich, AngelegtVonMNr) VALUES (20150, 'Bäckerei', 'Karl-Heinz Müller', 0, '50240');"
            "INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr) VALUES (20999, 'Fremd Müller', 0, '11111');"
            "INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr) VALUES (201, 'kurz', -1, '50240');"
            "INSERT INTO KontoZVDaten (MNr, Konto, OPOS, Bankeinzug, SkontoSatz, StandardBankVerbindung) VALUES ('50240', 20100, 0, -1, 2.5, 0);"
            "INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, geprueft) VALUES (0, '50240', 20100, 'DE89370400440532013000', -1);"
            "INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (91000, 'Großhandel', -1);"
            "INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (94000, 'Eigener', -1);"));
    }
    // Loads the fixture company's personal accounts (customers if kunden, otherwise suppliers)
    // within von..bis under search s. The numbers are sorted so that comparisons do not depend on
    // load order.
    QList<int> konten(bool kunden, const KontenSuche& s, int von = 10000, int bis = 69999)
    {
        QList<int> k;
        for (const auto& z : PersonenkontenLaden(dm->Archiv(), status.MNr, kunden, von, bis, s))
            k << z.Konto;
        std::sort(k.begin(), k.end());
        return k;
    }
};

TEST_F(ListenUndBereicheTest, SucheUndSichtbarkeit)
{
    // 201 falls below the default range of 10000. 21300 belongs to company 11111 but is shared, so
    // it is listed.
    EXPECT_EQ(konten(true, {}), (QList<int>{20100, 20150, 21300}));   // 20999 is another company's own account
    KontenSuche s;
    // Column 1 with the default operator searches text. The expected result shows the match
    // ignores case: "MÜLLER" in 21300 and the first name "Karl-Heinz Müller" in 20150 both match
    // "müller".
    s.spalte = 1;   // Bezeichnung, "enthält": name, last name, first name or title
    s.wert1 = QStringLiteral("müller");
    EXPECT_EQ(konten(true, s), (QList<int>{20150, 21300}));
    // Reset the whole search, so the column-1 text does not carry over into the range search.
    s = {};
    s.spalte = 0;
    s.operatorIndex = 2;   // von - bis
    s.wert1 = QStringLiteral("20000");
    s.wert2 = QStringLiteral("20999");
    // 21300 lies above wert2. 20999 would fall inside the range, but it is another company's
    // private account.
    EXPECT_EQ(konten(true, s), (QList<int>{20100, 20150}));
    s.operatorIndex = 1;   // beginnt mit
    // The expected result shows that the leading zero in "0201" does not stop 201, 20100 and 20150
    // from matching, while 21300 does not match. The range is widened to 0 so that 201 can appear
    // at all.
    s.wert1 = QStringLiteral("0201");
    EXPECT_EQ(konten(true, s, 0, 69999), (QList<int>{201, 20100, 20150}));
    s = {};
    s.spalte = 13;   // Skontosatz
    // The value is typed with a German decimal comma, and "2,50" matches the 2.5 stored for 20100
    // only.
    s.wert1 = QStringLiteral("2,50");
    EXPECT_EQ(konten(true, s), QList<int>{20100});

    // Load without a search to check the payment flags each row carries.
    const auto zeilen = PersonenkontenLaden(dm->Archiv(), status.MNr, true, 10000, 69999, {});
    for (const auto& z : zeilen) {
        // 20150 has no KontoZVDaten row, so its flags are the customer defaults.
        if (z.Konto == 20150) {   // no payment data: OP on, debit off for customers
            EXPECT_TRUE(z.nOPOS);
            EXPECT_FALSE(z.nBankeinzug);
        }
        // 20100's flags come from its KontoZVDaten row (OPOS 0). IBAN and geprueft are joined in
        // from KontoBankverbindungen.
        if (z.Konto == 20100) {
            EXPECT_FALSE(z.nOPOS);
            EXPECT_EQ(z.IBAN, QStringLiteral("DE89370400440532013000"));
            EXPECT_TRUE(z.geprueft);
        }
    }
    // Range 80000–99999 holds both seeded suppliers, 91000 and 94000. Neither has payment data, so
    // whichever comes first shows the supplier defaults.
    const auto lieferanten = PersonenkontenLaden(dm->Archiv(), status.MNr, false, 80000, 99999, {});
    ASSERT_EQ(lieferanten.size(), 2);
    EXPECT_TRUE(lieferanten[0].nOPOS);
    EXPECT_TRUE(lieferanten[0].nBankeinzug);   // suppliers without payment data collect themselves

    // These counts come from the master data of the ledger accounts. They check filtering by area
    // (Kasse), by text ("skonti") and by account number ("4400").
    EXPECT_EQ(SachkontenLaden(dm->Archiv(), status, Bereich::Kasse, QString()).size(), 3);
    EXPECT_EQ(SachkontenLaden(dm->Archiv(), status, 0, QStringLiteral("skonti")).size(), 6);
    EXPECT_EQ(SachkontenLaden(dm->Archiv(), status, 0, QStringLiteral("4400")).value(0).Bezeichnung, QStringLiteral("Erlöse 19 % USt"));
}

TEST_F(ListenUndBereicheTest, LoeschenNurOhneBuchungen)
{
    // Supplier 91000 is refused with a message containing "vorgegeben".
    EXPECT_TRUE(KontoLoeschenPruefen(status, test::kPasswort, 91000, QStringLiteral("Großhandel")).contains(QStringLiteral("vorgegeben")));
    betriebAnlegen(QStringLiteral("10001"), QStringLiteral("Filiale Nord"));
    {
        // The open item is written into the other company's own data file. Ending the block ends
        // the handle's lifetime before the check reads that file.
        auto nord = storage::Datenbank::oeffnen(storage::DatenDateiName(root(), QStringLiteral("b1"), QStringLiteral("10001")), test::kPasswort);
        nord->ausfuehren(QStringLiteral("INSERT INTO OffenePosten (Konto, RechBetrag) VALUES (20100, 10.0)"));
    }
    const QString meldung = KontoLoeschenPruefen(status, test::kPasswort, 20100, QStringLiteral("Hans Meier"));
    // The refusal names the other company by number and name, so the check looks beyond the
    // current company's data.
    EXPECT_TRUE(meldung.contains(QStringLiteral("10001 Filiale Nord"))) << meldung.toStdString();
    // An empty message means 94000 may be deleted.
    EXPECT_EQ(KontoLoeschenPruefen(status, test::kPasswort, 94000, QStringLiteral("Eigener")), QString());

    // Link 94000 to a central settlement in the company data, and to a text key with one split
    // account in the archive. This lets the test see that the deletion cascades.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) VALUES (94000, 0)"));
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Textschluessel (TSName, Konto, Oeffentlich) VALUES ('EIG', 94000, -1)"));
    // The key's generated ID is read back so the split account row can be bound to it as a
    // parameter.
    const QVariant tsID = dm->Archiv().einzelwert(QStringLiteral("SELECT ID FROM Textschluessel WHERE TSName='EIG'"));
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO AufteilungskontenTextschluessel (TSID, Aufteilungskonto, Reihenfolge) VALUES (?, 4240, 0)"),
                            {tsID});
    KontoLoeschen(*dm, status, 94000);
    // The account's keys go with their split accounts.
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM AufteilungskontenTextschluessel WHERE TSID=?"), {tsID}).toInt(), 0);
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Lieferanten WHERE Konto=94000")).toInt(), 0);
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Textschluessel WHERE Konto=94000")).toInt(), 0);
    // The Zentralregulierer row held 94000 as KHaupt and must be gone as well.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Zentralregulierer")).toInt(), 0);
    // Another company's own account with the same number is a different account and stays.
    KontoLoeschen(*dm, status, 20999);
    // The row is still there, so KontoLoeschen removes only the current company's or shared rows.
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=20999")).toInt(), 1);
}

TEST_F(ListenUndBereicheTest, GeldkontoAnlegenPruefenUndLoeschen)
{
    // The first booking month may not lie before this date. That is why Jahr 2025 is refused
    // below.
    status.Firma.ErfassungsBeginn = QDate(2026, 1, 1);
    // Kind 1 is a cash account; the dialog test shows it opens as "Neue Kasse". Kind 2, used
    // below, is a bank.
    tGeldkontoFormular kasse = GeldkontoNeu(status, 1);
    kasse.Konto = 1800;   // a bank number for a cash book
    kasse.Bezeichnung = QStringLiteral("Kasse");
    kasse.Aktiv = true;
    kasse.Monat = 3;
    kasse.Jahr = 2026;
    EXPECT_EQ(GeldkontoPruefen(status, *dm, kasse).meldung, QStringLiteral("Das Konto \"1800\" ist ungültig!"));
    kasse.Konto = 1600;
    // A negative opening balance is refused for a cash account. The bank below accepts -300.
    kasse.Saldo = -5_eur;
    EXPECT_EQ(GeldkontoPruefen(status, *dm, kasse).meldung, QStringLiteral("Ungültiger Saldo!"));
    kasse.Saldo = 120.5_eur;
    // March 2025 lies before the entry start of January 2026.
    kasse.Jahr = 2025;
    EXPECT_TRUE(GeldkontoPruefen(status, *dm, kasse).meldung.startsWith(QStringLiteral("Der erste Buchungsmonat")));
    kasse.Jahr = 2026;
    kasse.BelegMaske = QStringLiteral("RE1");
    // A mask that ends in a digit is refused, because the counter is appended to it.
    EXPECT_EQ(GeldkontoPruefen(status, *dm, kasse).meldung, QStringLiteral("Am Ende der Belegnummernmaske darf keine Zahl stehen!"));
    kasse.BelegMaske = QStringLiteral("ww_mm_");
    ASSERT_EQ(GeldkontoPruefen(status, *dm, kasse).meldung, QString());
    // Saving fills BereichID on the form passed in; the first cash account receives 1.
    ASSERT_EQ(GeldkontoSpeichern(status, *dm, kasse), QString());
    EXPECT_EQ(kasse.BereichID, 1);

    // Area 60 is inserted directly, without a matching activation.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart) VALUES (60, 4)"));
    tGeldkontoFormular bank = GeldkontoNeu(status, 2);
    bank.Konto = 1800;
    bank.Bezeichnung = QStringLiteral("Sparkasse");
    bank.Aktiv = true;
    bank.Monat = 1;
    bank.Jahr = 2026;
    bank.Saldo = -300_eur;   // a bank may start overdrawn
    // The IBAN is typed with spaces. Loading it back shows it was stored without them.
    bank.Zahlungsbank.IBAN = QStringLiteral("DE89 3704 0044 0532 0130 00");
    ASSERT_EQ(GeldkontoSpeichern(status, *dm, bank), QString());
    EXPECT_EQ(bank.BereichID, 2);   // areas from 50 on do not count
    tGeldkontoFormular doppelt = bank;
    // BereichID -1 marks the copy as new, so its account 1800 clashes with the saved bank.
    doppelt.BereichID = -1;
    EXPECT_EQ(GeldkontoPruefen(status, *dm, doppelt).meldung, QStringLiteral("Das Konto \"1800\" ist bereits vergeben!"));

    tGeldkontoFormular geladen;
    ASSERT_EQ(GeldkontoLaden(status, *dm, 2, geladen), QString());
    EXPECT_EQ(geladen.Zahlungsbank.IBAN, QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(geladen.Saldo, -300.0_eur);
    // StammAenderbar is true while no entries exist in the area. After the entry inserted below it
    // turns false.
    EXPECT_TRUE(geladen.StammAenderbar);

    // The filter accepts every area. The last argument controls saldoAnzeigen, as the second call
    // shows.
    const auto liste = GeldkontenEintragen(status, *dm, [](int) { return true; }, true);
    ASSERT_EQ(liste.size(), 2);   // area 60 is not activated
    // The activation date is the first day of the cash account's starting month, which was set to
    // March 2026.
    EXPECT_EQ(liste[0].Aktivierung, QDate(2026, 3, 1));
    EXPECT_TRUE(liste[0].saldoAnzeigen);
    EXPECT_FALSE(GeldkontenEintragen(status, *dm, [](int) { return true; }, false)[0].saldoAnzeigen);

    EXPECT_EQ(StandardZahlbankSetzen(status, *dm, 2), QString());
    EXPECT_EQ(status.Optionen.StandardZahlbank, 2);
    // Setting the same bank again clears the default, so the call works as a toggle.
    StandardZahlbankSetzen(status, *dm, 2);
    EXPECT_EQ(status.Optionen.StandardZahlbank, 0);
    // Area 1 is the cash account and is refused as the default payment bank.
    EXPECT_FALSE(StandardZahlbankSetzen(status, *dm, 1).isEmpty());

    // One entry in area 2 blocks deleting the area and locks its master data.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Konto, GKonto) VALUES (1, 2, 1800, 4400)"));
    EXPECT_TRUE(BuchungsbereichLoeschen(*dm, 2).startsWith(QStringLiteral("Für den ausgewählten Erfassungsbereich")));
    ASSERT_EQ(GeldkontoLaden(status, *dm, 2, geladen), QString());
    EXPECT_FALSE(geladen.StammAenderbar);
}

TEST_F(ListenUndBereicheTest, BelegmaskenUndStatus)
{
    // Both letter cases of the date mask behave alike: a date mask gives no restart choice and no
    // reconciliation hint, while the plain prefix "RE-" gives both.
    EXPECT_FALSE(BelegNeustartWaehlbar(QStringLiteral("WW_MM_")));
    EXPECT_FALSE(BelegAbstimmungsHinweis(QStringLiteral("ww_mm_")));
    EXPECT_TRUE(BelegNeustartWaehlbar(QStringLiteral("RE-")));
    EXPECT_TRUE(BelegAbstimmungsHinweis(QStringLiteral("RE-")));
    // For March 2026, "ww" becomes the two-digit year 26 and "mm" the two-digit month 03.
    EXPECT_EQ(BelegMaskeAufloesen(2026, 3, 0, QStringLiteral("ww_mm_"), 0, 1), QStringLiteral("26_03_"));
    // With 7 as the last argument, the four-digit year for March 2026 comes out as 2025, and "m"
    // is the month without a leading zero.
    EXPECT_EQ(BelegMaskeAufloesen(2026, 3, 0, QStringLiteral("wwww/m-"), 0, 7), QStringLiteral("2025/3-"));
    // "jj" becomes 26, "aa" takes the third argument 5 as 05, and "bb" takes the fifth argument 2
    // as 02.
    EXPECT_EQ(BelegMaskeAufloesen(2026, 3, 5, QStringLiteral("jj_aa/bb_"), 2, 1), QStringLiteral("26_05/02_"));
    // With zeros in the third and fifth arguments, "aa" and "bb" are left as literal text.
    EXPECT_EQ(BelegMaskeAufloesen(2026, 3, 0, QStringLiteral("jj_aa/bb_"), 0, 1), QStringLiteral("26_aa/bb_"));
    // Only the digits at the end of the text count, and text without such digits gives 0.
    EXPECT_EQ(BelegnummerAusText(QStringLiteral("26_03_0042")), 42);
    EXPECT_EQ(BelegnummerAusText(QStringLiteral("ohne")), 0);
    // One stored entry for March 2026, with mask "26_03_" resolved and counter 7.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BelegMaske, BelegZaehler, Belegdatum) VALUES ('26_03_', 7, '2026-03-10 00:00:00')"));
    // The same month and mask continue from the stored counter 7 to 8. With the fifth argument 2
    // instead of 1, the result is 7.
    EXPECT_EQ(NaechsteBelegnummer(dm->Daten(), 2026, 3, 0, 1, 1, 0, QStringLiteral("ww_mm_"), 0, 1), QStringLiteral("8"));
    EXPECT_EQ(NaechsteBelegnummer(dm->Daten(), 2026, 3, 0, 1, 2, 0, QStringLiteral("ww_mm_"), 0, 1), QStringLiteral("7"));
    // April resolves the mask to "26_04_", which no stored entry matches, so numbering starts at
    // 1.
    EXPECT_EQ(NaechsteBelegnummer(dm->Daten(), 2026, 4, 0, 4, 1, 0, QStringLiteral("ww_mm_"), 0, 1), QStringLiteral("1"));

    status.ArbeitsMonat = 3;
    status.ArbeitsJahr = 2026;
    BuchungsbereichStatusSetzen(status, *dm, 1, 1);
    // The status for area 1 and the working month March 2026 is updated in place. The two calls
    // leave one row holding the last value, 0.
    BuchungsbereichStatusSetzen(status, *dm, 1, 0);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM BuchungsbereicheStatus")).toInt(), 1);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT Status FROM BuchungsbereicheStatus")).toInt(), 0);
}

TEST_F(ListenUndBereicheTest, Firmendaten)
{
    betriebAnlegen(QStringLiteral("10001"), QStringLiteral("X"));
    {
        auto db = storage::Datenbank::oeffnen(storage::DatenDateiName(root(), QStringLiteral("b1"), QStringLiteral("10001")), test::kPasswort);
        // Emptying Firmendaten makes the load below fall back to its defaults.
        db->ausfuehren(QStringLiteral("DELETE FROM Firmendaten"));
    }
    status.MNr = QStringLiteral("10001");
    // status and the data connection must both point to 10001 before loading.
    dm->ADOConnection_DatenVerbinden(storage::DatenDateiName(root(), QStringLiteral("b1"), QStringLiteral("10001")), test::kPasswort, false);
    FirmendatenLaden(status, *dm);
    EXPECT_EQ(status.Firma.Firmenname, QStringLiteral("Firma (10001)"));
    // With no stored row, the entry start defaults to the first of the current month. The name is
    // built from the company number.
    EXPECT_EQ(status.Firma.ErfassungsBeginn, QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_EQ(status.Firma.Wirtschaftsbeginn, 1);
    EXPECT_EQ(status.Firma.HRNummer, QStringLiteral("HRA"));

    tFirma neu = status.Firma;
    neu.Firmenname = QStringLiteral("Neuer Name");
    // Month 0 means no month was chosen. A year such as "18x" is not a number and is refused.
    EXPECT_EQ(FirmendatenSpeichern(status, *dm, neu, 0, QStringLiteral("2026"), 1), QStringLiteral("Wählen Sie einen Monat aus!"));
    EXPECT_EQ(FirmendatenSpeichern(status, *dm, neu, 1, QStringLiteral("18x"), 1), QStringLiteral("Ungültiges Jahr!"));
    // A balance dated February 2026 makes a start in March 2026 invalid.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, '2026-02-01 00:00:00', 0)"));
    EXPECT_TRUE(FirmendatenSpeichern(status, *dm, neu, 3, QStringLiteral("2026"), 1).startsWith(QStringLiteral("Ungültiger Erfassungsbeginn!")));
    neu.GlaeubigerID = QStringLiteral("DE97ZZZ09999999999");   // wrong check digits
    EXPECT_EQ(FirmendatenSpeichern(status, *dm, neu, 1, QStringLiteral("2026"), 4),
              QStringLiteral("Die Gläubiger-ID \"DE97ZZZ09999999999\" ist ungültig (Aufbau oder Prüfziffer)."));
    neu.GlaeubigerID = QStringLiteral("DE98ZZZ09999999999");
    // Month 1, year 2026 and Wirtschaftsbeginn 4 are stored, and status.Firma is updated along
    // with the database.
    ASSERT_EQ(FirmendatenSpeichern(status, *dm, neu, 1, QStringLiteral("2026"), 4), QString());
    EXPECT_EQ(FirmendatenLesen(dm->Daten()).Firmenname, QStringLiteral("Neuer Name"));
    EXPECT_EQ(FirmendatenLesen(dm->Daten()).Wirtschaftsbeginn, 4);
    EXPECT_EQ(status.Firma.ErfassungsBeginn, QDate(2026, 1, 1));

    tFirma kontakt = status.Firma;
    kontakt.FDBerater = QStringLiteral("Frau Weber");
    dm->Stamm().ausfuehren(QStringLiteral("INSERT INTO Niederlassungen (ID, Bezeichnung, Kennzeichen) VALUES (3, 'Nord', 'NL')"));
    // Once branch 3 exists, the choice 0 is refused.
    EXPECT_EQ(ZHKDatenSpeichern(status, *dm, kontakt, 0), QStringLiteral("Wählen Sie Ihre zuständige Niederlassung aus!"));
    ASSERT_EQ(ZHKDatenSpeichern(status, *dm, kontakt, 3), QString());
    EXPECT_EQ(FirmendatenLesen(dm->Daten()).FDBerater, QStringLiteral("Frau Weber"));
    EXPECT_EQ(FirmendatenLesen(dm->Daten()).NiederlassungID, 3);
}

TEST_F(ListenUndBereicheTest, BankverbindungLesenUndBeispieldaten)
{
    tBankverbindung b;
    // The standard row is read; "found" needs a bank code or an account number.
    EXPECT_FALSE(KontoBankverbindungLesen(dm->Archiv(), status.MNr, 20100, false, b));
    EXPECT_EQ(b.IBAN, QStringLiteral("DE89370400440532013000"));
    EXPECT_TRUE(b.Geprueft);
    // 20150 has no bank connection row.
    EXPECT_FALSE(KontoBankverbindungLesen(dm->Archiv(), status.MNr, 20150, false, b));
    EXPECT_EQ(BICZurBankleitzahl(dm->Stamm(), QStringLiteral("37040044")), QStringLiteral("COBADEFFXXX"));
    // A bank code with a non-digit character, or just "-", finds nothing and returns an empty
    // string.
    EXPECT_EQ(BICZurBankleitzahl(dm->Stamm(), QStringLiteral("3704004x")), QString());
    EXPECT_EQ(BanknameZurBankleitzahl(dm->Stamm(), QStringLiteral("-")), QString());

    betriebAnlegen(QStringLiteral("10001"), QStringLiteral("Beispielbetrieb"));
    // Sample data for company 10001 goes into its own data file and into the shared archive.
    BeispieldatenAnlegen(root(), test::kPasswort, QStringLiteral("b1"), QStringLiteral("10001"));
    auto daten = storage::Datenbank::oeffnen(storage::DatenDateiName(root(), QStringLiteral("b1"), QStringLiteral("10001")), test::kPasswort);
    EXPECT_EQ(daten->einzelwert(QStringLiteral("SELECT COUNT(*) FROM Buchungsbereiche WHERE Aktiv<>0")).toInt(), 5);
    // The sample bank's connection is a valid, checked IBAN with the bank's BIC.
    storage::Abfrage bank(dm->Archiv(), QStringLiteral("SELECT IBAN, BIC, geprueft FROM KontoBankverbindungen WHERE MNr='10001' AND Konto=1800"));
    ASSERT_TRUE(bank.naechste());
    EXPECT_TRUE(IBANGueltig(bank.text(0)));
    EXPECT_FALSE(bank.text(1).isEmpty());
    // The sample customers and payment terms are counted by the sample company's number in the
    // shared archive.
    EXPECT_GE(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE AngelegtVonMNr='10001'")).toInt(), 3);
    EXPECT_GE(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM KontoZVDaten WHERE MNr='10001' AND NettoTage > 0")).toInt(), 5);
    // Suppliers for both roads: one settled from the bank statement (direct debit), one paid by the payment run.
    for (const int bankeinzug : {0, 1})
        EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM KontoZVDaten WHERE MNr='10001' AND Konto BETWEEN 70000 AND 99999 "
                                                         "AND Konto NOT BETWEEN 89000 AND 89999 AND (CASE WHEN Bankeinzug<>0 THEN 1 ELSE 0 END)=?"), {bankeinzug}).toInt(), 1)
            << bankeinzug;
}
