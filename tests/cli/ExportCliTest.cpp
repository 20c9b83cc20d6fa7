// Exports for the advisory firm and the tax audit, and the journal chain,
// driven through the command-line program on a company with a closed quarter.
#include "cli/CliHilfen.h"
#include "booking/Seitenregel.h"
#include "import/SchnittstellenTestdaten.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

// Builds one company once per suite through the command-line program: account update, advisor
// number, an extra supplier with bank details, five bookings in three areas, and closings for
// January to March. SetUp copies it into each test's own folder. The tests check the DATEV batch
// against a field list and against the program's own import, the master-data file, the refusal of
// a line that cannot be exported, the GoBD export with xmllint and its column counts and balances,
// and the journal hash chain before and after a direct database edit. cp1252, felder and
// passtNicht are the parsing helpers these checks share.
QString cp1252(const QByteArray& roh)
{
    // The export's bytes are Windows-1252, so decoding them lets umlauts and the euro sign compare
    // as characters.
    QStringDecoder decoder("windows-1252");
    return decoder.decode(roh);
}

// The fields of a semicolon line with '"' as text encapsulator, and whether each was quoted.
QList<QPair<QString, bool>> felder(const QString& zeile)
{
    QList<QPair<QString, bool>> ergebnis;
    QString wert;
    bool inText = false, gequotet = false;
    // Semicolons split fields only outside quotes. Inside quotes a doubled quote yields one quote,
    // and a single quote ends the text. A field counts as quoted once a quote has opened in it.
    // Example: the line "a""b";1 gives a"b quoted and 1 unquoted.
    for (int i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile[i];
        if (inText) {
            if (c == QLatin1Char('"') && i + 1 < zeile.size() && zeile[i + 1] == QLatin1Char('"'))
                wert += zeile[++i];
            else if (c == QLatin1Char('"'))
                inText = false;
            else
                wert += c;
        } else if (c == QLatin1Char('"')) {
            inText = gequotet = true;
        } else if (c == QLatin1Char(';')) {
            ergebnis << qMakePair(wert, gequotet);
            wert.clear();
            gequotet = false;
        } else {
            wert += c;
        }
    }
    // The last field is added after the loop, so n semicolons outside quotes give n+1 fields, and
    // an empty line gives one empty unquoted field.
    ergebnis << qMakePair(wert, gequotet);
    return ergebnis;
}

// Why a value does not fit its column of the format description (empty: it fits).
QString passtNicht(const QStringList& f, const QString& wert, bool gequotet)
{
    // A field-list row is read by position: 1 the label used in failure output, 2 the type, 3 the
    // length, 4 the digits, 5 the decimals, 6 the required flag, 7 the date format, 8 the pattern.
    const QString typ = f[2];
    const int laenge = f[3].toInt(), stellen = f[4].toInt(), nachkomma = f[5].toInt();
    // An empty value passes unless the required column reads exactly "true"; its type is then not
    // checked.
    if (wert.isEmpty())
        return f[6] == QStringLiteral("true") ? QStringLiteral("Pflichtfeld leer") : QString();
    if (typ == QStringLiteral("string")) {
        // Texts must be quoted and numbers must not be, so a value written in the wrong form fails
        // even when its characters fit.
        if (!gequotet)
            return QStringLiteral("Text ohne Anführungszeichen");
        if (laenge > 0 && wert.size() > laenge)
            return QStringLiteral("länger als %1").arg(laenge);
        QString muster = f[8];
        // The pattern's \A and \z are turned into ^ and $ before matching. A pattern without
        // anchors may match any part of the value.
        muster.replace(QStringLiteral("\\A"), QStringLiteral("^")).replace(QStringLiteral("\\z"), QStringLiteral("$"));
        if (!muster.isEmpty() && !QRegularExpression(muster).match(wert).hasMatch())
            return QStringLiteral("passt nicht zu ") + f[8];
        return QString();
    }
    if (gequotet)
        return QStringLiteral("Zahl in Anführungszeichen");
    // Numbers get a pattern built from the field list. Decimal with 13 digits and 2 decimals gives
    // ^\d{1,11},\d{2}$, so 119,00 fits and 119.00 does not. A date format %d%m%Y has 3 percent
    // signs times 2, plus 2 for the year, making 8 digits. A type not listed leaves the pattern
    // empty, which matches any value.
    QString muster;
    if (typ == QStringLiteral("decimal"))
        muster = QStringLiteral("^\\d{1,%1},\\d{%2}$").arg(stellen - nachkomma).arg(nachkomma);
    else if (typ == QStringLiteral("integer"))
        muster = laenge > 0 ? QStringLiteral("^\\d{1,%1}$").arg(laenge) : QStringLiteral("^\\d+$");
    else if (typ == QStringLiteral("date"))
        muster = QStringLiteral("^\\d{%1}$").arg(f[7].count(QLatin1Char('%')) * 2 + (f[7].contains(QStringLiteral("%Y")) ? 2 : 0));
    else if (typ == QStringLiteral("boolean"))
        muster = QStringLiteral("^[01]$");
    return QRegularExpression(muster).match(wert).hasMatch() ? QString() : QStringLiteral("passt nicht zu ") + muster;
}

// Each test gets its own copy of the template in root, the login for it, and ziel as the export
// target.
class ExportCliTest : public CliTest {
protected:
    static void SetUpTestSuite()
    {
        // One company with a closed first quarter, built once and copied per test.
        vorlage = new QTemporaryDir;
        const QString r = vorlage->path() + QStringLiteral("/kivo");
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(r));
        const QStringList a = anmeldungFuer(r);
        // Each call gets the login arguments appended and must end with code 0. On failure the
        // message shows the command line and the error output.
        auto cli = [&a](QStringList argumente) {
            const Lauf l = kivoCli(argumente << a, "geheim\n");
            ASSERT_EQ(l.rc, 0) << argumente.join(QLatin1Char(' ')).toStdString() << ": " << l.err.toStdString();
        };
        cli({QStringLiteral("kontenupdate")});
        // Advisor number 1001 reappears in the batch header checked below.
        cli({QStringLiteral("firmendaten"), QStringLiteral("--datev-berater"), QStringLiteral("1001")});
        // Supplier 94100 with its IBAN and BIC is what the master-data checks later find in the
        // fourth line.
        cli({QStringLiteral("konto-anlegen"), QStringLiteral("--art"), QStringLiteral("lieferant"), QStringLiteral("--konto"),
             QStringLiteral("94100"), QStringLiteral("--name"), QString::fromUtf8("Mühle Süd"), QStringLiteral("--tsname"), QStringLiteral("MUEHLESUED"), QStringLiteral("--iban"),
             QStringLiteral("DE89370400440532013000"), QStringLiteral("--bic"), QStringLiteral("COBADEFFXXX")});
        // Columns: area, date, account, counter account, amount, side, tax key, text, invoice
        // number. The texts carry a quote, umlauts and a euro sign for the encoding and quoting
        // checks, and one text is very long.
        const QStringList buchungen[] = {
            {QStringLiteral("1"), QStringLiteral("12.01.2026"), QStringLiteral("1600"), QStringLiteral("4400"), QStringLiteral("119,00"),
             QStringLiteral("E"), QStringLiteral("3"), QString::fromUtf8("Verkauf Brötchen \"Sonntag\""), QString()},
            {QStringLiteral("1"), QStringLiteral("13.01.2026"), QStringLiteral("1600"), QStringLiteral("6815"), QStringLiteral("23,80"),
             QStringLiteral("A"), QStringLiteral("9"), QString::fromUtf8("Bürobedarf Mäppchen für 5 €"), QString()},
            {QStringLiteral("3"), QStringLiteral("05.02.2026"), QStringLiteral("5400"), QStringLiteral("90010"), QStringLiteral("1190,00"),
             QStringLiteral("A"), QStringLiteral("9"), QStringLiteral("Mehl"), QString::fromUtf8("R.4711 Mühle")},
            {QStringLiteral("2"), QStringLiteral("20.03.2026"), QStringLiteral("1800"), QStringLiteral("6300"), QStringLiteral("50,00"),
             QStringLiteral("A"), QStringLiteral("0"),
             QStringLiteral("Kontoführung erstes Quartal mit einem Buchungstext von mehr als sechzig Zeichen"), QString()},
            {QStringLiteral("3"), QStringLiteral("06.02.2026"), QStringLiteral("5400"), QStringLiteral("94100"), QStringLiteral("300,00"),
             QStringLiteral("A"), QStringLiteral("9"), QStringLiteral("Roggen"), QStringLiteral("S-17")},
        };
        for (const QStringList& b : buchungen) {
            QStringList argumente{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), b[0], QStringLiteral("--datum"), b[1],
                                  QStringLiteral("--konto"), b[2], QStringLiteral("--gkonto"), b[3], QStringLiteral("--betrag"), b[4],
                                  QStringLiteral("--seite"), b[5], QStringLiteral("--steuer"), b[6], QStringLiteral("--text"), b[7],
                                  QStringLiteral("--fragen"), QStringLiteral("ja")};
            // --rechnr is only passed when the last column has a value.
            if (!b[8].isEmpty())
                argumente << QStringLiteral("--rechnr") << b[8];
            cli(argumente);
        }
        // Closing each month of the quarter is what the batch header's closed flag and the closing
        // balances in the GoBD test rely on.
        for (const char* monat : {"01.2026", "02.2026", "03.2026"})
            cli({QStringLiteral("abschluss"), QStringLiteral("--monat"), QString::fromLatin1(monat), QStringLiteral("--fragen"),
                 QStringLiteral("ja")});
    }
    static void TearDownTestSuite()
    {
        delete vorlage;
        vorlage = nullptr;
    }
    void SetUp() override
    {
        // Every test works on its own copy, so the direct database edits of one test never reach
        // another.
        root = pfad(QStringLiteral("kivo"));
        test::VerzeichnisKopieren(vorlage->path() + QStringLiteral("/kivo"), root + QLatin1Char('/'));
        anmeldung = anmeldungFuer(root);
        ziel = pfad(QStringLiteral("export"));
    }
    Lauf cli(const QStringList& argumente) { return kivoCli(argumente + anmeldung, "geheim\n"); }
    std::unique_ptr<storage::Datenbank> daten()
    {
        return storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
    }
    // Always exports the first quarter into ziel; extra options such as --annehmen are appended.
    Lauf datevExport(const QStringList& mehr = {})
    {
        return cli(QStringList{QStringLiteral("datev-export"), QStringLiteral("--von"), QStringLiteral("01.01.2026"), QStringLiteral("--bis"),
                               QStringLiteral("31.03.2026"), QStringLiteral("--ziel"), ziel}
                   + mehr);
    }
    QByteArray datei(const QString& name) { return test::lesen(ziel + QLatin1Char('/') + name); }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline QTemporaryDir* vorlage = nullptr;
    QString root, ziel;
    QStringList anmeldung;
};

TEST_F(ExportCliTest, DatevBuchungsstapelPasstZurFeldlisteUndLiestSichZurueck)
{
    const Lauf l = datevExport();
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Die Kette ist intakt."))) << l.aus.toStdString();
    EXPECT_TRUE(datei(QStringLiteral("Journalkette_20260101_20260331.txt")).contains("letzter Hash "));
    const QByteArray roh = datei(QStringLiteral("EXTF_Buchungsstapel_20260101_20260331.csv"));
    EXPECT_TRUE(roh.contains("M\xE4" "ppchen f\xFC" "r 5 \x80"));   // Windows-1252: ä, ü and €
    // Lines are split on CRLF. The next check rules out a bare LF, which would otherwise stay
    // hidden inside a line.
    const QStringList zeilen = cp1252(roh).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_FALSE(QByteArray(roh).replace("\r\n", "").contains('\n'));
    // Two header lines plus one line for each of the five bookings.
    ASSERT_EQ(zeilen.size(), 2 + 5);

    const QStringList kopf = zeilen[0].split(QLatin1Char(';'));
    ASSERT_EQ(kopf.size(), 31);
    // Fields 10 to 15 hold the advisor number set in the template, the client number that also
    // names the data folder, the fiscal year start and the exported period.
    EXPECT_EQ(kopf.mid(10, 6), (QStringList{QStringLiteral("1001"), QStringLiteral("50240"), QStringLiteral("20260101"), QStringLiteral("4"),
                                            QStringLiteral("20260101"), QStringLiteral("20260331")}));
    EXPECT_EQ(kopf[20], QStringLiteral("1"));   // all three months closed
    const QStringList beispiel = cp1252(test::lesen(QStringLiteral(KIVO_TESTDATEN "/datev/EXTF_Buchungsstapel.csv"))).split(QStringLiteral("\r\n"));
    // The column-heading line must equal the reference file's second line once both are decoded.
    EXPECT_EQ(zeilen[1], beispiel[1]);

    // mid(1) drops the field list's heading row, leaving one row per batch column, 120 in all.
    QList<QStringList> feldliste;
    for (const QString& z : QString::fromUtf8(test::lesen(QStringLiteral(KIVO_TESTDATEN "/datev/extf_buchungsstapel_fields.csv")))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                .mid(1))
        feldliste << z.trimmed().split(QLatin1Char(';'));
    ASSERT_EQ(feldliste.size(), 120);
    qint64 summe = 0;
    // Each booking line must have all 120 columns and each value must fit its column. All
    // mismatches are reported, not just the first.
    for (const QString& z : zeilen.mid(2)) {
        const auto werte = felder(z);
        ASSERT_EQ(werte.size(), 120) << z.toStdString();
        for (int i = 0; i < 120; ++i) {
            const QString grund = passtNicht(feldliste[i], werte[i].first, werte[i].second);
            EXPECT_TRUE(grund.isEmpty()) << feldliste[i][1].toStdString() << " \"" << werte[i].first.toStdString() << "\": " << grund.toStdString();
        }
        // Column 0 is the unsigned amount and column 1 the S/H flag, with S counting as positive.
        // Example: 119,00 with S adds 11900 cents.
        const qint64 cent = Betrag::ausEingabe(werte[0].first, OhneKomma::Euro)->cent();
        summe += werte[1].first == QStringLiteral("S") ? cent : -cent;
    }
    // "S" debits the account column: as the booking's area reads its side.
    qint64 journal = 0;
    {
        const auto db = daten();
        storage::Abfrage a(*db, QStringLiteral("SELECT e.BuchungsBereich, b.Bereichsart, e.Buchungsseite, e.Betrag FROM Erfassungen e "
                                               "LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich"));
        while (a.naechste()) {
            // The journal side comes from KontoImSoll with the area and its kind, using -1 as the
            // kind's default. The two signed sums must match.
            const qint64 cent = Betrag::ausDouble(a.zahl(3)).cent();
            journal += KontoImSoll(int(a.ganzzahl(0)), int(a.ganzzahl(1, -1)), a.text(2)) ? cent : -cent;
        }
    }
    EXPECT_EQ(summe, journal);

    // Our own import of the format reads the same bookings back.
    QList<QString> gelesen;
    // The whole file is analysed once per month, and only rows dated in that month are kept, so
    // each booking is collected once whatever rows the analysis returns for other months.
    for (int monat = 1; monat <= 3; ++monat) {
        const test::Datei d = test::vorbereiten(2, datei(QStringLiteral("EXTF_Buchungsstapel_20260101_20260331.csv")));
        ImportKontext k;
        k.monat = monat;
        k.jahr = 2026;
        k.sollHaben = QStringLiteral("H");
        const CsvErgebnis e = CsvAnalyse(k, d.format, d.benoetigt, d.text);
        // Rows are reduced to date, debit account, credit account, cents, tax key and the text's
        // first 20 characters. For side E the account is the debit one.
        for (const StagingZeile& s : e.zeilen)
            if (s.belegdatum.month() == monat)
                gelesen << QStringLiteral("%1;%2;%3;%4;%5;%6")
                               .arg(s.belegdatum.toString(Qt::ISODate))
                               .arg(s.seite == QStringLiteral("E") ? s.konto : s.gkonto)
                               .arg(s.seite == QStringLiteral("E") ? s.gkonto : s.konto)
                               .arg(s.betrag.cent())
                               .arg(s.steuer.isEmpty() ? QStringLiteral("0") : s.steuer, s.buchungstext.left(20));
    }
    QList<QString> gebucht;
    const auto db = daten();
    storage::Abfrage a(*db, QStringLiteral("SELECT e.Belegdatum, e.Konto, e.GKonto, e.Betrag, e.Buchungsseite, e.Steuer, e.Buchungstext, "
                                           "e.BuchungsBereich, b.Bereichsart FROM Erfassungen e "
                                           "LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich"));
    while (a.naechste()) {
        const bool zugang = KontoImSoll(int(a.ganzzahl(7)), int(a.ganzzahl(8, -1)), a.text(4));
        // Bookings on counter account 4400 or account 5400 are expected back without a key, so
        // their stored key is compared as 0. The import side also maps an empty key to 0.
        const QString steuer = a.text(5) == QStringLiteral("0") || a.ganzzahl(2) == 4400 || a.ganzzahl(1) == 5400 ? QStringLiteral("0") : a.text(5);
        gebucht << QStringLiteral("%1;%2;%3;%4;%5;%6")
                       .arg(a.datum(0).toString(Qt::ISODate))
                       .arg(zugang ? a.ganzzahl(1) : a.ganzzahl(2))
                       .arg(zugang ? a.ganzzahl(2) : a.ganzzahl(1))
                       .arg(Betrag::ausDouble(a.zahl(3)).cent())
                       .arg(steuer, a.text(6).left(20));
    }
    // Both lists are sorted because the import and the query return rows in different orders.
    std::sort(gelesen.begin(), gelesen.end());
    std::sort(gebucht.begin(), gebucht.end());
    EXPECT_EQ(gelesen, gebucht);

    // The suppliers booked in the quarter are in the master data, with all 254 columns and the bank connection.
    const QStringList stamm = cp1252(datei(QStringLiteral("EXTF_Stammdaten_20260101_20260331.csv"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Two header lines plus the two suppliers booked in the quarter, 90010 and the new 94100.
    ASSERT_EQ(stamm.size(), 4);
    EXPECT_TRUE(stamm[0].startsWith(QStringLiteral("\"EXTF\";700;16;")));
    EXPECT_TRUE(stamm[2].startsWith(QString::fromUtf8("90010;\"Großhandel Nordring GmbH & Co. KG\"")));
    // The quoted fields are parsed with felder so that values compare without their quotes.
    const auto muehle = felder(stamm[3]);
    ASSERT_EQ(muehle.size(), 254);
    EXPECT_EQ(muehle[1].first, QString::fromUtf8("Mühle Süd"));
    EXPECT_EQ(muehle[44].first, QStringLiteral("DE89370400440532013000"));   // IBAN 1
    EXPECT_EQ(muehle[46].first, QStringLiteral("COBADEFFXXX"));              // SWIFT-Code 1
    EXPECT_EQ(muehle[48].first, QStringLiteral("1"));                        // its only connection is the main one
    EXPECT_EQ(muehle[19].first, QStringLiteral("DE"));                       // Land, as the reference file writes it
    // The country code must also be written quoted.
    EXPECT_TRUE(muehle[19].second);
}

TEST_F(ExportCliTest, NichtExportierbareZeileNurMitZustimmung)
{
    // A tax key that contradicts the revenue account's fixed one cannot go into the batch.
    daten()->ausfuehren(QStringLiteral("UPDATE Erfassungen SET Steuer='2' WHERE GKonto=4400"));
    Lauf l = datevExport();
    // Without consent the whole export is refused with code 1, and no batch file appears rather
    // than a batch with the line missing.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Automatikkonto 4400"))) << l.err.toStdString();
    EXPECT_FALSE(QDir(ziel).exists(QStringLiteral("EXTF_Buchungsstapel_20260101_20260331.csv")));
    // With --annehmen ja the export goes through and leaves the conflicting line out: two header
    // lines plus four bookings.
    l = datevExport({QStringLiteral("--annehmen"), QStringLiteral("ja")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(QString::fromLatin1(datei(QStringLiteral("EXTF_Buchungsstapel_20260101_20260331.csv"))).count(QStringLiteral("\r\n")), 2 + 4);
    // Without the firm's numbers nothing is written.
    ASSERT_EQ(cli({QStringLiteral("firmendaten"), QStringLiteral("--datev-berater"), QString()}).rc, 0);
    // The export still gives code 1 even though --annehmen ja is passed, so consent does not make
    // up for the cleared advisor number.
    EXPECT_EQ(datevExport({QStringLiteral("--annehmen"), QStringLiteral("ja")}).rc, 1);
}

TEST_F(ExportCliTest, GobdDatenueberlassungIstGueltig)
{
    const Lauf l = cli({QStringLiteral("gobd-export"), QStringLiteral("--jahr"), QStringLiteral("2026"), QStringLiteral("--ziel"), ziel});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // xmllint runs in ziel, so the relative DTD name in its arguments resolves there. The test
    // waits at most 30 seconds for it.
    QProcess xmllint;
    xmllint.setWorkingDirectory(ziel);
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"), QStringLiteral("gdpdu-01-08-2002.dtd"),
                                             QStringLiteral("index.xml")});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();

    // Every row has the columns index.xml declares for its file.
    QXmlStreamReader xml(datei(QStringLiteral("index.xml")));
    // Column elements are counted under the most recent URL, so each file's count relies on its
    // URL element coming before its columns.
    QHash<QString, int> spalten;
    QString url;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QStringLiteral("URL"))
            url = xml.readElementText();
        else if (xml.name() == QStringLiteral("VariablePrimaryKey") || xml.name() == QStringLiteral("VariableColumn"))
            ++spalten[url];
    }
    // Seven data files are declared, and each of their rows must have exactly the declared number
    // of fields.
    ASSERT_EQ(spalten.size(), 7);
    for (auto it = spalten.cbegin(); it != spalten.cend(); ++it) {
        const QString text = QString::fromUtf8(datei(it.key()));
        for (const QString& z : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            EXPECT_EQ(felder(z).size(), it.value()) << it.key().toStdString() << ": " << z.toStdString();
    }

    // The journal's movements per account equal the balances the closing wrote.
    QHash<int, qint64> bewegung;
    // In each journal row, 12 is the amount, 7 the area, 8 the area's kind, 11 the side, 9 the
    // account and 10 the counter account. The signed amount goes onto the account and its negative
    // onto the counter account.
    for (const QString& z : QString::fromUtf8(datei(QStringLiteral("Buchungsjournal.csv"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const auto f = felder(z);
        // The side read by the area and its kind, as the column description says.
        const qint64 cent = Betrag::ausEingabe(f[12].first, OhneKomma::Euro)->cent();
        const qint64 zugang = KontoImSoll(f[7].first.toInt(), f[8].first.toInt(), f[11].first) ? cent : -cent;
        bewegung[f[9].first.toInt()] += zugang;
        bewegung[f[10].first.toInt()] -= zugang;
    }
    const auto db = daten();
    for (int konto : {1600, 1800}) {
        const double salden = db->einzelwert(QStringLiteral("SELECT SUM(COALESCE(Einnahmen, 0)) - SUM(COALESCE(Ausgaben, 0)) FROM Salden "
                                                            "WHERE Konto=?"),
                                             {konto})
                                  .toDouble();
        // Balances come back as euros in a double. Multiplying by 100 and rounding gives cents
        // without a truncation error, e.g. 0.29 * 100 = 28.999… rounds to 29.
        EXPECT_EQ(bewegung.value(konto), qRound64(salden * 100)) << konto;
    }
    // The 1190,00 purchase from supplier 90010 is its only movement, taken off as counter account:
    // -119000 cents.
    EXPECT_EQ(bewegung.value(90010), -119000);   // the supplier's invoice
}

TEST_F(ExportCliTest, KetteIntaktUndNachDirektemEingriffGebrochen)
{
    const QStringList pruefen{QStringLiteral("pruefe-kette"), QStringLiteral("--jahr"), QStringLiteral("2026")};
    Lauf l = cli(pruefen);
    EXPECT_EQ(l.rc, 0) << l.aus.toStdString();
    // Five entries, one per booking of the template.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Einträge 1 bis 5"))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Die Kette ist intakt.")));
    // Changes the amount of the third booking directly in the database, outside the program.
    daten()->ausfuehren(QStringLiteral("UPDATE Erfassungen SET Betrag=1100 WHERE GKonto=90010 AND Konto=5400"));
    l = cli(pruefen);
    // Code 3 is returned for the broken chain, and the first differing entry is 3, the edited
    // booking.
    EXPECT_EQ(l.rc, 3);
    EXPECT_TRUE(l.aus.contains(QStringLiteral("erster abweichender Eintrag 3"))) << l.aus.toStdString();
}

} // namespace
