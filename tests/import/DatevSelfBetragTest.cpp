#include "import/DatevSelfLeser.h"
#include "common/Betrag.h"
#include "TestHilfen.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kivo;

namespace {
QByteArray feld(QByteArray t, int breite) { return t.leftJustified(breite, ' ', true); }

// An EV01 medium of one booking data file holding the given records.
QString datentraeger(const QTemporaryDir& dir, const QByteArray& saetze)
{
    const QString ev01 = dir.filePath(QStringLiteral("EV01"));
    QFile v(ev01);
    EXPECT_TRUE(v.open(QIODevice::WriteOnly));
    v.write(feld(QByteArray(6, ' ') + "1234567" + "Berater  " + " " + "00001", 128)
            + feld(QByteArray("V00001") + "11" + "  " + "1234567" + "50240" + QByteArray(10, ' ') + "011225" + "310126", 128));
    QFile d(dir.filePath(QStringLiteral("ED00001")));
    EXPECT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(feld(QByteArray(10, ' ') + "1234567" + "50240" + QByteArray(6, ' ') + "011225" + "310126", 90) + "\r\nx1yx2y" + saetze);
    return ev01;
}
} // namespace

// Amounts beyond the money type (the most negative 64-bit number, a number
// too long for 64 bits, one cent above the largest amount) refuse the medium
// with the record named; the largest amount itself is read.
TEST(DatevSelfBetrag, AusserhalbDesBereichsAbgelehnt)
{
    for (const QByteArray& betrag : {QByteArray("-9223372036854775808"), QByteArray("+99999999999999999999"), QByteArray("+10000000000000000")}) {
        QTemporaryDir dir;
        DatevSelfLeser l;
        EXPECT_FALSE(l.VerwaltungsdateiLesen(datentraeger(dir, "+100a4400d3112e1600\x1C\xB3" "EUR\x1Cy" + betrag + "a4400d3112e1600\x1C\xB3" "EUR\x1Cy")))
            << betrag.constData();
        EXPECT_EQ(l.sFehler.join(QLatin1Char('|')), QStringLiteral("Datendatei #1, Buchungssatz 2: Der Betrag ist größer als der größte Betrag, den das "
                                                                   "Programm führt (999.999.999.999,99)."))
            << betrag.constData();
    }
    QTemporaryDir dir;
    DatevSelfLeser l;
    ASSERT_TRUE(l.VerwaltungsdateiLesen(datentraeger(dir, "-99999999999999a4400d3112e1600\x1C\xB3" "EUR\x1Cy"))) << l.sFehler.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(l.BuchungenLesen(0).size(), 1);
    EXPECT_EQ(l.BuchungenLesen(0)[0].Werte[DatevFeld::BetragMinus].vWert.value<Betrag>(), Cent(-Betrag::kMaxCent));
}
