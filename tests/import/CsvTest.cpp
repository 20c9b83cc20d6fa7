#include "import/CsvImport.h"
#include "import/CsvLeser.h"
#include "import/Mt940Leser.h"
#include "storage/Stammdaten.h"
#include "TestHilfen.h"
#include "import/SchnittstellenTestdaten.h"

#include <QFile>

using namespace kivo;

using test::Datei;
using test::lesen;
using test::schnittstelle;
using test::vorbereiten;

// The reader's conversions of numbers, dates and fields.
TEST(Csv, Umwandlungen)
{
    const std::pair<const char*, qint64> betraege[] = {{"1.234,56", 123456}, {"-24,95", -2495}, {"", 0}, {"abc", 0}, {"5,5", 550}, {" 7 ", 700}};
    for (const auto& [text, cent] : betraege)
        EXPECT_EQ(CsvDezimal(QString::fromLatin1(text)), Cent(cent)) << text;
    const std::pair<const char*, QDate> daten[] = {
        {"2102", QDate(2018, 2, 21)}, {"210218", QDate(2018, 2, 21)}, {"21022018", QDate(2018, 2, 21)}, {"21.2.18", QDate(2018, 2, 21)},
        {"101", QDate(2018, 1, 1)},   {"30.02.2026", QDate()},         {"", QDate()},                    {"x", QDate()}};
    for (const auto& [text, datum] : daten)
        EXPECT_EQ(CsvDatum(QString::fromLatin1(text), 2018), datum) << text;
    EXPECT_EQ(CsvFelder(u"\"a;b\"; c ;\"d \"\"x\"\"\";", QLatin1Char(';')),
              (QStringList{QStringLiteral("a;b"), QStringLiteral("c"), QStringLiteral("d \"x\""), QString()}));
}

// A DATEV booking batch: the year comes from the header (both dates of one
// year, else refused); every booking of the file is kept, its side taken
// from the debit/credit column against the area's setting, the umlauts of
// the Windows-1252 file intact, and the area found by the account pair.
TEST(Csv, DatevBuchungsstapel)
{
    const QByteArray roh = lesen(QStringLiteral(KIVO_TESTDATEN "/datev/EXTF_Buchungsstapel.csv"));
    EXPECT_EQ(DatevCsvJahr(Mt940Text(roh)), 2018);
    const Datei d = vorbereiten(2, roh);
    ImportKontext k;
    k.bereichID = 3;
    k.monat = 2;
    k.jahr = 2018;
    k.sollHaben = QStringLiteral("S");
    k.bereichFuerKonten = [](int konto, int gkonto) { return konto == 10000 || gkonto == 10000 ? 4 : 0; };
    CsvErgebnis e = CsvAnalyse(k, d.format, d.benoetigt, d.text);
    ASSERT_TRUE(e.fehler.isEmpty());
    ASSERT_EQ(e.zeilen.size(), 2);
    EXPECT_EQ(e.statistik.gesamt, 2);
    EXPECT_EQ(e.statistik.von, QDate(2018, 2, 21));
    EXPECT_EQ(e.statistik.bis, QDate(2018, 2, 22));
    const StagingZeile& fachbuch = e.zeilen[0];
    EXPECT_EQ(fachbuch.betrag, Cent(2495));
    EXPECT_EQ(fachbuch.seite, QStringLiteral("E"));   // "H" is not the area's "S"
    EXPECT_EQ(fachbuch.konto, 1200);
    EXPECT_EQ(fachbuch.gkonto, 4940);
    EXPECT_EQ(fachbuch.steuer, QStringLiteral("8"));
    EXPECT_EQ(fachbuch.buchungstext, QStringLiteral("Fachbuch: Controlling für Dummies"));
    EXPECT_EQ(fachbuch.bereich, 0);
    const StagingZeile& honorar = e.zeilen[1];
    EXPECT_EQ(honorar.seite, QStringLiteral("E"));   // "S" matches: a payment, turned with the accounts
    EXPECT_EQ(honorar.konto, 8400);
    EXPECT_EQ(honorar.gkonto, 10000);
    EXPECT_EQ(honorar.rechnungsnummer, QStringLiteral("RE201802-135"));
    EXPECT_EQ(honorar.bereich, 4);

    // A closed month keeps its rows out; a header spanning two years is refused.
    k.monatAbgeschlossen = [](int m, int) { return m == 2; };
    EXPECT_TRUE(CsvAnalyse(k, d.format, d.benoetigt, d.text).zeilen.isEmpty());
    QString zweiJahre = d.text;
    zweiJahre.replace(QStringLiteral("20180201;20180228"), QStringLiteral("20181201;20190131"));
    e = CsvAnalyse(k, d.format, d.benoetigt, zweiJahre);
    EXPECT_TRUE(e.fehler.startsWith(QStringLiteral("Die Importdatei wurde abgelehnt, weil das Buchungsjahr"))) << e.fehler.toStdString();
    EXPECT_TRUE(e.zeilen.isEmpty());
}

// A bank's turnover list (Windows-1252, semicolons, German amounts): the
// open month's rows with the area's money account, positive amounts as
// receipts, the text by the area's choice; accounts barred or unknown are
// counted. A file whose columns do not fit is refused.
TEST(Csv, BankUmsaetze)
{
    const QByteArray roh = "Buchungstag;Valutadatum;Auftraggeber/Empf\xE4nger;Verwendungszweck;Betrag\r\n"
                           "02.03.2026;02.03.2026;M\xFCller GmbH;Rechnung 12;1.190,00\r\n"
                           "05.03.2026;06.03.2026;Stadtwerke;Abschlag M\xE4rz;-85,50\r\n"
                           "\r\n"
                           "01.04.2026;01.04.2026;Telekom;April;-19,99\r\n";
    const Datei d = vorbereiten(6, roh);
    ImportKontext k;
    k.bereichID = 2;
    k.bereichsart = 2;
    k.geldkonto = 1800;
    k.monat = 3;
    k.jahr = 2026;
    k.sollHaben = QStringLiteral("S");
    k.textwahlSichtbar = true;
    const std::pair<int, const char*> texte[] = {{0, "Müller GmbH"}, {1, "Rechnung 12"}, {3, "Müller GmbH Rechnung 12"}, {4, ""}};
    for (const auto& [wahl, text] : texte) {
        k.textwahl = wahl;
        const CsvErgebnis e = CsvAnalyse(k, d.format, d.benoetigt, d.text);
        ASSERT_EQ(e.zeilen.size(), 2);
        EXPECT_EQ(e.zeilen[0].buchungstext, QString::fromUtf8(text)) << wahl;
        EXPECT_EQ(e.statistik.gesamt, 3);
        EXPECT_EQ(e.statistik.importierbar, 2);
    }
    const CsvErgebnis e = CsvAnalyse(k, d.format, d.benoetigt, d.text);
    EXPECT_EQ(e.zeilen[0].konto, 1800);
    EXPECT_EQ(e.zeilen[0].seite, QStringLiteral("E"));
    EXPECT_EQ(e.zeilen[0].betrag, Cent(119000));
    EXPECT_EQ(e.zeilen[0].empfaenger, QStringLiteral("Müller GmbH"));
    EXPECT_EQ(e.zeilen[1].seite, QStringLiteral("A"));
    EXPECT_EQ(e.zeilen[1].betrag, Cent(8550));
    EXPECT_EQ(e.zeilen[1].verwendung, QStringLiteral("Abschlag März"));

    tImportFormat f;
    QList<tSpalte> definition, benoetigt;
    schnittstelle(6, f, definition);
    EXPECT_FALSE(SpaltenZuordnen(definition, UeberschriftenLesen(QStringLiteral("Datum;Text\r\n"), 1), true, benoetigt));
}

// Accounts from a file: unknown general-ledger accounts are dropped and
// counted, unknown personal accounts counted, barred accounts dropped as
// faulty, and rows whose accounts do not fit the area block the import.
TEST(Csv, KontenAusDerDatei)
{
    const QByteArray roh = "Datum;Buchungstext;Betrag;Soll/Haben;Konto;Gegenkonto;Empf\xE4nger;Belegnummer;Rechnungsnummer;Steuer\n"
                           "03.03.2026;B\xFCromaterial;-11,90;;1600;4930;;B1;;00\n"
                           "04.03.2026;Neu;-5,00;;1600;4999;;B2;;\n"
                           "05.03.2026;Kunde;20,00;;1600;10099;;B3;;\n"
                           "06.03.2026;Gesperrt;-1,00;;1600;1390;;B4;;\n"
                           "07.03.2026;Fremd;-2,00;;1600;1700;;B5;;\n";
    const Datei d = vorbereiten(3, roh);
    ImportKontext k;
    k.bereichID = 1;
    k.bereichsart = 1;
    k.geldkonto = 1600;
    k.monat = 3;
    k.jahr = 2026;
    k.sollHaben = QStringLiteral("S");
    k.gesperrteKonten = {1390};
    k.kontoVorhanden = [](int konto) { return konto == 1600 || konto == 4930 || konto == 1390 || konto == 1700; };
    k.geldkontoBereich = [](int konto) { return konto >= 1600 && konto <= 1899; };
    const CsvErgebnis e = CsvAnalyse(k, d.format, d.benoetigt, d.text);
    ASSERT_EQ(e.zeilen.size(), 5);
    EXPECT_EQ(e.statistik.neueSachkonten, 1);
    EXPECT_EQ(e.statistik.neuePersonenkonten, 1);
    EXPECT_EQ(e.statistik.fehlerhaft, 1);
    EXPECT_EQ(e.statistik.unpassend, 1);   // another money account in a cash area
    EXPECT_FALSE(e.statistik.importierbarOhneFehler());
    EXPECT_EQ(e.zeilen[0].konto, 1600);
    EXPECT_EQ(e.zeilen[0].gkonto, 4930);
    EXPECT_EQ(e.zeilen[0].seite, QStringLiteral("A"));
    EXPECT_EQ(e.zeilen[0].steuer, QStringLiteral("0"));
    EXPECT_EQ(e.zeilen[0].belegnummer, QStringLiteral("B1"));
    EXPECT_EQ(e.zeilen[1].gkonto, 0);
    EXPECT_EQ(e.zeilen[3].gkonto, 0);
}
