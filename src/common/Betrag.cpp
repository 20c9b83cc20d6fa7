/*
 * Implements the cent-based amount. Rates and shares are computed exactly with a 128-bit
 * intermediate, and every one of them ends in GerundetTeilen with its named half rule. Doubles
 * from storage are brought to cents so that values lying within noise of a half count as halves.
 * Text output splits the magnitude into euros and two-digit cents with the sign in front, and
 * ausEingabe and ausEingabeStreng run through the one reader Lesen.
 */
#include "common/Betrag.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kivo {

namespace {

// Products of cents and rates need more than 64 bits before they are divided.
__extension__ typedef __int128 Gross;

// Integer division of a by b rounded by the rule (b != 0).
qint64 GerundetTeilen(Gross a, Gross b, Rundung rundung)
{
    // The sign is taken from the operands and the division runs on magnitudes, so both rules round
    // symmetrically about zero.
    const bool negativ = (a < 0) != (b < 0);
    const Gross za = a < 0 ? -a : a;
    const Gross nb = b < 0 ? -b : b;
    Gross q = za / nb;
    const Gross doppelterRest = (za % nb) * 2;
    // Comparing twice the remainder with the divisor finds the half exactly: 125/10 gives q 12 and
    // doubled remainder 10, which equals 10; Kaufmaennisch makes 13, while HalbGerade adds q%2 = 0
    // and keeps 12. For 135/10, q is 13 and q%2 = 1, giving 14.
    if (doppelterRest > nb)
        ++q;
    else if (doppelterRest == nb)
        q += rundung == Rundung::Kaufmaennisch ? 1 : (q % 2);
    return qint64(negativ ? -q : q);
}

} // namespace

Betrag Betrag::ausDouble(double wert)
{
    // NaN and infinities become zero.
    if (!std::isfinite(wert))
        return Betrag();
    const double x = wert * 100.0;
    const double unten = std::floor(x);
    // Noise of the multiplication is a few units of the last place; within
    // that a value counts as lying exactly on the half.
    const double toleranz = std::max(1e-9, std::fabs(x) * 1e-15);
    // 0.285 gives x = 28.4999…, floor 28, a distance to the half of about 1e-14, so the result is
    // 29. For -0.285, floor is -29 and the result is -29: halves go away from zero.
    if (std::fabs(x - unten - 0.5) <= toleranz)
        return Betrag(qint64(x >= 0 ? unten + 1.0 : unten));
    return Betrag(qint64(std::llround(x)));
}

QVariant Betrag::wert() const { return QVariant::fromValue(*this); }

Betrag Betrag::anteil(qint64 zaehler, qint64 nenner, Rundung rundung) const
{
    // A zero denominator yields a zero amount instead of dividing.
    if (nenner == 0)
        return Betrag();
    return Betrag(GerundetTeilen(Gross(m_cent) * zaehler, nenner, rundung));
}

Betrag Betrag::mitProzent(double prozent, Rundung rundung) const
{
    // The rate is taken in millionths: 1000 cent at 2 % is 1000·2000000 / 100000000 = 20 cent.
    const qint64 millionstel = std::llround(prozent * 1e6);
    return Betrag(GerundetTeilen(Gross(m_cent) * millionstel, Gross(100) * 1000000, rundung));
}

double Betrag::prozentVon(Betrag basis, Rundung rundung) const
{
    if (basis.m_cent == 0)
        return 0.0;
    // Percent times 100 as an integer gives two decimals: 25 of 1000 cent is 25·10000/1000 = 250,
    // which is 2.5.
    return double(GerundetTeilen(Gross(m_cent) * 10000, basis.m_cent, rundung)) / 100.0;
}

namespace {

QString MitTausendern(qint64 euro)
{
    QString ziffern = QString::number(euro);
    // Dots are inserted from the right every three digits: "1234567" becomes "1234.567" and then
    // "1.234.567".
    for (int i = int(ziffern.size()) - 3; i > 0; i -= 3)
        ziffern.insert(i, QLatin1Char('.'));
    return ziffern;
}

QString Formatieren(qint64 cent, bool tausender, QChar trenner)
{
    const bool negativ = cent < 0;
    // The magnitude is formatted and the sign is added in front, so -5 cent reads "-0,05".
    const quint64 betrag = negativ ? quint64(-cent) : quint64(cent);
    const qint64 euro = qint64(betrag / 100);
    const QString vorne = tausender ? MitTausendern(euro) : QString::number(euro);
    return (negativ ? QStringLiteral("-") : QString()) + vorne + trenner
        + QStringLiteral("%1").arg(int(betrag % 100), 2, 10, QLatin1Char('0'));
}

std::optional<Betrag> Lesen(const QString& roh, OhneKomma ohneKomma, bool streng)
{
    QString t = roh.trimmed();
    bool negativ = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negativ = true;
        t = t.mid(1);
    }
    // Only digits and dots before an optional comma with up to two decimals; the minus sign was
    // removed above.
    static const QRegularExpression form(QStringLiteral("^([0-9.]*)(,([0-9]{0,2}))?$"));
    const auto m = form.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // "12," counts as having a comma, with zero decimals.
    const bool mitKomma = m.capturedLength(2) > 0;
    QString vorne = m.captured(1);
    const QString hinten = m.captured(3);
    if (streng && vorne.contains(QLatin1Char('.'))) {
        static const QRegularExpression gruppen(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
        if (!gruppen.match(vorne).hasMatch())
            return std::nullopt;
    }
    vorne.remove(QLatin1Char('.'));
    // An empty text or a lone "-" is refused, but ",5" is read as 0,50.
    if (!mitKomma && vorne.isEmpty())
        return std::nullopt;
    // Leading zeros are dropped so that the 16-digit cap counts significant digits and keeps
    // toLongLong from overflowing.
    while (vorne.size() > 1 && vorne.startsWith(QLatin1Char('0')))
        vorne = vorne.mid(1);
    if (vorne.size() > 16)
        return std::nullopt;
    const qint64 ganz = vorne.isEmpty() ? 0 : vorne.toLongLong();
    const bool inCent = !mitKomma && ohneKomma == OhneKomma::Cent;
    // Euros are checked before they are multiplied by 100.
    if (!inCent && ganz > Betrag::kMaxCent / 100)
        return std::nullopt;
    // One decimal digit counts as tenths: "3,5" gives 350 cent.
    const qint64 nachkomma = hinten.isEmpty() ? 0 : hinten.toLongLong() * (hinten.size() == 1 ? 10 : 1);
    // In Cent mode "1234" stays 1234 cent, which is 12,34.
    const qint64 cent = inCent ? ganz : ganz * 100 + nachkomma;
    if (cent > Betrag::kMaxCent)
        return std::nullopt;
    return Betrag::ausCent(negativ ? -cent : cent);
}

} // namespace

QString Betrag::text() const { return Formatieren(m_cent, true, QLatin1Char(',')); }
QString Betrag::textMitPunkt() const { return Formatieren(m_cent, false, QLatin1Char('.')); }
QString Betrag::textOhneTausender() const { return Formatieren(m_cent, false, QLatin1Char(',')); }

std::optional<Betrag> Betrag::ausEingabe(const QString& text, OhneKomma ohneKomma) { return Lesen(text, ohneKomma, false); }
std::optional<Betrag> Betrag::ausEingabeStreng(const QString& text, OhneKomma ohneKomma) { return Lesen(text, ohneKomma, true); }

} // namespace kivo
