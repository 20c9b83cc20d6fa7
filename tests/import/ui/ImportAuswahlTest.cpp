/*
 * Tests the import window, the learning-entry window and the non-UI import path against sample
 * data in a temporary company. The fixture creates and opens that data with working month 1/2026.
 * Its helpers read an area row, select an interface in the window's list by format ID, and count
 * rows in the Erfassungen_Import pool. The window tests check what the dialog shows after a file
 * is set and what "Import" writes to the pool. The last test chains Importlauf, a saved learning
 * rule, LernEintraegeAnwenden and PoolVerbuchen, so that an imported payment settles an existing
 * open invoice.
 */
#include "accounts/Beispieldaten.h"
#include "booking/BereicheSpeicher.h"
#include "accounts/Kontenbereiche.h"
#include "booking/Speichern.h"
#include "import/Importlauf.h"
#include "import/LernBetrieb.h"
#include "import/LernSpeicher.h"
#include "import/Verbuchung.h"
#include "payments/AllesAusgleichen.h"
#include "import/ui/TformImportAuswahl.h"
#include "import/ui/TformLernEintraege.h"
#include "storage/DataModule.h"
#include "AppFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace kivo;

// Every test starts from freshly created sample data, so area IDs such as 1 (cash book) and 2
// (bank) and the accounts used below come from that data.
class ImportAuswahlTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The data must exist before oeffnen() can open it, so the order of these two calls
        // matters.
        BeispieldatenAnlegen(root(), test::kPasswort, QStringLiteral("b1"), QStringLiteral("50240"));
        oeffnen();
        // The working period is set after opening; the dated test entries below fall into January
        // 2026.
        status.ArbeitsMonat = 1;
        status.ArbeitsJahr = 2026;
    }
    // Only the four fields the import needs are copied from the stored area row; the other members
    // of tBuchungsbereich keep their defaults.
    tBuchungsbereich bereich(int id)
    {
        BereichsZeile z;
        BereicheSpeicher(dm->Daten()).lesen(id, z);
        tBuchungsbereich b;
        b.BereichID = z.BereichID;
        b.Bereichsart = z.Bereichsart;
        b.Konto = z.Konto;
        b.Bezeichnung = z.Bezeichnung;
        return b;
    }
    void schnittstelleWaehlen(TformImportAuswahl& f, int id)
    {
        // Selecting a row in lwSchnittstellen is what switches lauf().format(). If no format has
        // the ID, nothing is selected and the assertion below fails.
        for (int i = 0; i < f.lauf().formate().size(); ++i)
            if (f.lauf().formate()[i].ID == id)
                f.lwSchnittstellen->setCurrentRow(i);
        ASSERT_EQ(f.lauf().format().ID, id);
    }
    // The pool holds imported lines that are not yet posted, so its row count shows how many
    // records an import wrote.
    qint64 poolZeilen() { return dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")).toLongLong(); }
};

// A camt statement of the bank area: the bank connection is recognised and
// checked, its figures shown, "Import" fills the pool, and the window keeps
// the interface for the area.
TEST_F(ImportAuswahlTest, KontoauszugImportieren)
{
    // A camt.053 statement for one account with two booked entries, a credit of 100.00 and a debit
    // of 9.99. Both should count as importable.
    const QString datei = schreiben(QStringLiteral("auszug.xml"), R"(<?xml version="1.0"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt><Stmt><ElctrncSeqNb>7</ElctrncSeqNb>
<Acct><Id><IBAN>DE17370501980012071953</IBAN></Id></Acct>
<Ntry><Amt Ccy="EUR">100.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2026-01-12</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Müller GmbH</Nm></Dbtr></RltdPties></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">9.99</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2026-01-14</Dt></BookgDt></Ntry>
</Stmt></BkToCstmrStmt></Document>)");
    {
        // The window works on a copy of bank area 2 for month 1/2026. The block scope destroys it
        // before the database checks below.
        TformImportAuswahl f(status, *dm, dialoge, bereich(2), 1, 2026);
        ASSERT_TRUE(f.bereit());
        schnittstelleWaehlen(f, 5);
        EXPECT_TRUE(f.cbErfassungstext->isVisibleTo(&f));
        // Import stays disabled until a file has been analysed.
        EXPECT_FALSE(f.btImport->isEnabled());
        f.dateiGesetzt(datei);
        // The info text is streamed on failure so that a rejected file shows why.
        ASSERT_EQ(f.lwBanken->count(), 1) << f.lbInfo->text().toStdString();
        EXPECT_EQ(f.lwBanken->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(f.lbInfo->text(), QStringLiteral("In der Importdatei befinden sich Datensätze für eine Bankverbindung."));
        const auto werte = f.twWerte->findItems(QStringLiteral("Anzahl der importierbaren Sätze"), Qt::MatchExactly);
        ASSERT_EQ(werte.size(), 1);
        // 2 matches the two Ntry elements in the file.
        EXPECT_EQ(werte[0]->text(1), QStringLiteral("2"));
        ASSERT_TRUE(f.btImport->isEnabled());
        // The account search starts unchecked; the name as text only goes with it.
        EXPECT_TRUE(f.chkKontosuche->isVisibleTo(&f));
        EXPECT_FALSE(f.chkKontosuche->isChecked());
        EXPECT_FALSE(f.chkKontoname->isEnabled());
        // Checking the account search is what enables the second box.
        f.chkKontosuche->setChecked(true);
        EXPECT_TRUE(f.chkKontoname->isEnabled());
        f.chkKontoname->setChecked(true);
        f.btImport->click();
        // On failure the texts of every scripted dialog are printed.
        EXPECT_TRUE(f.importiert()) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(f.lauf().kontosuche && f.lauf().kontonameAlsText);
    }
    // Both statement entries reached the pool after the window closed.
    EXPECT_EQ(poolZeilen(), 2);
    // Imported lines open in the mask: they are not locked.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE Festgeschrieben=0")).toInt(), 2);
    // Importing remembers interface 5 in the settings of area 2, so the next window preselects it.
    EXPECT_EQ(BereicheSpeicher(dm->Daten()).importEinstellungen(2).schnittstelle, 5);

    // Opened again: the camt interface is preselected and the file is known.
    TformImportAuswahl f(status, *dm, dialoge, bereich(2), 1, 2026);
    EXPECT_EQ(f.lauf().format().ID, 5);
    f.dateiGesetzt(datei);
    // The same file now shows as already imported, with the date of the earlier import.
    EXPECT_TRUE(f.twWerte->findItems(QStringLiteral("bereits importiert"), Qt::MatchExactly)[0]->text(1).startsWith(QStringLiteral("ja, am ")));
    // The window asks before importing a file again; answering No cancels, so the pool keeps its 2
    // rows.
    dialoge.antworten({Antwort::Nein});
    f.btImport->click();
    EXPECT_FALSE(f.importiert());
    EXPECT_EQ(poolZeilen(), 2);
}

// A DATEV booking batch from the cash book: one overview line per area and
// month, the cash book's line checked; only the checked lines are imported.
TEST_F(ImportAuswahlTest, DatevStapelNachBereichen)
{
    // A DATEV header line built by the test for January 2026; its second line, the column names,
    // is taken from the sample file.
    QByteArray datev = "\"EXTF\";700;21;\"Buchungsstapel\";9;20260306102500000;;\"XY\";\"\";\"\";1001;50240;20260101;4;20260101;20260131;"
                       "\"B\";\"\";1;;0;\"EUR\"\r\n";
    QFile muster(QStringLiteral(KIVO_TESTDATEN "/datev/EXTF_Buchungsstapel.csv"));
    ASSERT_TRUE(muster.open(QIODevice::ReadOnly));
    // The first readLine discards the sample's own header, so only its column-name line is
    // appended.
    muster.readLine();
    datev += muster.readLine();
    // Two booking rows: 119,00 dated 05.01. with 1600 against 4400, and 5950,00 dated 06.01. with
    // 10000 against 4400.
    datev += "119,00;\"S\";\"\";;;\"\";1600;4400;\"\";0501;\"B-1\";\"\";;\"Barverkauf\"\r\n"
             "5950,00;\"S\";\"\";;;\"\";10000;4400;\"\";0601;\"RE-7\";\"\";;\"Honorar\"\r\n";
    TformImportAuswahl f(status, *dm, dialoge, bereich(1), 1, 2026);
    schnittstelleWaehlen(f, 2);
    // The entry-text box is shown for camt but hidden for this interface.
    EXPECT_FALSE(f.cbErfassungstext->isVisibleTo(&f));
    f.dateiGesetzt(schreiben(QStringLiteral("EXTF_Buchungsstapel.csv"), datev));
    ASSERT_EQ(f.lwBereiche->count(), 2) << f.lauf().unzugeordnet << " " << f.lbInfo->text().toStdString() << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    // The line of the area the window was opened for is checked; lines of other areas start
    // unchecked.
    EXPECT_EQ(f.lwBereiche->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(f.lwBereiche->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(f.lwBereiche->item(1)->text().startsWith(QStringLiteral("Rechnungsausgang  01/2026  06.01. - 06.01.  1")))
        << f.lwBereiche->item(1)->text().toStdString();
    ASSERT_TRUE(f.btImport->isEnabled());
    f.btImport->click();
    ASSERT_TRUE(f.importiert()) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    // Only the checked cash-book row was imported, so the pool holds one row, booked to area 1.
    EXPECT_EQ(poolZeilen(), 1);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT BuchungsBereich FROM Erfassungen_Import")).toInt(), 1);
}

// The learning-entry window: a rule made quickly from a pool line's payee,
// a second one for the same condition refused, the rule deleted in the list.
TEST_F(ImportAuswahlTest, LerneintragFenster)
{
    // Rules are read from the archive for the current client number, so the count sees what the
    // window saved.
    auto anzahl = [this] { return LernSpeicher(dm->Archiv()).regeln(status.MNr).size(); };
    {
        TformLernEintraege f(status, *dm, dialoge);
        // Execute runs the window's event loop and blocks, so the zero-delay timer drives the
        // window from inside that loop.
        QTimer::singleShot(0, &f, [&] {
            EXPECT_FALSE(f.lvRegeln->isVisibleTo(&f));
            EXPECT_EQ(f.edSuchtext1->text(), QStringLiteral("Telekom"));
            f.edKontoTs->setText(QStringLiteral("6805"));
            f.btAnfuegen->click();
        });
        // The padded payee arrives trimmed in edSuchtext1. In this quick mode the rule list stays
        // hidden, and the tax key "9" is passed through to the saved rule.
        EXPECT_TRUE(f.Execute(-1, QStringLiteral(" Telekom "), Suchfeld::Empfaenger, Betrag(), QStringLiteral("9")));
    }
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(LernSpeicher(dm->Archiv()).regeln(status.MNr)[0].Steuer, QStringLiteral("9"));
    // Opened without a prefilled search, the window lists the existing rule and loads its fields.
    TformLernEintraege f(status, *dm, dialoge);
    QTimer::singleShot(0, &f, [&] {
        ASSERT_EQ(f.lvRegeln->topLevelItemCount(), 1);
        EXPECT_EQ(f.edKontoTs->text(), QStringLiteral("6805"));
        f.btAnfuegen->click();   // the same condition again
        // The answer is queued before the delete click, because the delete asks for confirmation.
        dialoge.antworten({Antwort::Ja});
        f.btLoeschen->click();
        f.btSchliessen->click();
    });
    EXPECT_TRUE(f.Execute(-1));
    // Adding a rule for an existing condition is refused with a message, and the deletion then
    // leaves no rule.
    EXPECT_TRUE(dialoge.texte().contains(QStringLiteral("Ein Lerneintrag für den Suchtext ist bereits vorhanden!"))) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(anzahl(), 0);
}

// Leaving "Konto/TS:" proposes: a customer's name with the tax key locked,
// a supplier text key's text with its tax key locked, a general-ledger
// account's tax key open to change.
TEST_F(ImportAuswahlTest, LerneintragVorschlaegeAusKontoTs)
{
    TformLernEintraege f(status, *dm, dialoge);
    QTimer::singleShot(0, &f, [&] {
        // 20300 is a customer whose name is proposed as the text and whose tax key is locked.
        f.edKontoTs->setText(QStringLiteral("20300"));
        f.kontoTsVerlassen();
        EXPECT_EQ(f.edText->text(), QStringLiteral("Café am Markt"));
        EXPECT_FALSE(f.edSteuer->isEnabled());
        f.edText->clear();
        // A text key fills the text when the field is left; edText was cleared first so the check
        // sees the new proposal.
        f.edKontoTs->setText(QStringLiteral("MUEHLE"));
        f.kontoTsVerlassen();
        EXPECT_FALSE(f.edText->text().isEmpty());
        EXPECT_FALSE(f.edSteuer->isEnabled());
        // A general-ledger account leaves the tax key editable.
        f.edKontoTs->setText(QStringLiteral("4400"));
        f.kontoTsVerlassen();
        EXPECT_TRUE(f.edSteuer->isEnabled());
        EXPECT_FALSE(f.btTsAnlegen->isEnabled());   // no program around to create text keys
        f.btSchliessen->click();
    });
    f.Execute(-1, QStringLiteral("Café"), Suchfeld::Empfaenger);
}

// A customer's invoice paid by a statement line: imported, assigned by a
// rule, posted automatically, and the invoice is settled; the pool is empty.
TEST_F(ImportAuswahlTest, KontoauszugGleichtRechnungAus)
{
    // Account areas are loaded before saving, and month 3 is set because both the invoice and the
    // payment fall in March 2026.
    KontenbereicheLaden(status, dm->Stamm());
    status.ArbeitsMonat = 3;
    status.Kuerzel = QStringLiteral("AK");
    tBuchung rechnung;
    tBuchungsListenEintrag z;
    z.BuchungsbereichID = 4;
    z.BelegDatum = QDate(2026, 3, 2);
    z.Konto = 4400;
    z.GKonto = 20300;
    z.Betrag = 119.0_eur;
    z.Buchungsseite = QStringLiteral("E");
    z.Steuer = QStringLiteral("3");
    z.Buchungstext = QStringLiteral("Brot");
    z.Rechungsnummer = QStringLiteral("RE-12");
    rechnung.BuchungsListe << z;
    test::AllesAusgleichen ausgleich(status, *dm);
    // The invoice of 119,00 to customer 20300 with number RE-12 is saved in area 4 and becomes the
    // open item that the bank line must settle.
    ASSERT_TRUE(AktuelleBuchungSpeichern({status, *dm, dialoge, Ansicht::Erfassungen, 4}, rechnung, {}, ausgleich))
        << dialoge.texte().join(QLatin1Char('\n')).toStdString();

    const QString datei = pfad(QStringLiteral("auszug.sta"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An MT940-style statement with one credit of 119,00 whose purpose names RE-12 and the payer
    // CAFE AM MARKT.
    f.write(":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00003/001\r\n:60F:C260228EUR4830,55\r\n"
            ":61:2603090309CR119,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20RE-12?32CAFE AM MARKT\r\n-\r\n");
    f.close();
    const tBuchungsbereich bank = bereich(2);
    // The run uses bank area 2 and March 2026.
    Importlauf lauf(status, *dm, dialoge, {bank.BereichID, bank.Bereichsart, bank.Konto, bank.Bezeichnung}, 3, 2026, {1, 2, 3, 4, 5});
    ASSERT_TRUE(lauf.oeffnen());
    ASSERT_TRUE(lauf.analysieren(datei)) << lauf.info.toStdString();
    // The single statement line becomes one pool row.
    ASSERT_EQ(lauf.importieren(0, {}), 1);

    LernEingabe regel;
    regel.suchart = Suchfeld::Empfaenger;
    regel.suchtext = QStringLiteral("Cafe am Markt");
    regel.kontoTs = QStringLiteral("20300");
    int id = 0;
    // An empty returned text means the rule was saved.
    ASSERT_EQ(LernEintragSpeichern(status, *dm, regel, id), QString());
    // The rule matches the payee of the one pool row in area 2 and assigns it to 20300.
    EXPECT_EQ(LernEintraegeAnwenden(status, *dm, 2, 3, 2026), 1);

    // With the row assigned, posting settles RE-12 through the AllesAusgleichen answers and
    // empties the pool.
    const Verbuchungsstand v = PoolVerbuchen(status, *dm, dialoge, ausgleich, bank, true, true);
    EXPECT_EQ(v.gebucht, 1) << v.grund.toStdString();
    EXPECT_EQ(poolZeilen(), 0);
    // The invoice amount minus all payments on RE-12 rounds to zero, so the item is settled.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT ROUND(SUM(RechBetrag) - SUM(ZahlBetrag), 2) FROM OffenePosten "
                                                    "WHERE Konto=20300 AND Rechnungsnummer='RE-12'")).toDouble(),
              0.0);
    // The posted payment is one main booking in the bank area that has received a document number.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=2 AND Hauptbuchung<>0 "
                                                    "AND COALESCE(Belegnummer, '')<>''")).toInt(),
              1);
}
