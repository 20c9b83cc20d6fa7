// What a backup takes in: only sound databases of this installation, never
// the program's own leftover working files; what it refuses it names.
#include "backup/Datenbankpruefung.h"
#include "backup/Datensicherung.h"
#include "backup/Sicherungsarchiv.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "AppFixture.h"

#include <QDir>
#include <QFile>

using namespace kivo;

namespace {

QByteArray inhalt(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void anlegen(const QString& datei, const QByteArray& daten)
{
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(daten);
}

} // namespace

class SicherungVorpruefung : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        status.Bereich = QStringLiteral("b1");
        status.MNr = QStringLiteral("50240");
        dm->ADOConnection_LogVerbinden();
    }
    QString betrieb() { return storage::BetriebVerzeichnis(root(), QStringLiteral("b1"), QStringLiteral("50240")); }
    QString daten() { return storage::DatenDateiName(root(), QStringLiteral("b1"), QStringLiteral("50240")); }
    // The automatic backups replace their file: the case where a bad backup used to overwrite the last good one.
    bool automatisch(const QString& datei) { return SicherungErstellen(status, *dm, dialoge, datei, true, false); }
    QString letzteMeldung() { return dialoge.meldungen().isEmpty() ? QString() : dialoge.meldungen().last().text; }
};

// A damaged page in the middle of the company file: the backup fails naming
// the file, the good archive from before stays as it was, and the check of
// the data root reports the damage where it said "in Ordnung" before.
TEST_F(SicherungVorpruefung, BeschaedigteSeiteScheitertUndLaesstGuteSicherungStehen)
{
    {
        storage::Transaktion t(dm->Daten());
        for (int i = 1; i <= 3000; ++i)
            dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                                  "Betrag, Buchungsseite, Buchungstext) VALUES (?, 1, ?, -1, 1600, 8400, 10.0, 'E', ?)"),
                                   {i, QDate(2026, 3, 1), QString(120, QLatin1Char('x'))});
        t.bestaetigen();
    }
    const QString datei = pfad(QStringLiteral("sich/AutoSicherung_b1_Fr.dasi"));
    ASSERT_TRUE(automatisch(datei)) << letzteMeldung().toStdString();
    const QByteArray gut = inhalt(datei);
    const DatenbestandsBefund vorher = DatenbestandPruefen(root(), test::kPasswort);
    EXPECT_EQ(vorher.beschaedigt, 0) << vorher.zeilen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(vorher.zeilen.contains(QStringLiteral("Datenbank daten/b1/50240/daten.mdb: in Ordnung"))) << vorher.zeilen.join(QLatin1Char('\n')).toStdString();

    dm->AlleDatenbankenSchliessen();
    dm->ADOConnection_BereichTrennen();
    QFile db(daten());
    ASSERT_TRUE(db.open(QIODevice::ReadWrite));
    ASSERT_GT(db.size(), 200 * 4096);
    db.seek((db.size() / 2 / 4096) * 4096 + 1000);
    db.write(QByteArray(64, '\x5a'));
    db.close();

    EXPECT_FALSE(automatisch(datei));
    EXPECT_TRUE(letzteMeldung().contains(QStringLiteral("b1/50240/daten.mdb"))) << letzteMeldung().toStdString();
    EXPECT_TRUE(letzteMeldung().contains(QStringLiteral("beschädigt"))) << letzteMeldung().toStdString();
    EXPECT_EQ(inhalt(datei), gut);
    EXPECT_EQ(QDir(pfad(QStringLiteral("sich"))).entryList(QDir::Files), QStringList{QStringLiteral("AutoSicherung_b1_Fr.dasi")});

    const DatenbestandsBefund nachher = DatenbestandPruefen(root(), test::kPasswort);
    EXPECT_EQ(nachher.beschaedigt, 1) << nachher.zeilen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(nachher.zeilen.filter(QStringLiteral("daten/b1/50240/daten.mdb: Fehler")).size() == 1)
        << nachher.zeilen.join(QLatin1Char('\n')).toStdString();
}

// The program's own leftover working files stay out of the backup (the
// month file's unencrypted working copy used to fail every backup); a
// foreign database file fails it with its name and the real reason, not
// "another workstation is writing".
TEST_F(SicherungVorpruefung, ArbeitsdateienBleibenDraussenFremdeDatenbankWirdBenannt)
{
    const QStringList arbeitsdateien{
        QStringLiteral("Abschluss/kivo-online-daten.mdb"),
        QStringLiteral("Abschluss/kivo-online-daten-4711.mdb"),
        QStringLiteral("Abschluss/50240_2026.mdaten.tmp-4711"),
        QStringLiteral("daten.mdb.tmp-99"),
        QStringLiteral("zahlungen/.sepa-1f2e3d.tmp"),
    };
    for (const QString& name : arbeitsdateien)
        anlegen(betrieb() + QLatin1Char('/') + name, QByteArray("SQLite format 3").leftJustified(8192, '\0'));
    anlegen(betrieb() + QStringLiteral("/Abschluss/50240_2026.mdaten"), QByteArray("PK monatsdatei"));
    const QString datei = pfad(QStringLiteral("arbeit.dasi"));
    ASSERT_TRUE(SicherungErstellen(status, *dm, dialoge, datei, false, false)) << letzteMeldung().toStdString();
    QString fehler;
    const QStringList eintraege = SicherungsarchivEintraege(datei, fehler);
    for (const QString& name : arbeitsdateien)
        EXPECT_FALSE(eintraege.contains(QStringLiteral("b1/50240/") + name)) << name.toStdString();
    EXPECT_TRUE(eintraege.contains(QStringLiteral("b1/50240/Abschluss/50240_2026.mdaten")));
    EXPECT_TRUE(eintraege.contains(QStringLiteral("b1/50240/daten.mdb")));
    EXPECT_EQ(DatenbestandPruefen(root(), test::kPasswort).beschaedigt, 0);

    anlegen(betrieb() + QStringLiteral("/alt/Kasse 2019.mdb"), QByteArray("Standard Jet DB").leftJustified(8192, '\1'));
    EXPECT_FALSE(SicherungErstellen(status, *dm, dialoge, pfad(QStringLiteral("fremd.dasi")), false, false));
    EXPECT_TRUE(letzteMeldung().contains(QStringLiteral("b1/50240/alt/Kasse 2019.mdb"))) << letzteMeldung().toStdString();
    EXPECT_TRUE(letzteMeldung().contains(QStringLiteral("keine Datenbank oder das Datenbankkennwort ist falsch"))) << letzteMeldung().toStdString();
    EXPECT_FALSE(letzteMeldung().contains(QStringLiteral("anderer Arbeitsplatz"))) << letzteMeldung().toStdString();
    EXPECT_FALSE(QFileInfo::exists(pfad(QStringLiteral("fremd.dasi"))));
}
