/*
 * Looks up bank names, BICs and the bank directory in the reference store, and reads an account's
 * bank connection from the archive store with its text fields trimmed.
 */
#include "payments/Bankdaten.h"
#include "booking/KontenSpeicher.h"
#include "storage/StammSpeicher.h"

#include <QRegularExpression>

namespace kivo {


QString BanknameZurBankleitzahl(storage::Datenbank& stamm, const QString& bankleitzahl)
{
    // A blank code or a lone "-" counts as no bank code and gives an empty name without a lookup.
    const QString blz = bankleitzahl.trimmed();
    if (blz.isEmpty() || blz == QStringLiteral("-"))
        return QString();
    return storage::StammSpeicher(stamm).bankname(blz);
}

QString BICZurBankleitzahl(storage::Datenbank& stamm, const QString& bankleitzahl)
{
    // Only a code made entirely of digits is looked up: " 37040044 " passes after trimming, while
    // "" or "3704 0044" gives an empty BIC.
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    const QString blz = bankleitzahl.trimmed();
    if (!ziffern.match(blz).hasMatch())
        return QString();
    return storage::StammSpeicher(stamm).bic(blz);
}

bool KontoBankverbindungLesen(storage::Datenbank& archiv, const QString& mnr, int konto, bool istSachkonto,
                              tBankverbindung& e)
{
    // Reset first, so a false return leaves an empty connection instead of the caller's old
    // values.
    e = tBankverbindung();
    KontenSpeicher konten(archiv);
    tBankzeile zeile;
    // General-ledger accounts take the first stored row, and personal accounts take the row marked
    // as standard.
    if (istSachkonto) {
        const QList<tBankzeile> zeilen = konten.bankzeilenLesen(mnr, konto);
        if (zeilen.isEmpty())
            return false;
        zeile = zeilen.first();
    } else if (!konten.standardBankzeileLesen(mnr, konto, zeile)) {
        return false;
    }
    e.IBAN = zeile.IBAN.trimmed();
    e.BIC = zeile.BIC.trimmed();
    e.Kontonummer = zeile.Kontonummer.trimmed();
    e.Bankleitzahl = zeile.Bankleitzahl.trimmed();
    e.AbweichenderKontoinhaber = zeile.AbweichenderKontoinhaber.trimmed();
    e.Geprueft = zeile.Geprueft;
    // An IBAN with no bank code and no account number still returns false, although e keeps that
    // IBAN.
    return !e.Bankleitzahl.isEmpty() || !e.Kontonummer.isEmpty();
}

QList<tBank> BankenLesen(storage::Datenbank& stamm)
{
    QList<tBank> banken;
    for (const auto& b : storage::StammSpeicher(stamm).banken())
        banken.append({b.bic, b.bankleitzahl, b.bankname});
    return banken;
}

} // namespace kivo
