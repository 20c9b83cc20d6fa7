#include "booking/ErfassungenSpeicher.h"
#include "reports/Auswertungen.h"
#include "reports/Buchungsberichte.h"
#include "reports/Kassenexport.h"
#include "reports/Listenberichte.h"
#include "reports/PdfAusgabe.h"
#include "storage/Datenbank.h"
#include "BuchungsFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace kivo;

namespace {

// What pdftotext reads from the PDF, pages separated by form feeds.
QString pdfText(const QString& pfad)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pfad, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString& pfad)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pfad});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

Zeilenquelle aus(const QList<ErfassungsZeile>& zeilen)
{
    return [zeilen](const std::function<void(const ErfassungsZeile&)>& besuchen) {
        for (const auto& z : zeilen)
            besuchen(z);
    };
}

ErfassungsZeile zeile(int konto, int gkonto, qint64 cent, const char* seite, bool haupt = true, int art = 1)
{
    ErfassungsZeile z;
    z.Belegdatum = QDate(2026, 3, 10);
    z.Konto = konto;
    z.GKonto = gkonto;
    z.Betrag = Cent(cent);
    z.Buchungsseite = QString::fromLatin1(seite);
    z.Hauptbuchung = haupt;
    z.Bereichsart = art;
    z.Buchungstext = QStringLiteral("Text");
    return z;
}

} // namespace

class BerichteTest : public test::BuchungsFixture {
protected:
    int m_naechste = 1;

    void SetUp() override
    {
        BuchungsFixture::SetUp();
        dm->ADOConnection_LogVerbinden();
    }

    void buchen(int bereich, const QDate& tag, int konto, int gkonto, qint64 cent, const char* seite, const QString& text = QStringLiteral("Verkauf"))
    {
        ErfassungsZeile z;
        z.BuchungsID = m_naechste++;
        z.BuchungsBereich = bereich;
        z.Belegdatum = tag;
        z.Konto = konto;
        z.GKonto = gkonto;
        z.Betrag = Cent(cent);
        z.Buchungsseite = QString::fromLatin1(seite);
        z.Buchungstext = text;
        z.Belegnummer = QStringLiteral("B%1").arg(z.BuchungsID);
        z.ErstelltAm = QDateTime(tag, QTime(9, 0)).addSecs(z.BuchungsID);
        z.ErstelltVon = QStringLiteral("AK");
        ErfassungenSpeicher(dm->Daten()).einfuegen(ErfassungenSpeicher::kGebucht, z);
    }
    QString pdf(const Bericht& b)
    {
        const QString ziel = pfad(QStringLiteral("bericht.pdf"));
        QString fehler;
        EXPECT_TRUE(BerichtAlsPdf(b, ziel, fehler)) << fehler.toStdString();
        return ziel;
    }
    tBuchungsbereich kasse()
    {
        tBuchungsbereich b;
        b.BereichID = 1;
        b.Konto = 1600;
        b.Bereichsart = 1;
        b.Bezeichnung = QStringLiteral("Kasse");
        return b;
    }
};

// Money areas: the opening balance split by sign, a running balance that
// only main rows on the area's account move, red below zero, and the sums.
TEST_F(BerichteTest, GeldkontenLaufenderSaldoUndSummen)
{
    Berichtskopf kopf = BerichtskopfFuer(status, QStringLiteral("Kasse"));
    const Bericht b = GeldkontenBericht(kopf, 1600, Cent(-2000),
                                        aus({zeile(1600, 8400, 1000, "E"), zeile(4400, 8400, 500, "E", false), zeile(1600, 4900, 300, "A")}));
    ASSERT_EQ(b.zeilen.size(), 3);
    EXPECT_EQ(b.anfang[0].zellen[3].text, QStringLiteral("0,00"));
    EXPECT_EQ(b.anfang[0].zellen[6].text, QStringLiteral("20,00"));
    EXPECT_EQ(b.zeilen[0].zellen[7].text, QStringLiteral("-10,00"));
    EXPECT_TRUE(b.zeilen[0].zellen[7].rot);
    // The split part shows neither date nor balance and is italic on silver.
    EXPECT_TRUE(b.zeilen[1].zellen[0].text.isEmpty());
    EXPECT_TRUE(b.zeilen[1].zellen[7].text.isEmpty());
    EXPECT_TRUE(b.zeilen[1].kursivGrau);
    EXPECT_EQ(b.zeilen[2].zellen[7].text, QStringLiteral("-13,00"));
    // Addition: 0 + 10 receipts, 20 + 3 payments; the end balance 13 in the payments column.
    EXPECT_EQ(b.summe[0].zellen[3].text, QStringLiteral("10,00"));
    EXPECT_EQ(b.summe[0].zellen[6].text, QStringLiteral("23,00"));
    EXPECT_EQ(b.summe[1].zellen[6].text, QStringLiteral("13,00"));
    EXPECT_TRUE(b.summe[1].zellen[3].text.isEmpty());
}

// Invoice areas: the signed amount (a credit note of an outgoing-invoice
// area in red) and the tax-class subtotals by the accounts a row touches.
TEST_F(BerichteTest, RechnungenVorzeichenUndSteuerklassen)
{
    const Berichtskopf kopf = BerichtskopfFuer(status, QStringLiteral("RA"));
    const Bericht ra = RechnungenBericht(kopf, 4, aus({zeile(20110, 4400, 11900, "E", true, 4), zeile(20110, 4400, 5000, "A", true, 4),
                                                       zeile(20110, 4300, 10700, "E", true, 4), zeile(20110, 4125, 2000, "E", true, 4)}));
    EXPECT_EQ(ra.zeilen[0].zellen[3].text, QStringLiteral("119,00"));
    EXPECT_EQ(ra.zeilen[1].zellen[3].text, QStringLiteral("-50,00"));
    EXPECT_TRUE(ra.zeilen[1].zellen[3].rot);
    QMap<QString, QString> summen;
    for (const auto& z : ra.summe)
        summen[z.zellen[5].text] = z.zellen[3].text;
    EXPECT_EQ(summen[QStringLiteral("USt-allgemein")], QStringLiteral("119,00"));
    EXPECT_EQ(summen[QStringLiteral("Gutschriften USt-allgemein")], QStringLiteral("50,00"));
    EXPECT_EQ(summen[QStringLiteral("USt-ermäßigt")], QStringLiteral("107,00"));
    EXPECT_EQ(summen[QStringLiteral("EG")], QStringLiteral("0,00"));
    // Costs: one sum only; the statistics title prints none.
    EXPECT_EQ(RechnungenBericht(kopf, 5, aus({zeile(4900, 94000, 1000, "A", true, 5)})).summe.size(), 1);
    EXPECT_TRUE(RechnungenBericht(BerichtskopfFuer(status, QStringLiteral("Kontenstatistik")), 3, aus({})).summe.isEmpty());
}

// The account sheet's left and right amounts: how the row moves the account
// (by its area's kind and side), in the columns the account reads it in.
TEST_F(BerichteTest, KontoblattSeitenNachTabelle)
{
    struct Fall {
        int konto;
        bool geld;
        int bereich, art, buchungsKonto, gkonto;
        const char* seite;
        qint64 links, rechts;
    };
    const Fall faelle[] = {
        {1600, true, 1, 1, 1600, 4400, "E", 100, 0},      // cash receipt
        {1600, true, 1, 1, 1600, 4400, "A", 0, 100},      // cash payment
        {12000, false, 2, 2, 1800, 12000, "E", 0, 100},   // customer pays into the bank
        {90010, false, 2, 2, 1800, 90010, "A", 0, 100},   // supplier paid from the bank
        {12000, false, 4, 4, 4400, 12000, "E", 100, 0},   // customer invoice
        {12000, false, 4, 4, 4400, 12000, "A", -100, 0},  // customer credit note
        {90010, false, 3, 3, 5400, 90010, "A", 100, 0},   // supplier invoice
        {90010, false, 3, 3, 5400, 90010, "E", -100, 0},  // supplier credit note
        {80010, false, 5, 5, 4900, 80010, "A", 100, 0},   // cost invoice
        {12000, false, 99, -1, 1390, 12000, "A", 0, 100}, // direct-debit run collects from the customer
        {90010, false, 99, -1, 1390, 90010, "E", 0, 100}, // payment run pays the supplier
        {90010, false, 99, -1, 3736, 90010, "E", 0, 3},   // discount received
        {1390, false, 99, -1, 1390, 90010, "E", 100, 0},  // the clearing account is credited by the run ...
        {1390, false, 2, 2, 1800, 1390, "A", 0, 100},     // ... and debited by the collector booking
        {4400, false, 4, 4, 4400, 12000, "E", 100, 0},    // revenue: a credit is "Einnahme"
        {5400, false, 3, 3, 5400, 90010, "A", 0, 100},    // expense: a debit is "Ausgabe"
    };
    for (const Fall& f : faelle) {
        ErfassungsZeile z = zeile(f.buchungsKonto, f.gkonto, qAbs(f.links) + qAbs(f.rechts), f.seite, true, f.art);
        z.BuchungsBereich = f.bereich;
        const KontoblattBetraege b = KontoblattSeiten(f.konto, f.geld, z);
        EXPECT_EQ(b.links, Cent(f.links)) << f.konto << " Bereich " << f.bereich << " Seite " << f.seite;
        EXPECT_EQ(b.rechts, Cent(f.rechts)) << f.konto << " Bereich " << f.bereich << " Seite " << f.seite;
    }
}

// The account sheet of a customer from the file to the PDF: the receipt in
// "Bezahlung", the name's apostrophe as a blank, "&" and umlauts as they are.
TEST_F(BerichteTest, KontoblattAlsPdf)
{
    dm->Archiv().ausfuehren(QStringLiteral("UPDATE Kunden SET Bezeichnung=? WHERE Konto=20110"), {QStringLiteral("O'Brien & Söhne")});
    status.Firma.Firmenname = QStringLiteral("Bäckerei & Co");
    buchen(1, QDate(2026, 3, 5), 1600, 20110, 10000, "E");
    buchen(1, QDate(2026, 3, 6), 1600, 20200, 7000, "E");
    buchen(1, QDate(2026, 4, 1), 1600, 20110, 5000, "E");
    const auto b = KontoblattErstellen(status, *dm, dialoge, ListenSicht{}, QStringLiteral("20110"), QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_TRUE(b.has_value());
    const QString text = pdfText(pdf(*b));
    EXPECT_TRUE(text.contains(QStringLiteral("Auswertungsbereich: 20110 - O Brien & Söhne"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bäckerei & Co")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bezahlung")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 1 von 1")));
    EXPECT_EQ(text.count(QStringLiteral("100,00")), 3) << text.toStdString();   // the row, the sum and the balance
    EXPECT_FALSE(text.contains(QStringLiteral("50,00")));                        // April is outside
    EXPECT_FALSE(text.contains(QStringLiteral("70,00")));                        // another customer

    dialoge.leeren();
    EXPECT_FALSE(KontoblattErstellen(status, *dm, dialoge, ListenSicht{}, QStringLiteral("GIBTSNICHT"), QDate(2026, 3, 1), QDate(2026, 3, 31)));
    ASSERT_FALSE(dialoge.meldungen().isEmpty());
    EXPECT_EQ(dialoge.meldungen().last().text, QStringLiteral("Der Textschlüssel \"GIBTSNICHT\" wurde nicht gefunden!"));
}

// A month of the cash area over several pages: "Seite n von N" on every
// page, the opening line on page 1 only, the end balance from all rows.
TEST_F(BerichteTest, BereichsdruckUeberMehrereSeiten)
{
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, ?, -150.0)"), {QDate(2026, 1, 1)});
    for (int i = 0; i < 150; ++i)
        buchen(1, QDate(2026, 3, 1 + i % 28), 1600, 8400, 100, "E");
    const Bericht b = BereichsdruckErstellen(status, *dm, ListenSicht{}, kasse(), QDate(2026, 3, 1), QDate(2026, 3, 31), 0);
    const QString text = pdfText(pdf(b));
    const QStringList seiten = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(seiten.size(), 3);
    const int n = int(seiten.size());
    for (int s = 0; s < n; ++s)
        EXPECT_TRUE(seiten[s].contains(QStringLiteral("Seite %1 von %2").arg(s + 1).arg(n))) << s;
    EXPECT_EQ(text.count(QStringLiteral("Anfangssaldo")), 1);
    EXPECT_TRUE(seiten[0].contains(QRegularExpression(QStringLiteral("0,00 +Anfangssaldo +150,00"))));
    EXPECT_TRUE(text.contains(QStringLiteral("vom 01.03.2026 bis 31.03.2026")));
    // 150 receipts of 1,00 against -150,00: the end balance is 0 and the last running balance too.
    EXPECT_TRUE(seiten.last().contains(QRegularExpression(QStringLiteral("150,00 +Addition +150,00"))));
    EXPECT_TRUE(pdfInfo(pfad(QStringLiteral("bericht.pdf"))).contains(QStringLiteral("595 x 842")));
}

// An empty period prints its header and "keine Daten"; a landscape template
// gives landscape pages; a folder that does not exist gives a message and no file.
TEST_F(BerichteTest, LeererZeitraumQuerformatUndFehlendesZiel)
{
    const Bericht leer = BereichsdruckErstellen(status, *dm, ListenSicht{}, kasse(), QDate(2025, 1, 1), QDate(2025, 1, 31), 0);
    const QString text = pdfText(pdf(leer));
    EXPECT_TRUE(text.contains(QStringLiteral("keine Daten")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 1 von 1")));

    const Bericht op = OPListeBericht(status, *dm, true, QDate(2026, 3, 31));
    EXPECT_TRUE(pdfInfo(pdf(op)).contains(QStringLiteral("842 x 595")));

    QString fehler;
    const QString ziel = pfad(QStringLiteral("fehlt/bericht.pdf"));
    EXPECT_FALSE(BerichtAlsPdf(leer, ziel, fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("gibt es nicht"))) << fehler.toStdString();
    EXPECT_FALSE(QFile::exists(ziel));
}

// The cash export: header lines, quoted texts written unchanged, Windows-1252
// bytes, a character it cannot hold replaced and named, CR LF, area 1 only.
TEST_F(BerichteTest, KassenexportBytes)
{
    buchen(1, QDate(2026, 3, 5), 1600, 8400, 11950, "E", QStringLiteral("Sagt \"ja\" ä € Ł"));
    buchen(3, QDate(2026, 3, 5), 5400, 94000, 1000, "A");
    buchen(1, QDate(2026, 3, 7), 1600, 8400, 100, "E");
    const QString ziel = pfad(QStringLiteral("export"));
    const KassenexportErgebnis e = KassenDatenExportieren(status, *dm, dialoge, ziel, QDate(2026, 3, 5), QDate(2026, 3, 5));
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.zeilen[0], 1);
    EXPECT_EQ(e.ersetzt, QStringList{QStringLiteral("Ł")});
    QFile f(ziel + QStringLiteral("/kasse.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray roh = f.readAll();
    const QList<QByteArray> zeilen = roh.split('\n');
    ASSERT_EQ(zeilen.size(), 3);   // header, one row, nothing after the last CR LF
    EXPECT_EQ(zeilen[0], QByteArray("_ID;BuchungsID;Belegdatum;Hauptbuchung;TSName;Konto;GKonto;Buchungstext;Betrag;Buchungsseite;Steuer;"
                                    "Belegnummer;NichtAufteilungskonto;Aufteilungsseite;ErstelltAm;ErstelltVon;LetzteAenderung;AenderungVon;"
                                    "Erfassungskennzeichen;AnzahlAenderungen\r"));
    EXPECT_TRUE(zeilen[1].startsWith("1;1;05.03.2026;True;\"\";1600;8400;\"Sagt \"ja\" \xE4 \x80 ?\";119,5;E;;\"B1\";"))
        << zeilen[1].toStdString();
    EXPECT_TRUE(zeilen[1].contains(";05.03.2026 09:00:01;\"AK\";;\"\";"));
    EXPECT_TRUE(zeilen[1].endsWith("\r"));
    QFile verlauf(ziel + QStringLiteral("/kasse_verlauf.csv"));
    ASSERT_TRUE(verlauf.open(QIODevice::ReadOnly));
    EXPECT_EQ(verlauf.readAll(), QByteArray("_ID;BuchungsID;Belegdatum;Hauptbuchung;TSName;Konto;GKonto;Buchungstext;Betrag;Buchungsseite;Steuer;"
                                            "Belegnummer;ErstelltAm;ErstelltVon;LetzteAenderung;AenderungVon\r\n"));

    // Users of status 2 may not export.
    status.UserStatus = 2;
    EXPECT_FALSE(KassenDatenExportieren(status, *dm, dialoge, ziel, QDate(2026, 3, 5), QDate(2026, 3, 5)).ok);
    EXPECT_EQ(dialoge.meldungen().last().text, QStringLiteral("Nur ein Admin-Benutzer darf Kassendaten exportieren!"));
}

// The bank collector list of a payment run: head lines, one line per
// transfer by recipient, the sum; a collector that is gone gives nothing.
TEST_F(BerichteTest, BankensammlerListe)
{
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO ZVBegleitschreiben (ID, AnBank, ErstelltAm, AusfuehrungsDatum, ErstellerBankleitzahl, "
                                          "ErstellerKontonummer, AusgefuehrtVon) VALUES (7, 'Sparkasse KölnBonn', ?, ?, '37050198', '1234567', 'Chefin')"),
                           {QDateTime(QDate(2026, 3, 9), QTime(10, 0)), QDate(2026, 3, 10)});
    for (const auto& [name, cent] : {std::pair{"Mühle & Co", 11900}, std::pair{"Bauer", 5000}})
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO ZVUeberweisungen (ID, Empfaenger, Rechnungsnummer, ZahlBetrag, IBAN, Belegdatum) "
                                              "VALUES (7, ?, 'R-1', ?, 'DE02120300000000202051', ?)"),
                               {QString::fromUtf8(name), double(cent) / 100.0, QDate(2026, 3, 1)});
    const auto b = BankensammlerBericht(status, *dm, 7);
    ASSERT_TRUE(b.has_value());
    const QString text = pdfText(pdf(*b));
    EXPECT_TRUE(text.contains(QStringLiteral("Sammler # 7")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sammler wird ausgeführt am: 10.03.2026")));
    EXPECT_LT(text.indexOf(QStringLiteral("Bauer")), text.indexOf(QStringLiteral("Mühle & Co")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Summe +169,00"))));
    EXPECT_FALSE(BankensammlerBericht(status, *dm, 8).has_value());
}

// A printed amount is never cut, a text takes the room the page has, and the
// PDF holds the letters as typed (no ligatures), so its words can be found.
TEST_F(BerichteTest, BetraegeUngekuerztTexteMitPlatzOhneLigaturen)
{
    Bericht b;
    b.kopf.berichtsname = QStringLiteral("Breitenprobe");
    b.vorlage.spalten = {{QStringLiteral("Datum"), 18, Ausrichtung::Mitte},
                         {QStringLiteral("Buchungstext"), 30, Ausrichtung::Links},
                         {QStringLiteral("Bemerkung"), 30, Ausrichtung::Links},
                         {QStringLiteral("Rechnungsbetrag brutto"), 10, Ausrichtung::Rechts}};
    const QString text = QStringLiteral("Kaffee und Waffeln für die offene Tafel, Lieferung 12/2026 Nr. 4711");
    b.zeilen << Berichtszeile::daten({QStringLiteral("10.03.2026"), text, QStringLiteral("kurz"), QStringLiteral("1.239.898,00")});
    b.summe << Berichtszeile::summe({QString(), QStringLiteral("Summe"), QString(), QStringLiteral("123.456.789.012,34")});
    QString gelesen = pdfText(pdf(b));
    EXPECT_TRUE(gelesen.contains(text)) << gelesen.toStdString();
    EXPECT_TRUE(gelesen.contains(QStringLiteral("1.239.898,00")));
    EXPECT_TRUE(gelesen.contains(QStringLiteral("123.456.789.012,34")));
    EXPECT_TRUE(gelesen.contains(QStringLiteral("Rechnungsbetrag brutto")));   // the heading as well

    // Too long for any page: the text gives way, the amounts stay whole.
    const QString lang = text.repeated(4);
    b.zeilen << Berichtszeile::daten({QStringLiteral("11.03.2026"), lang, lang, QStringLiteral("9.999.999,99")});
    gelesen = pdfText(pdf(b));
    EXPECT_TRUE(gelesen.contains(QStringLiteral("9.999.999,99"))) << gelesen.toStdString();
    EXPECT_TRUE(gelesen.contains(QStringLiteral("123.456.789.012,34")));
    EXPECT_TRUE(gelesen.contains(QStringLiteral("Kaffee und Waffeln")));
    EXPECT_FALSE(gelesen.contains(lang));
}
