#include "import/Bankkontosuche.h"
#include "import/ImportSpeicher.h"
#include "import/Mt940Import.h"
#include "import/Mt940Leser.h"
#include "AppFixture.h"
#include "storage/DbFehler.h"

#include <QFileInfo>

using namespace kivo;

class ImportPoolTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
    }
    qint64 zahl(const QString& sql) { return dm->Daten().einzelwert(sql).toLongLong(); }
};

// A statement file goes into the pool whole or not at all: a write failing
// part-way leaves the pool and the record of imported files as they were, and
// the next run takes every row. A row the table refuses does not keep the
// store from writing the next one.
TEST_F(ImportPoolTest, GanzOderGarNicht)
{
    const Mt940Datei d = Mt940Lesen(":20:STARTUMS\r\n:25:37050198/12071953\r\n:28C:00003/001\r\n:60F:C260228EUR100,00\r\n"
                                    ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Rechnung 12?32M\xDCLLER GMBH\r\n"
                                    ":61:2603050305D19,99NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20Telefon M\xE4rz?32TELEKOM\r\n"
                                    ":61:2603060306D5,00NMSCNONREF\r\n:86:105?00LASTSCHRIFT\r\n:62F:C260306EUR175,01\r\n-\r\n");
    const Bankstatistik bank = Mt940Analyse(d, 2026, 3, QStringLiteral("12071953")).value(0);
    ASSERT_EQ(bank.importierbar, 3);
    const QFileInfo quelle(QStringLiteral("auszug.sta"));
    const auto importieren = [&] { return Mt940InPool(dm->Daten(), 2, 1800, d, bank, 2026, 3, 0, QStringLiteral("AK"), quelle).zeilen; };

    dm->Daten().setzeSchreibfehlerNach(2);
    EXPECT_THROW(importieren(), storage::DbFehler);
    dm->Daten().setzeSchreibfehlerNach(-1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ImportierteDateien")), 0);

    EXPECT_EQ(importieren(), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE BuchungsID = ID AND Hauptbuchung <> 0")), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ImportierteDateien")), 1);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT mt940_Empfaenger FROM Erfassungen_Import WHERE Betrag = 100")).toString(),
              QStringLiteral("MÜLLER GMBH"));

    ImportSpeicher speicher(dm->Daten());
    ImportPoolZeile z;
    z.bereich = 2;
    z.belegdatum = QDate(2026, 3, 9);
    z.seite = QStringLiteral("EA");   // one letter at most
    EXPECT_THROW(speicher.einfuegen(z), storage::DbFehler);
    z.seite = QStringLiteral("E");
    const int id = speicher.einfuegen(z);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE Buchungsseite = 'E' AND ID = %1").arg(id)), 1);
}

// The other side of a statement line found among the company's bank rows:
// by IBAN, by bank code and account number with or without leading zeros, a
// German IBAN on one side against bank code and account number on the other;
// nothing when rows of two accounts fit.
TEST(Bankkontosuche, KontoZurBankverbindung)
{
    const auto zeile = [](const char* iban, const char* blz, const char* konto) {
        tBankzeile z;
        z.IBAN = QString::fromLatin1(iban);
        z.Bankleitzahl = QString::fromLatin1(blz);
        z.Kontonummer = QString::fromLatin1(konto);
        return z;
    };
    const QList<std::pair<int, tBankzeile>> zeilen{
        {70001, zeile("DE89 3704 0044 0532 0130 00", "", "")},
        {70002, zeile("", "12030000", "202051")},
        {70003, zeile("AT611904300234573201", "", "")},
        {10004, zeile("", "50010517", "5319")},
        {70005, zeile("", "50010517", "0000005319")},
        {10006, zeile("", "76026000", "9999")},
        {10006, zeile("DE75512108001245126199", "", "")},
    };
    const struct {
        const char* blz;
        const char* konto;
        int erwartet;
    } faelle[] = {
        {"COBADEFFXXX", "DE89370400440532013000", 70001}, // IBAN as in the bank row
        {"37040044", "532013000", 70001},                 // bank code and account against the row's German IBAN
        {"12030000", "0000202051", 70002},                // leading zeros
        {"BYLADEM1001", "DE02120300000000202051", 70002}, // German IBAN against bank code and account
        {"", "at61 1904 3002 3457 3201", 70003},          // foreign IBAN, spaces and case
        {"50010517", "5319", 0},                          // two accounts fit
        {"76026000", "9999", 10006},                      // two rows of one account
        {"", "DE75512108001245126199", 10006},
        {"12030000", "202052", 0},
        {"", "", 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(KontoZurBankverbindung(zeilen, QString::fromLatin1(f.blz), QString::fromLatin1(f.konto)), f.erwartet) << f.blz << " " << f.konto;
}
