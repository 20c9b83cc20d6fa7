#include "import/CamtLeser.h"
#include "TestHilfen.h"

#include <QFile>

using namespace kivo;

namespace {

QByteArray fall(const char* name)
{
    QFile f(QStringLiteral(KIVO_TESTDATEN "/camt/faelle/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// CdtDbtInd gives the direction of a reversal too: a returned direct debit
// (CRDT with RvslInd) is a receipt naming the creditor that collected it, a
// reversed credit a payment; the statement then balances.
TEST(CamtFaelle, StornoNachBuchungsrichtung)
{
    QString fehler;
    const Mt940Datei d = CamtLesen(fall("storno_richtung.xml"), &fehler);
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    ASSERT_EQ(d.umsaetze.size(), 2);
    EXPECT_EQ(d.umsaetze[0].kennzeichen, QStringLiteral("RD"));
    EXPECT_TRUE(d.umsaetze[0].einnahme());
    EXPECT_EQ(d.umsaetze[0].feld(32), QStringLiteral("Stadtwerke Kassel"));
    EXPECT_EQ(d.umsaetze[0].feld(31), QStringLiteral("DE02520503530001234567"));
    EXPECT_EQ(d.umsaetze[1].kennzeichen, QStringLiteral("RC"));
    EXPECT_TRUE(d.umsaetze[1].ausgabe());
    EXPECT_EQ(d.umsaetze[1].feld(32), QStringLiteral("Fehlüberweisung Schmidt"));
    EXPECT_EQ(d.umsaetze[1].saldo, Cent(10500));
    EXPECT_TRUE(SaldoHinweise(d).isEmpty());
}

// A file that cannot be read right is refused whole with a German message
// naming the line and what is wrong; nothing of it is kept.
TEST(CamtFaelle, UnlesbaresGanzAbgelehnt)
{
    const struct {
        const char* datei;
        const char* text;
    } faelle[] = {
        {"betrag_zu_gross.xml", "Zeile 5 nicht lesbar: der Betrag \"9999999999999999.99\""},
        {"summe_zu_gross.xml", "Zeile 5 nicht lesbar: die Summe der Umsätze übersteigt den größten Betrag"},
        {"abgeschnitten.xml", "unvollständig: sie endet in Zeile 6"},
        {"waehrung_usd.xml", "Währung \"USD\""},
    };
    for (const auto& f : faelle) {
        QString fehler;
        const Mt940Datei d = CamtLesen(fall(f.datei), &fehler);
        EXPECT_TRUE(d.umsaetze.isEmpty()) << f.datei;
        EXPECT_TRUE(d.schlusssalden.isEmpty()) << f.datei;
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.text))) << f.datei << ": " << fehler.toStdString();
        EXPECT_FALSE(fehler.contains(QLatin1String("Premature"))) << f.datei;
    }
    // Deeper nesting than a statement has is refused at once, however deep it goes.
    const QByteArray tief = "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt><Stmt>"
        + QByteArray("<Ntry>").repeated(200000);
    QString fehler;
    EXPECT_TRUE(CamtLesen(tief, &fehler).umsaetze.isEmpty());
    EXPECT_TRUE(fehler.contains(QStringLiteral("tiefer verschachtelt"))) << fehler.toStdString();
}

// A batch line takes name, IBAN and BIC from the same transaction (the first
// that names the party), not the name of one and the account of another.
TEST(CamtFaelle, SammlerParteiAusEinerTransaktion)
{
    const Mt940Datei d = CamtLesen(fall("sammler_parteien.xml"));
    ASSERT_EQ(d.umsaetze.size(), 1);
    EXPECT_EQ(d.umsaetze[0].feld(32), QStringLiteral("Erste Zahlerin"));
    EXPECT_EQ(d.umsaetze[0].feld(31), QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(d.umsaetze[0].feld(30), QStringLiteral("COBADEFFXXX"));
}

// An account given as Othr/Id keeps its number; the owner's organisation id
// (Ownr/Id/OrgId/Othr/Id, Dbtr/Pty/Id/OrgId/Othr/Id) is no account.
TEST(CamtFaelle, KontoAlsOthrId)
{
    const Mt940Datei d = CamtLesen(fall("konto_othr.xml"));
    ASSERT_EQ(d.umsaetze.size(), 1);
    EXPECT_EQ(d.umsaetze[0].kontonummer, QStringLiteral("0012071953"));
    EXPECT_EQ(d.umsaetze[0].feld(31), QStringLiteral("4711000"));
    EXPECT_EQ(d.umsaetze[0].feld(32), QStringLiteral("Kunde"));
}
