// The DATEV master data name a partner's main bank connection and a foreign
// partner's country; the export's hints give a replaced character once and
// every line that loses something on its own.
#include "AbschlussFixture.h"
#include "transfer/DatevExport.h"

#include <QDir>
#include <QStringDecoder>

namespace kivo::test {

class DatevStammdatenTest : public AbschlussFixture {
protected:
    void SetUp() override
    {
        AbschlussFixture::SetUp();
        status.Firma.DatevBeraternummer = 1001;
        status.MNr = QStringLiteral("50240");
        ziel = pfad(QStringLiteral("datev"));
    }
    // A bank row of the company's partner.
    void bank(int id, int konto, const char* iban)
    {
        dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, BIC, Bankleitzahl, Kontonummer, "
                                               "AbweichenderKontoinhaber, geprueft) VALUES (?, '50240', ?, ?, '', '', '', '', -1)"),
                                {id, konto, QString::fromLatin1(iban)});
    }
    // A booked row against the partner with the given receipt number.
    void buchung(int gkonto, const QString& beleg)
    {
        buchen(2, 1800, QDate(2026, 1, 12), 10.0, "E");
        dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET GKonto=?, Belegnummer=? WHERE ID=(SELECT MAX(ID) FROM Erfassungen)"),
                               {gkonto, beleg});
    }
    bool exportieren(DatevErgebnis& e)
    {
        return DatevExportieren(status, *dm, dialoge, QDate(2026, 1, 1), QDate(2026, 1, 31), ziel, DatevAblauf{}, e);
    }
    // The master-data lines by account, split at ";" (the tested columns hold no ";").
    QHash<int, QStringList> stamm()
    {
        QFile f(QDir(ziel).filePath(QStringLiteral("EXTF_Stammdaten_20260101_20260131.csv")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringDecoder cp1252("windows-1252");
        QHash<int, QStringList> zeilen;
        for (const QString& z : QString(cp1252.decode(f.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(2)) {
            QStringList w = z.split(QLatin1Char(';'));
            for (QString& wert : w)
                wert.remove(QLatin1Char('"'));
            zeilen.insert(w[0].toInt(), w);
        }
        return zeilen;
    }
    QString ziel;
};

TEST_F(DatevStammdatenTest, HauptbankverbindungUndLand)
{
    dm->Archiv().skriptAusfuehren(QStringLiteral(
        "INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr, PLZ, Ort) VALUES (12000, 'Alpenhof', -1, '50240', '6020', 'Innsbruck');"
        "INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr, PLZ, Ort) VALUES (12001, 'Seeblick', -1, '50240', '8001', 'Zürich');"
        "INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr, PLZ, Ort) VALUES (12002, 'Dorfladen', -1, '50240', '01067', 'Dresden');"
        "INSERT INTO KontoZVDaten (MNr, Konto, StandardBankVerbindung, OPOS, Bankeinzug) VALUES ('50240', 12001, 8, -1, 0);"
        "INSERT INTO KontoZVDaten (MNr, Konto, StandardBankVerbindung, OPOS, Bankeinzug) VALUES ('50240', 12002, 9, -1, 0);"));
    bank(7, 12001, "DE89370400440532013000");
    bank(8, 12001, "CH9300762011623852957");   // the main connection, the second row
    bank(9, 12002, "DE02120300000000202051");
    bank(10, 12000, "AT611904300234573201");
    for (int konto : {12000, 12001, 12002})
        buchung(konto, QStringLiteral("B1"));
    DatevErgebnis e;
    ASSERT_TRUE(exportieren(e)) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    const QHash<int, QStringList> s = stamm();
    ASSERT_EQ(s.size(), 3);
    // "Land" (column 20): from the main (else the first) IBAN.
    EXPECT_EQ(s[12000][19], QStringLiteral("AT"));
    EXPECT_EQ(s[12001][19], QStringLiteral("CH"));
    EXPECT_EQ(s[12002][19], QStringLiteral("DE"));
    // "Kennz. Haupt-Bankverb." of the connections (columns 49 and 60).
    EXPECT_EQ(s[12001][44], QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(s[12001][48], QString());
    EXPECT_EQ(s[12001][59], QStringLiteral("1"));
    EXPECT_EQ(s[12002][48], QStringLiteral("1"));
}

TEST_F(DatevStammdatenTest, ErsetztesZeichenEinmalVerloreneZeilenEinzeln)
{
    dm->Archiv().skriptAusfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr) VALUES (12000, 'K', -1, '50240');"));
    for (int i = 1; i <= 5; ++i)
        buchung(12000, QStringLiteral("26_01_%1").arg(i));
    buchung(12000, QStringLiteral("R#17"));                        // "#" is left out
    buchung(12000, QString(20, QChar(0xC4)));                      // "AE" twenty times, cut at 36
    DatevErgebnis e;
    ASSERT_TRUE(exportieren(e));
    QStringList texte;
    for (const DatevHinweis& h : e.hinweise)
        texte << h.text();
    ASSERT_EQ(texte.size(), 3) << texte.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texte[0], QStringLiteral("Belegfeld 1: \"_\" als \"-\" übernommen in 5 Zeilen (z. B. \"26_01_1\" als \"26-01-1\")"));
    EXPECT_TRUE(texte[1].contains(QStringLiteral("Belegfeld 1 \"R#17\" als \"R17\" übernommen"))) << texte[1].toStdString();
    EXPECT_TRUE(texte[2].contains(QStringLiteral("als \"%1\" übernommen").arg(QStringLiteral("AE").repeated(18)))) << texte[2].toStdString();
}

} // namespace kivo::test
