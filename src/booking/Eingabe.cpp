#include "booking/Eingabe.h"
#include "booking/Buchung.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace kivo {

QString AnsichtTabelle(Ansicht ansicht)
{
    switch (ansicht) {
    case Ansicht::ImportPool: return QStringLiteral("Erfassungen_Import");
    case Ansicht::DauerPool: return QStringLiteral("Erfassungen_DauerPool");
    case Ansicht::DauerVorlagen: return QStringLiteral("Erfassungen_Dauer");
    default: return QStringLiteral("Erfassungen");
    }
}

bool BetragAusText(const QString& text, double& betrag)
{
    betrag = 0.0;
    QString t = text.trimmed();
    t.remove(QLatin1Char('.'));
    const int komma = int(t.indexOf(QLatin1Char(',')));
    static const QRegularExpression ganz(QStringLiteral("^-?\\d+$"));
    if (komma < 0) {
        if (!ganz.match(t).hasMatch())
            return false;
        betrag = t.toLongLong() / 100.0;   // without a decimal sign the input counts in cents
        return true;
    }
    const QString vorne = t.left(komma);
    const QString hinten = t.mid(komma + 1);
    static const QRegularExpression nachkomma(QStringLiteral("^\\d{0,2}$"));
    if (!(vorne.isEmpty() || vorne == QStringLiteral("-") || ganz.match(vorne).hasMatch()) || !nachkomma.match(hinten).hasMatch())
        return false;
    bool ok = false;
    const double wert = (vorne + QLatin1Char('.') + (hinten.isEmpty() ? QStringLiteral("0") : hinten)).toDouble(&ok);
    if (!ok)
        return false;
    betrag = Runden2(wert);
    return true;
}

QDate DatumAusText(const QString& text, int arbeitsMonat, int arbeitsJahr)
{
    const QStringList teile = text.trimmed().split(QRegularExpression(QStringLiteral("[.,]")), Qt::KeepEmptyParts);
    if (teile.isEmpty() || teile.size() > 3)
        return QDate();
    bool ok = false;
    const int tag = teile[0].toInt(&ok);
    if (!ok)
        return QDate();
    int monat = arbeitsMonat;
    int jahr = arbeitsJahr;
    if (teile.size() > 1 && !teile[1].isEmpty()) {
        monat = teile[1].toInt(&ok);
        if (!ok)
            return QDate();
    }
    if (teile.size() > 2 && !teile[2].isEmpty()) {
        jahr = teile[2].toInt(&ok);
        if (!ok)
            return QDate();
        if (teile[2].size() <= 2)
            jahr += 2000;
    }
    return QDate(jahr, monat, tag);
}

double Runden2(double betrag)
{
    return std::round(betrag * 100.0) / 100.0;
}

QString BetragText(double betrag)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(betrag, 'f', 2);
}

} // namespace kivo
