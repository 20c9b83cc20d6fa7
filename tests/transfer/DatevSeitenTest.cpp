// The DATEV booking batch debits and credits what the books do: one row per
// kind of booking, each line's debited account checked, and re-read per
// account the batch gives the program's balance of every account.
#include "AbschlussFixture.h"
#include "booking/KontosummenSpeicher.h"
#include "booking/Pruefungen.h"
#include "transfer/DatevExport.h"

#include <QDir>
#include <QHash>
#include <QStringDecoder>

namespace kivo::test {

namespace {

struct Fall {
    const char* was;
    int bereich, konto, gkonto;
    const char* seite;
    qint64 cent;
    int imSoll;   // the account the line debits
    bool haupt = true;
};

// Areas 3 (goods in), 4 (customer invoices) and 5 (costs) next to the
// fixture's cash (1, 1600) and bank (2, 1800); 99 is the program's own.
const Fall kFaelle[] = {
    {"Rechnung", 4, 4400, 12000, "E", 11900, 12000},
    {"Gutschrift", 4, 4400, 12000, "A", 1900, 4400},
    {"Lieferantenrechnung", 3, 5400, 90010, "A", 50000, 5400},
    {"Lieferantengutschrift", 3, 5400, 90010, "E", 5000, 90010},
    {"Kostenrechnung", 5, 4900, 80010, "A", 2380, 4900},
    {"Zahlungslauf", 99, 1390, 90010, "E", 43650, 90010},
    {"Skonto Zahlungslauf", 99, 3736, 90010, "E", 1350, 90010, false},
    {"Sammler des Zahlungslaufs", 2, 1800, 1390, "A", 43650, 1390},
    {"Bankeinzug", 99, 1390, 12000, "A", 10000, 1390},
    {"Sammler des Bankeinzugs", 2, 1800, 1390, "E", 10000, 1800},
    {"Aufteilung Hauptzeile", 3, 1590, 90020, "A", 30000, 1590},
    {"Aufteilung Zeile 1", 3, 5400, 1590, "A", 20000, 5400, false},
    {"Aufteilung Zeile 2", 3, 4930, 1590, "A", 10000, 4930, false},
    {"Kasse Einnahme", 1, 1600, 4400, "E", 2140, 1600},
    {"Kasse Ausgabe", 1, 1600, 4930, "A", 1190, 4930},
    {"Bank Zahlung an Lieferanten", 2, 1800, 90020, "A", 30000, 90020},
    {"Bank Zahlung des Kunden", 2, 1800, 12000, "E", 1500, 1800},
};

} // namespace

class DatevSeitenTest : public AbschlussFixture {
protected:
    void SetUp() override
    {
        AbschlussFixture::SetUp();
        dm->Daten().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (3, 0, 3, 'Wareneingang', -1, -1);"
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (4, 0, 4, 'Rechnungsausgang', -1, -1);"
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (5, 0, 5, 'Kosten', -1, -1);"));
        status.Firma.DatevBeraternummer = 1001;
        status.MNr = QStringLiteral("50240");
        int buchung = 0;
        for (const Fall& f : kFaelle) {
            if (f.haupt)
                ++buchung;
            dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                                  "Betrag, Buchungsseite, Steuer, Buchungstext) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?)"),
                                   {buchung, f.bereich, QDate(2026, 1, 10), f.haupt ? -1 : 0, f.konto, f.gkonto, double(f.cent) / 100,
                                    QString::fromLatin1(f.seite), QString::fromLatin1(f.was)});
        }
        KontosummenSpeicher(dm->Daten()).verwerfen();
    }

    // The batch's lines: amount in cents, "S"/"H", account, counter account.
    struct Zeile {
        qint64 cent;
        QString sh;
        int konto, gkonto;
    };
    QList<Zeile> stapel()
    {
        DatevErgebnis e;
        const QString ziel = pfad(QStringLiteral("datev"));
        EXPECT_TRUE(DatevExportieren(status, *dm, dialoge, QDate(2026, 1, 1), QDate(2026, 1, 31), ziel, DatevAblauf{}, e));
        QFile f(QDir(ziel).filePath(QStringLiteral("EXTF_Buchungsstapel_20260101_20260131.csv")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringDecoder cp1252("windows-1252");
        QList<Zeile> zeilen;
        for (const QString& z : QString(cp1252.decode(f.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(2)) {
            const QStringList w = z.split(QLatin1Char(';'));
            zeilen << Zeile{Betrag::ausEingabe(w[0], OhneKomma::Euro)->cent(), QString(w[1]).remove(QLatin1Char('"')), w[6].toInt(),
                            w[7].toInt()};
        }
        return zeilen;
    }
};

TEST_F(DatevSeitenTest, JedeZeileBelastetDasRichtigeKonto)
{
    const QList<Zeile> zeilen = stapel();
    ASSERT_EQ(zeilen.size(), int(std::size(kFaelle)));
    // The batch is written booking by booking, main row first, as the table is.
    for (int i = 0; i < zeilen.size(); ++i) {
        const Zeile& z = zeilen[i];
        const Fall& f = kFaelle[i];
        EXPECT_EQ(z.cent, f.cent) << f.was;
        EXPECT_EQ(z.sh == QStringLiteral("S") ? z.konto : z.gkonto, f.imSoll) << f.was << ": " << z.sh.toStdString();
    }
}

TEST_F(DatevSeitenTest, SaldoJeKontoAusDemStapelGleichDemProgramm)
{
    QHash<int, qint64> soll;
    for (const Zeile& z : stapel()) {
        const qint64 wert = z.sh == QStringLiteral("S") ? z.cent : -z.cent;
        soll[z.konto] += wert;
        soll[z.gkonto] -= wert;
    }
    // What a bookkeeper expects of these bookings.
    EXPECT_EQ(soll.value(1390), 0);    // both runs paid through their collectors
    EXPECT_EQ(soll.value(1590), 0);    // the split's clearing account
    EXPECT_EQ(soll.value(12000), 11900 - 1900 - 10000 - 1500);
    EXPECT_EQ(soll.value(90010), -50000 + 5000 + 43650 + 1350);
    EXPECT_EQ(soll.value(4400), -11900 + 1900 - 2140);
    EXPECT_EQ(soll.value(1800), -43650 + 10000 - 30000 + 1500);
    // The program's balance of every account, from the rows and from the daily sums.
    for (bool tagessummen : {false, true}) {
        if (tagessummen)
            KontosummenSpeicher(dm->Daten()).neuAufbauen();
        for (auto it = soll.cbegin(); it != soll.cend(); ++it) {
            const KontoSaldo s = KontoSaldoErmitteln(*dm, it.key(), QDate(2026, 1, 1), QDate(2026, 1, 31));
            EXPECT_EQ((s.Zugaenge - s.Abgaenge).cent(), it.value()) << it.key() << (tagessummen ? " Tagessummen" : " Zeilen");
        }
    }
}

} // namespace kivo::test
