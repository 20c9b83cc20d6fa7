#include "payments/Bankdaten.h"
#include "storage/Abfrage.h"

#include <QRegularExpression>

namespace kivo {

using storage::Abfrage;

QString BanknameZurBankleitzahl(storage::Datenbank& stamm, const QString& bankleitzahl)
{
    const QString blz = bankleitzahl.trimmed();
    if (blz.isEmpty() || blz == QStringLiteral("-"))
        return QString();
    return stamm.einzelwert(QStringLiteral("SELECT Bankname FROM Banken WHERE Bankleitzahl=?"), {blz}).toString();
}

QString BICZurBankleitzahl(storage::Datenbank& stamm, const QString& bankleitzahl)
{
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    const QString blz = bankleitzahl.trimmed();
    if (!ziffern.match(blz).hasMatch())
        return QString();
    return stamm.einzelwert(QStringLiteral("SELECT BIC FROM Banken WHERE Bankleitzahl=?"), {blz}).toString();
}

bool KontoBankverbindungLesen(storage::Datenbank& archiv, const QString& mnr, int konto, bool istSachkonto,
                              tBankverbindung& e)
{
    e = tBankverbindung();
    QString sql;
    if (istSachkonto)
        sql = QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE MNr=? AND Konto=? ORDER BY ID");
    else
        sql = QStringLiteral("SELECT b.* FROM KontoBankverbindungen b, KontoZVDaten z WHERE b.MNr=? AND b.Konto=? "
                             "AND z.MNr=b.MNr AND z.Konto=b.Konto AND b.ID=z.StandardBankVerbindung");
    Abfrage a(archiv, sql);
    a.bindenAlle({mnr, konto});
    if (!a.naechste())
        return false;
    e.IBAN = a.text(QStringLiteral("IBAN")).trimmed();
    e.BIC = a.text(QStringLiteral("BIC")).trimmed();
    e.Kontonummer = a.text(QStringLiteral("Kontonummer")).trimmed();
    e.Bankleitzahl = a.text(QStringLiteral("Bankleitzahl")).trimmed();
    e.AbweichenderKontoinhaber = a.text(QStringLiteral("AbweichenderKontoinhaber")).trimmed();
    e.Geprueft = a.janein(QStringLiteral("geprueft"), false);
    return !e.Bankleitzahl.isEmpty() || !e.Kontonummer.isEmpty();
}

QList<tBank> BankenLesen(storage::Datenbank& stamm)
{
    storage::Abfrage a(stamm, QStringLiteral("SELECT BIC, Bankleitzahl, Bankname FROM Banken ORDER BY Bankleitzahl"));
    QList<tBank> banken;
    while (a.naechste())
        banken.append({a.text(0), a.text(1), a.text(2)});
    return banken;
}

} // namespace kivo
