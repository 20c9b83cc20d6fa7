// Every kivo-cli command that changes data, run by a read-only user, a
// read-only administrator and a user without the command's right: each is
// refused and nothing is written.
#include "CliHilfen.h"
#include "storage/Datenbank.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the command and its arguments, without the login part.
struct Fall {
    QStringList argumente;
    // What the user without the command's right is told; empty: the command
    // needs no right beyond "not read-only", the cell does not apply.
    QString ohneRecht;
};

// The refusal both read-only users must see for every command, and Udo too for most commands that
// need a right.
const QString kKeine = QStringLiteral("Sie haben hierfür keine Berechtigung!");

} // namespace

TEST_F(CliTest, RechteTabelleAllerAendernderBefehle)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    // Statement for area 2. Anna imports it once below, so the pool holds one row before any
    // refused command runs; the import case reuses the same file.
    const QString auszug = schreiben(QStringLiteral("auszug.sta"),
                                     QByteArray(":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00003/001\r\n:60F:C260228EUR4830,55\r\n"
                                                ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Rechnung 12?32MUELLER GMBH\r\n-\r\n"));
    const QStringList anna = anmeldungFuer(root);
    // Seeds data a refused command could change: one pool row, one learning rule, and a backup
    // that the ruecksicherung case restores from.
    ASSERT_EQ(kivoCli(QStringList{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                                  QStringLiteral("03.2026"), QStringLiteral("--datei"), auszug} + anna, "geheim\n").rc, 0);
    ASSERT_EQ(kivoCli(QStringList{QStringLiteral("lernregeln"), QStringLiteral("--neu"), QStringLiteral("ja"), QStringLiteral("--suchtext"),
                                  QStringLiteral("Miete"), QStringLiteral("--konto"), QStringLiteral("6310")} + anna, "geheim\n").rc, 0);
    const QString sicherung = pfad(QStringLiteral("vorher.dasi"));
    ASSERT_EQ(kivoCli(QStringList{QStringLiteral("sicherung"), QStringLiteral("--datei"), sicherung} + anna, "geheim\n").rc, 0);
    // One payment order line read by the zahlungsdatei case.
    const QString auftraege = schreiben(QStringLiteral("auftraege.csv"), "Max Muster;DE02120300000000202051;BYLADEM1001;12,50;Rechnung 1\n");

    // Lena: a user with every right who may only read; Rita: a read-only
    // administrator; Udo: a user with one booking area and no other right.
    {
        // Copies Anna's user row (ID 1) three times, changing only ID, name, initials, UserStatus
        // and NurLesen. Lena (2) gets RID2 rows 1 to 6 and RID1 rows 1 to 6; Udo (4) gets only one
        // row, with RID2 3.
        auto bereich = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/bereich.mdb"), test::kPasswort);
        bereich->skriptAusfuehren(QStringLiteral(
            "CREATE TEMP TABLE b AS SELECT * FROM Benutzer WHERE ID=1;"
            "UPDATE b SET ID=2, BenutzerName='Lena', Kuerzel='LL', UserStatus=2, NurLesen=1; INSERT INTO Benutzer SELECT * FROM b;"
            "UPDATE b SET ID=3, BenutzerName='Rita', Kuerzel='RR', UserStatus=1, NurLesen=1; INSERT INTO Benutzer SELECT * FROM b;"
            "UPDATE b SET ID=4, BenutzerName='Udo', Kuerzel='UU', UserStatus=2, NurLesen=0; INSERT INTO Benutzer SELECT * FROM b;"
            "INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (4, '50240', 0, 3);"));
        for (int bereichID = 1; bereichID <= 6; ++bereichID)
            bereich->ausfuehren(QStringLiteral("INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (2, '50240', 0, ?)"), {bereichID});
        for (int recht : {1, 2, 3, 4, 5, 6})
            bereich->ausfuehren(QStringLiteral("INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (2, '50240', ?, 0)"), {recht});
    }
    // Anna's login arguments with her name replaced. Each copied user row keeps Anna's other
    // columns, and every run still gets the same password on standard input.
    const auto als = [&](const QString& name) {
        QStringList l = anna;
        l[l.indexOf(QStringLiteral("Anna"))] = name;
        return l;
    };
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    // An empty ohneRecht means Udo is not tried for that command. Otherwise it is kKeine, or the
    // command's own admin-only message, that Udo must see.
    const QList<Fall> faelle = {
        {{s("konto-anlegen"), s("--art"), s("kunde"), s("--name"), s("Neukunde"), s("--tsname"), s("neuk")}, {}},
        {{s("kontenupdate")}, {}},
        {{s("kooperation"), s("--neu"), s("10000")}, {}},
        {{s("firmendaten"), s("--firma"), s("Anders")}, kKeine},
        {{s("niederlassung"), s("--neu"), s("Musterstadt")}, kKeine},
        {{s("bereich-anlegen"), s("--art"), s("1"), s("--name"), s("Zweite Kasse"), s("--konto"), s("1001")}, {}},
        {{s("buchen"), s("--erfassungsbereich"), s("1"), s("--datum"), s("05.01.2026"), s("--gkonto"), s("4400"), s("--betrag"), s("1000"),
          s("--seite"), s("E"), s("--text"), s("Barverkauf")},
         kKeine},
        {{s("zahlungsdatei"), s("--art"), s("ueberweisung"), s("--auftraege"), auftraege, s("--datei"), pfad(s("zahlung.xml")), s("--iban"),
          s("DE17370501980012071953"), s("--ausfuehrung"), s("01.02.2026")},
         kKeine},
        {{s("zahllauf"), s("--art"), s("lieferanten"), s("--ausfuehren"), s("ja"), s("--verzeichnis"), pfad(s("zv"))}, kKeine},
        {{s("sepa-umstellung")}, s("Es ist nur als Admin möglich die SEPA-Umstellung durchzuführen!")},
        {{s("kassenexport"), s("--von"), s("01.01.2026"), s("--bis"), s("31.01.2026"), s("--ordner"), pfad(s("kasse"))},
         s("Nur ein Admin-Benutzer darf Kassendaten exportieren!")},
        {{s("sicherung"), s("--datei"), pfad(s("neu.dasi"))}, {}},
        {{s("ruecksicherung"), s("--datei"), sicherung, s("--umfang"), s("betrieb")}, kKeine},
        {{s("update"), s("--pruefen"), s("ja")}, {}},
        {{s("lernregeln"), s("--neu"), s("ja"), s("--suchtext"), s("Telekom"), s("--konto"), s("6805")}, {}},
        {{s("lernregeln"), s("--loeschen"), s("1")}, {}},
        {{s("abschluss"), s("--monat"), s("01.2026")}, kKeine},
        {{s("monatsdatei"), s("--monat"), s("01.2026")}, kKeine},
        {{s("uebertragen"), s("--monat"), s("01.2026")}, kKeine},
        {{s("import"), s("--erfassungsbereich"), s("2"), s("--monat"), s("03.2026"), s("--datei"), auszug}, kKeine},
        {{s("importpool"), s("--erfassungsbereich"), s("2"), s("--monat"), s("03.2026"), s("--verbuchen"), s("automatisch")}, kKeine},
        {{s("importpool"), s("--erfassungsbereich"), s("2"), s("--monat"), s("03.2026"), s("--halte-markierung"), s("1")}, kKeine},
    };
    for (const Fall& f : faelle) {
        for (const QString& wer : QStringList{s("Lena"), s("Rita"), s("Udo")}) {
            // Lena and Rita must see kKeine for every command. Udo runs only the rows that name a
            // message. For example, kontenupdate skips Udo, while for sepa-umstellung he must see
            // the admin-only message.
            const bool leseRecht = wer != s("Udo");
            if (!leseRecht && f.ohneRecht.isEmpty())
                continue;
            const Lauf l = kivoCli(f.argumente + als(wer), "geheim\n");
            const QString erwartet = leseRecht ? kKeine : f.ohneRecht;
            // Every refusal must end with a non-zero exit and put its message on standard error.
            EXPECT_NE(l.rc, 0) << wer.toStdString() << ": " << f.argumente.join(' ').toStdString();
            EXPECT_TRUE(l.err.contains(erwartet)) << wer.toStdString() << ": " << f.argumente.join(' ').toStdString() << "\n" << l.err.toStdString();
        }
    }
    // Reading stays open to the read-only users, and the pool is shown to them without assigning.
    EXPECT_EQ(kivoCli(QStringList{s("konten")} + als(s("Rita")), "geheim\n").rc, 0);
    // Showing the pool without --verbuchen or --halte-markierung must succeed for a read-only
    // user.
    EXPECT_EQ(kivoCli(QStringList{s("importpool"), s("--erfassungsbereich"), s("2"), s("--monat"), s("03.2026")} + als(s("Lena")), "geheim\n").rc, 0);

    // Nothing of it was written.
    auto daten = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
    // No refused buchen may leave a booking behind.
    EXPECT_EQ(daten->einzelwert(s("SELECT COUNT(*) FROM Erfassungen")).toInt(), 0);
    // The one seeded pool row must still count here after the refused automatic posting. No row
    // may carry a stop mark after the refused halte-markierung.
    EXPECT_EQ(daten->einzelwert(s("SELECT COUNT(*) FROM Erfassungen_Import WHERE Hauptbuchung<>0")).toInt(), 1);
    EXPECT_EQ(daten->einzelwert(s("SELECT COUNT(*) FROM Erfassungen_Import WHERE StopMarkierung<>0")).toInt(), 0);
    // The refused firmendaten run must leave the seeded company name as it was.
    EXPECT_EQ(daten->einzelwert(s("SELECT Firmenname FROM Firmendaten")).toString(), s("Korn"));
    EXPECT_EQ(daten->einzelwert(s("SELECT COUNT(*) FROM Abschluss")).toInt(), 0);
    auto archiv = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/archiv_77.mdb"), test::kPasswort);
    // Only the seeded learning rule remains: the Telekom rule was not added and rule 1 was not
    // deleted, and no customer named Neukunde was created.
    EXPECT_EQ(archiv->einzelwert(s("SELECT COUNT(*) FROM LernEintraege")).toInt(), 1);
    EXPECT_EQ(archiv->einzelwert(s("SELECT COUNT(*) FROM Kunden WHERE Bezeichnung='Neukunde'")).toInt(), 0);
    auto stamm = storage::Datenbank::oeffnen(root + QStringLiteral("/zhk_stamm.mdb"), test::kPasswort);
    // Neither the refused niederlassung run nor any other case may add a branch.
    EXPECT_EQ(stamm->einzelwert(s("SELECT COUNT(*) FROM Niederlassungen")).toInt(), 0);
    // The output paths of zahlungsdatei, kassenexport, sicherung and zahllauf must not exist after
    // the refused runs.
    for (const char* datei : {"zahlung.xml", "kasse", "neu.dasi", "zv"})
        EXPECT_FALSE(QFileInfo::exists(pfad(QLatin1String(datei)))) << datei;
}
