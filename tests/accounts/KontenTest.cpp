/*
 * Tests account handling on an opened company: ranges of person accounts, the choice of the next
 * free account number, checks between shared and company-only accounts, saving and loading the
 * account form with bank and payment data, field validation with dialogue answers, and the search
 * for similar names. Each test starts from the fixture's template with area b1 and company 50240
 * opened. kundeEinfuegen writes customer rows straight into the archive, past the form code, to
 * build the situations the functions are checked against, while neuerKunde yields a form that
 * passes the checks and which tests then alter.
 */
#include "accounts/Konten.h"
#include "common/Kontenarten.h"
#include "accounts/Kontenbereiche.h"
#include "accounts/KontoFormular.h"
#include "accounts/Kontonummern.h"
#include "AppFixture.h"
#include "storage/Abfrage.h"

using namespace kivo;

class KontenTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
    }
    // The archive database holds customers, suppliers and text keys.
    storage::Datenbank& archiv() { return dm->Archiv(); }
    void kundeEinfuegen(int konto, const QString& name, bool oeffentlich = false, const QString& mnr = QStringLiteral("50240"))
    {
        // Oeffentlich marks a row shared by all companies; AngelegtVonMNr is the company that
        // created it.
        archiv().ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr) VALUES (?, ?, ?, ?)"),
                            {konto, name, oeffentlich, mnr});
    }
    // A valid new customer with direct debit, bank connection and mandate.
    tKontoFormular neuerKunde(const QString& name)
    {
        // The text key is the first four letters upper-cased, e.g. "Blumen Meyer" gives "BLUM",
        // looked up later; IBAN and BIC are given in lower case with spaces so the tests can see
        // them normalised after saving.
        tKontoFormular f = KontoFormularNeu(KontoArt::Kunde, 0, name);
        f.BezeichnungBestaetigt = true;
        f.TSName = name.left(4).toUpper();
        f.Bankeinzug = true;
        f.Kundennummer = QStringLiteral("K1");
        f.Mandatsreferenz = QStringLiteral("M-1");
        f.MandatsunterschriftDatum = QDate(2026, 1, 2);
        f.Bankverbindungen << tBankzeile{QStringLiteral("de89 3704 0044 0532 0130 00"), QStringLiteral("cobadeffxxx"),
                                         QStringLiteral("37040044"), QStringLiteral("532013000"), QString(), true, true};
        return f;
    }
};

TEST_F(KontenTest, KontenartenUndBereiche)
{
    struct Fall { int konto; int art; };
    // Range edges: 10000 to 69999 is kind 1, 80000 to 89999 kind 2, 90000 to 99999 kind 0; 9999,
    // the gap at 70000 and 100000 give -1.
    for (const Fall& f : {Fall{9999, -1}, Fall{10000, 1}, Fall{69999, 1}, Fall{70000, -1}, Fall{80000, 2}, Fall{89999, 2},
                          Fall{90000, 0}, Fall{99999, 0}, Fall{100000, -1}})
        EXPECT_EQ(PersonenkontoArt(f.konto), f.art) << f.konto;
    // The ranges must be in status before the range and money-account queries below.
    KontenbereicheLaden(status, dm->Stamm());
    EXPECT_EQ(KontenbereichGrenzen(status, Bereich::Kasse), std::make_pair(1600, 1699));
    // An unknown range yields the pair (0, 0).
    EXPECT_EQ(KontenbereichGrenzen(status, 4711), std::make_pair(0, 0));
    EXPECT_TRUE(IstGeldkonto(status, 1800));
    EXPECT_FALSE(IstGeldkonto(status, 4400));
    EXPECT_TRUE(IstImKontenbereich(status, 1390, Bereich::Verrechnungskonto));
    tSachkonto s;
    // A failed read still changes the result: "12x" leaves Steuerbereich empty, while 4999 returns
    // false but fills it with "kb".
    EXPECT_TRUE(SachkontoLesen(archiv(), QStringLiteral("4400"), s));
    EXPECT_EQ(s.Steuer, QStringLiteral("3"));
    EXPECT_FALSE(SachkontoLesen(archiv(), QStringLiteral("12x"), s));
    EXPECT_TRUE(s.Steuerbereich.isEmpty());
    EXPECT_FALSE(SachkontoLesen(archiv(), QStringLiteral("4999"), s));
    EXPECT_EQ(s.Steuerbereich, QStringLiteral("kb"));
    EXPECT_EQ(OrtZurPLZ(dm->Stamm(), QStringLiteral("01067")), QStringLiteral("Dresden"));
}

TEST_F(KontenTest, NaechsteKontonummer)
{
    struct Fall { const char16_t* name; int art; int erwartet; };
    // The first letter picks the block: "Sander" sorts before "Schneider", an umlaut or a digit
    // first both give 29000, a blank name 10000, and lower case "zander" is placed like upper
    // case; the supplier kinds have blocks of their own.
    const Fall faelle[] = {
        {u"Schneider GmbH", KontoArt::Kunde, 22000}, {u"Stadtwerke", KontoArt::Kunde, 22100}, {u"Sander", KontoArt::Kunde, 21900},
        {u"Ökohof", KontoArt::Kunde, 29000}, {u"4You", KontoArt::Kunde, 29000}, {u"  ", KontoArt::Kunde, 10000},
        {u"zander", KontoArt::Kunde, 22800}, {u"Egal", KontoArt::Lieferant, 94000}, {u"Egal", KontoArt::LieferantKosten, 89000},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(NaechsteKontonummer(archiv(), f.art, QString::fromUtf16(f.name)), f.erwartet) << QString::fromUtf16(f.name).toStdString();
    // Another company's unshared account still occupies its number.
    kundeEinfuegen(22000, QStringLiteral("Schulz"), false, QStringLiteral("99999"));
    EXPECT_EQ(NaechsteKontonummer(archiv(), KontoArt::Kunde, QStringLiteral("Schmidt")), 22001);
    // A full block continues at 23000.
    storage::Transaktion t(archiv());
    for (int n = 20100; n <= 20199; ++n)
        kundeEinfuegen(n, QStringLiteral("A"));
    // Filling 89000 to 89999 leaves no number for a cost supplier, so 0 is expected.
    for (int n = 89000; n <= 89999; ++n)
        archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung) VALUES (?, 'K')"), {n});
    t.bestaetigen();
    EXPECT_EQ(NaechsteKontonummer(archiv(), KontoArt::Kunde, QStringLiteral("Apfel")), 23000);
    EXPECT_EQ(NaechsteKontonummer(archiv(), KontoArt::LieferantKosten, QStringLiteral("Voll")), 0);
}

TEST_F(KontenTest, FilialPruefung)
{
    // Company-only in company A (99999) does not block company-only in B (50240) ...
    kundeEinfuegen(20150, QStringLiteral("Apotheke"), false, QStringLiteral("99999"));
    // Arguments are company, own row ID (-1 for a new account), account and the shared flag; an
    // empty text means allowed.
    EXPECT_EQ(FilialPruefung(archiv(), QStringLiteral("50240"), -1, 20150, false), QString());
    // ... but a shared row is refused.
    EXPECT_TRUE(FilialPruefung(archiv(), QStringLiteral("50240"), -1, 20150, true).contains(QStringLiteral("filialübergreifend angelegt")));
    kundeEinfuegen(20150, QStringLiteral("Apotheke B"), false, QStringLiteral("50240"));
    EXPECT_TRUE(FilialPruefung(archiv(), QStringLiteral("50240"), -1, 20150, false).contains(QStringLiteral("bereits in diesem Betrieb")));
    // With its own row ID given, the row no longer conflicts with itself, but making it shared is
    // refused because company 99999 also uses 20150.
    const int id = archiv().einzelwert(QStringLiteral("SELECT ID FROM Kunden WHERE AngelegtVonMNr='50240'")).toInt();
    EXPECT_EQ(FilialPruefung(archiv(), QStringLiteral("50240"), id, 20150, false), QString());
    EXPECT_TRUE(FilialPruefung(archiv(), QStringLiteral("50240"), id, 20150, true).contains(QStringLiteral("filialübergreifend geschlüsselt")));
}

TEST_F(KontenTest, NeuerKundeWirdMitAllemGespeichertUndGeladen)
{
    tKontoFormular f = neuerKunde(QStringLiteral("Blumen Meyer"));
    f.PLZ = QStringLiteral("01067");
    // On failure the dialogue texts are printed to show which check refused.
    ASSERT_TRUE(KontoPruefen(archiv(), status, f, dialoge).ok()) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(KontoSpeichern(archiv(), status, f), QString());
    EXPECT_EQ(f.Konto, 20200);
    tKontoFormular g;
    ASSERT_EQ(KontoLaden(archiv(), status.MNr, KontoArt::Kunde, f.Konto, g), QString());
    EXPECT_EQ(g.Bezeichnung, QStringLiteral("Blumen Meyer"));
    EXPECT_FALSE(g.Oeffentlich);
    EXPECT_TRUE(g.Bankeinzug);
    EXPECT_EQ(g.Mandatsreferenz, QStringLiteral("M-1"));
    ASSERT_EQ(g.Bankverbindungen.size(), 1);
    EXPECT_EQ(g.Bankverbindungen[0].IBAN, QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(g.Bankverbindungen[0].BIC, QStringLiteral("COBADEFFXXX"));
    EXPECT_TRUE(g.Bankverbindungen[0].Standard);
    EXPECT_EQ(g.AnzahlTextschluessel, 1);
    EXPECT_EQ(archiv().einzelwert(QStringLiteral("SELECT Buchungsseite FROM Textschluessel WHERE TSName='BLUM'")).toString(), QStringLiteral("E"));
    // Another company without its own bank rows sees those of every company.
    tKontoFormular fremd;
    // Once the row is shared, company 11111, which has no bank rows of its own, sees the creator's
    // row, but not as its standard bank.
    archiv().ausfuehren(QStringLiteral("UPDATE Kunden SET Oeffentlich=-1"));
    ASSERT_EQ(KontoLaden(archiv(), QStringLiteral("11111"), KontoArt::Kunde, f.Konto, fremd), QString());
    EXPECT_EQ(fremd.Bankverbindungen.size(), 1);
    EXPECT_FALSE(fremd.Bankverbindungen[0].Standard);
}

TEST_F(KontenTest, SpeichernIstAllesOderNichts)
{
    tKontoFormular f = neuerKunde(QStringLiteral("Teilweise"));
    // Writes fail after two statements; the exception and the four empty tables afterwards show
    // that saving is rolled back as a whole.
    archiv().setzeSchreibfehlerNach(2);   // text key and account row written, payment data fails
    EXPECT_THROW(KontoSpeichern(archiv(), status, f), storage::DbFehler);
    for (const char* tabelle : {"Kunden", "Textschluessel", "KontoZVDaten", "KontoBankverbindungen"})
        EXPECT_EQ(archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabelle))).toInt(), 0) << tabelle;
    // A taken text key refuses the whole account.
    tKontoFormular g = neuerKunde(QStringLiteral("Zweiter"));
    g.TSName = QStringLiteral("MIETE");
    // The existing key is in lower case, yet "MIETE" is refused: the comparison ignores case, and
    // the message is returned rather than thrown.
    archiv().ausfuehren(QStringLiteral("INSERT INTO Textschluessel (TSName, Konto) VALUES ('miete', 6310)"));
    EXPECT_EQ(KontoSpeichern(archiv(), status, g), QStringLiteral("Der Textschlüsselname \"MIETE\" ist bereits vergeben!"));
    EXPECT_EQ(archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Bezeichnung='Zweiter'")).toInt(), 0);
}

TEST_F(KontenTest, PruefungMarkiertFelder)
{
    // A person form with wrong values: postcode too short, an address without "@", 101 %, "*" in
    // the key, and direct debit without bank row, mandate or customer number; the name is built
    // from surname, title and first name.
    tKontoFormular f = KontoFormularNeu(KontoArt::Kunde, 0, QString());
    f.Person = true;
    f.Nachname = QStringLiteral("Müller");
    f.Titel = QStringLiteral("Dr.");
    f.Vorname = QStringLiteral("Hans");
    f.Bankeinzug = true;
    f.PLZ = QStringLiteral("123");
    f.eMailAdresse = QStringLiteral("keine-adresse");
    f.SkontoSatz = 101;
    f.TSName = QStringLiteral("HA*NS");
    const KontoPruefung p = KontoPruefen(archiv(), status, f, dialoge);
    EXPECT_EQ(f.Bezeichnung, QStringLiteral("Müller Dr., Hans"));
    for (KontoFeld feld : {KontoFeld::Bezeichnung, KontoFeld::Bankverbindungen, KontoFeld::Mandatsreferenz,
                           KontoFeld::MandatsunterschriftDatum, KontoFeld::PLZ, KontoFeld::Kundennummer, KontoFeld::TSName,
                           KontoFeld::SkontoSatz, KontoFeld::eMail})
        EXPECT_TRUE(p.fehler.contains(feld)) << int(feld);
    EXPECT_TRUE(dialoge.texte().contains(QStringLiteral("Definieren Sie bitte eine Standardbank!")));
    // The question confirming the name is the first dialogue shown.
    EXPECT_TRUE(dialoge.texte().first().startsWith(QStringLiteral("Bitte bestätigen Sie die Kontenbezeichnung")));

    // A discount rate above 5 % is a question; No marks the field.
    tKontoFormular g = neuerKunde(QStringLiteral("Skonto"));
    g.SkontoSatz = 6;
    // Queued answers: No leaves the rate marked as an error, Yes accepts it.
    dialoge.antworten({Antwort::Nein});
    EXPECT_TRUE(KontoPruefen(archiv(), status, g, dialoge).fehler.contains(KontoFeld::SkontoSatz));
    dialoge.antworten({Antwort::Ja});
    EXPECT_TRUE(KontoPruefen(archiv(), status, g, dialoge).ok());
    EXPECT_TRUE(PasstMuster(QStringLiteral("a@b.de"), QStringLiteral("*@*.*")));
}

TEST_F(KontenTest, VorgegebeneNummernUndOhneOpos)
{
    // A shared supplier with no payment data: the name is locked and Bankeinzug comes back set.
    archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (91234, 'Großhandel', -1)"));
    tKontoFormular f;
    ASSERT_EQ(KontoLaden(archiv(), status.MNr, KontoArt::Lieferant, 91234, f), QString());
    EXPECT_TRUE(f.NameGesperrt);
    EXPECT_TRUE(f.Bankeinzug);   // a supplier without payment data collects itself
    kundeEinfuegen(20110, QStringLiteral("Barverkauf"), true);
    ASSERT_EQ(KontoLaden(archiv(), status.MNr, KontoArt::Kunde, 20110, f), QString());
    EXPECT_FALSE(f.OPOS);
    // A missing account returns a message instead of filling the form.
    EXPECT_EQ(KontoLaden(archiv(), status.MNr, KontoArt::Kunde, 20111, f), QStringLiteral("Das Konto konnte nicht gefunden werden!"));
}

TEST_F(KontenTest, AehnlicheNamen)
{
    kundeEinfuegen(20101, QStringLiteral("Apotheke am Markt"));
    kundeEinfuegen(20102, QStringLiteral("Markthalle GmbH"));
    // An empty name gives state 0; a name found inside an existing one gives state 0 with a hint
    // listing it, an existing name found inside the new one gives state 1, and a name with "%" and
    // "_" gives state 2.
    EXPECT_EQ(BezeichnungsPruefung(archiv(), KontoArt::Kunde, QString(), 0).zustand, 0);
    auto p = BezeichnungsPruefung(archiv(), KontoArt::Kunde, QStringLiteral("Apotheke"), 0);
    EXPECT_EQ(p.zustand, 0);
    EXPECT_EQ(p.hinweis, QStringLiteral("Ähnliche Konten:\n20101 Apotheke am Markt"));
    p = BezeichnungsPruefung(archiv(), KontoArt::Kunde, QStringLiteral("Neue Markthalle GmbH"), 0);
    EXPECT_EQ(p.zustand, 1);
    EXPECT_TRUE(p.hinweis.contains(QStringLiteral("20102 Markthalle GmbH")));
    EXPECT_EQ(BezeichnungsPruefung(archiv(), KontoArt::Kunde, QStringLiteral("100% Bio_"), 0).zustand, 2);
}
