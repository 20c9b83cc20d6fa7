// Wrong option values are refused with a German message naming the option;
// nothing is stored with a value the user did not mean.
#include "CliHilfen.h"
#include "storage/Datenbank.h"

#include <gtest/gtest.h>

// Sets up the sample company, imports a one-line bank statement into area 2 and plants a learning
// rule that is not public, then runs twenty calls that each carry one bad option value. Every call
// must fail, name the bad option in its error output and report nothing as saved. Afterwards the
// databases are queried to show that no booking, customer, area, stop mark or rule change got
// through. Finally the same options with proper values must be accepted.
TEST_F(CliTest, FalscheOptionswerteWerdenAbgewiesen)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anna = anmeldungFuer(root);
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    // A statement in MT940 tag layout with a single credit line. Importing it for March puts one
    // row into area 2's pool, and the hold-mark cases refer to that row as row 1.
    const QString auszug = schreiben(s("auszug.sta"),
                                     QByteArray(":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00003/001\r\n:60F:C260228EUR4830,55\r\n"
                                                ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Rechnung 12?32MUELLER GMBH\r\n-\r\n"));
    ASSERT_EQ(kivoCli(QStringList{s("import"), s("--erfassungsbereich"), s("2"), s("--monat"), s("03.2026"), s("--datei"), auszug} + anna, "geheim\n").rc, 0);
    // A rule of another company of the area that it keeps to itself.
    {
        // The block releases the handle once the row is written, before the program opens the same
        // archive.
        auto archiv = storage::Datenbank::oeffnen(root + s("/daten/b1/archiv_77.mdb"), test::kPasswort);
        // Oeffentlich 0 keeps the rule to its creator. ID 900 is the rule that the "--loeschen
        // 900" case tries to delete, and the queries after the loop confirm that it survives.
        archiv->ausfuehren(s("INSERT INTO LernEintraege (ID, Suchart, Suchtext, TSID, Konto, AngelegtVonMNr, Oeffentlich, BereichID) "
                             "VALUES (900, 0, 'fremd', 0, 4400, '77777', 0, -1)"));
    }
    // buchung leaves out --gkonto and --text so that each case can put in a bad one. gut holds a
    // valid pair for the cases that break some other option.
    const QStringList buchung = {s("buchen"), s("--erfassungsbereich"), s("1"), s("--datum"), s("05.01.2026"), s("--betrag"), s("1000"),
                                 s("--seite"), s("E")};
    const QStringList gut = {s("--gkonto"), s("4400"), s("--text"), s("Barverkauf")};
    const QStringList kunde = {s("konto-anlegen"), s("--art"), s("kunde"), s("--tsname"), s("neuk")};
    struct Fall {
        QStringList argumente;
        QString option;
    };
    // The cases cover non-numbers, a value beyond the int range, a negative day count, texts over
    // a length limit, a line break and a semicolon in a name, an empty company name, unknown
    // choices, a rule the user may not delete, area 77 for a new rule, and hold marks on a row of
    // the wrong pool or on no row at all.
    const QList<Fall> faelle = {
        {buchung + QStringList{s("--gkonto"), s("abc"), s("--text"), s("x")}, s("--gkonto")},
        {buchung + gut + QStringList{s("--nettotage"), s("99999999999")}, s("--nettotage")},
        {buchung + gut + QStringList{s("--skontotage"), s("-5")}, s("--skontotage")},
        {buchung + QStringList{s("--gkonto"), s("4400"), s("--text"), QString(5000, QLatin1Char('a'))}, s("--text")},
        {buchung + gut + QStringList{s("--bemerkung"), QString(300, QLatin1Char('b'))}, s("--bemerkung")},
        {kunde + QStringList{s("--name"), s("Neukunde"), s("--konto"), s("abc")}, s("--konto")},
        {kunde + QStringList{s("--name"), s("Neukunde"), s("--konto"), s("95000")}, s("--konto")},
        {kunde + QStringList{s("--name"), s("Zeile\r\nZwei")}, s("--name")},
        {kunde + QStringList{s("--name"), s("Meier; Söhne")}, s("--name")},
        {kunde + QStringList{s("--name"), s("Neukunde"), s("--nettotage"), s("x")}, s("--nettotage")},
        {{s("firmendaten"), s("--firma"), QString()}, s("--firma")},
        {{s("bericht"), s("bereich"), s("--erfassungsbereich"), s("1"), s("--monat"), s("01.2026"), s("--sortierung"), s("x"), s("--pdf"),
          s("/tmp/nie.pdf")},
         s("--sortierung")},
        {{s("bereich-anlegen"), s("--art"), s("2"), s("--name"), s("Zweitbank"), s("--iban"), s("XX")}, s("--iban")},
        {{s("bereich-anlegen"), s("--art"), s("x"), s("--name"), s("Zweitbank")}, s("--art")},
        {{s("kooperation"), s("--neu"), s("abc")}, s("--neu")},
        {{s("lernregeln"), s("--loeschen"), s("abc")}, s("--loeschen")},
        {{s("lernregeln"), s("--loeschen"), s("900")}, s("--loeschen")},
        {{s("lernregeln"), s("--neu"), s("ja"), s("--suchtext"), s("Miete"), s("--konto"), s("6310"), s("--erfassungsbereich"), s("77")},
         s("--erfassungsbereich")},
        // Row 1 is a line of the bank's pool, not of the cash book's.
        {{s("importpool"), s("--erfassungsbereich"), s("1"), s("--monat"), s("03.2026"), s("--halte-markierung"), s("1")}, s("--halte-markierung")},
        {{s("importpool"), s("--erfassungsbereich"), s("2"), s("--monat"), s("03.2026"), s("--halte-markierung"), s("999")}, s("--halte-markierung")},
    };
    for (const Fall& f : faelle) {
        // The second check needs the option's name in the error text, so a refusal for some other
        // reason still fails the case.
        const Lauf l = kivoCli(f.argumente + anna, "geheim\n");
        EXPECT_NE(l.rc, 0) << f.argumente.join(' ').left(200).toStdString();
        EXPECT_TRUE(l.err.contains(f.option)) << f.argumente.join(' ').left(200).toStdString() << "\n" << l.err.toStdString();
        // The output may be empty or anything without "gespeichert", so a call that fails yet
        // reports having saved is caught.
        EXPECT_TRUE(l.aus.isEmpty() || !l.aus.contains(s("gespeichert"))) << l.aus.toStdString();
    }

    // Each query shows that one kind of refused change left no trace: no bookings, the company
    // name still Korn despite the empty --firma, no stop marks from the hold cases, and no area
    // named Zweitbank.
    auto daten = storage::Datenbank::oeffnen(root + s("/daten/b1/50240/daten.mdb"), test::kPasswort);
    EXPECT_EQ(daten->einzelwert(s("SELECT COUNT(*) FROM Erfassungen")).toInt(), 0);
    EXPECT_EQ(daten->einzelwert(s("SELECT Firmenname FROM Firmendaten")).toString(), s("Korn"));
    EXPECT_EQ(daten->einzelwert(s("SELECT COUNT(*) FROM Erfassungen_Import WHERE StopMarkierung<>0")).toInt(), 0);
    EXPECT_EQ(daten->einzelwert(s("SELECT COUNT(*) FROM Buchungsbereiche WHERE Bezeichnung='Zweitbank'")).toInt(), 0);
    auto archiv = storage::Datenbank::oeffnen(root + s("/daten/b1/archiv_77.mdb"), test::kPasswort);
    // No customer from the konto-anlegen cases reached the archive, whether looked up by account
    // or by the name pieces of the line-break and semicolon cases.
    EXPECT_EQ(archiv->einzelwert(s("SELECT COUNT(*) FROM Kunden WHERE Konto IN (21100, 95000) OR Bezeichnung LIKE '%Zwei%' OR Bezeichnung LIKE '%Söhne%'")).toInt(), 0);
    EXPECT_EQ(archiv->einzelwert(s("SELECT COUNT(*) FROM LernEintraege WHERE ID=900")).toInt(), 1);
    // Exactly one rule in total means the refused delete left rule 900 in place and the refused
    // new rule for area 77 added nothing.
    EXPECT_EQ(archiv->einzelwert(s("SELECT COUNT(*) FROM LernEintraege")).toInt(), 1);

    // The same values given rightly are taken.
    Lauf l = kivoCli(buchung + gut + QStringList{s("--nettotage"), s("30"), s("--skontotage"), s("10")} + anna, "geheim\n");
    // Day counts of 30 and 10 pass on the same options that were refused above, so those refusals
    // came from the values and not from the options themselves.
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    // Row 1 of area 2's pool is the imported credit line. Marking it now succeeds, and the count
    // going from 0 to 1 shows that the refused hold calls stored no mark.
    l = kivoCli(QStringList{s("importpool"), s("--erfassungsbereich"), s("2"), s("--monat"), s("03.2026"), s("--halte-markierung"), s("1"),
                            s("--zuordnen"), s("nein")} + anna, "geheim\n");
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(daten->einzelwert(s("SELECT COUNT(*) FROM Erfassungen_Import WHERE StopMarkierung<>0")).toInt(), 1);
}
