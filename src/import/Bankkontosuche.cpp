/*
 * Assigns counter accounts to imported statement lines by matching the other side's bank details
 * against the bank rows stored for accounts. angabe brings a side into one form, and passt
 * compares two such forms. KontoZurBankverbindung needs one account to fit, and
 * GegenKontoAusBankverbindungHolen applies this to each open pool row.
 */
#include "import/Bankkontosuche.h"
#include "booking/KontenSpeicher.h"
#include "import/ImportSpeicher.h"
#include "import/Importlauf.h"
#include "import/Mt940Leser.h"
#include "payments/Sepa.h"

#include <QHash>

namespace kivo {

namespace {

struct Bankangabe {
    QString iban, blz, konto;
};

// One side as IBAN and, where it can be told, as bank code and account number.
Bankangabe angabe(const QString& bankleitzahl, const QString& kontonummer, const QString& iban)
{
    Bankangabe a;
    const QString k = IBANNormalisieren(kontonummer);
    a.iban = IBANNormalisieren(iban);
    // An account number that is itself a valid IBAN serves as the IBAN when none is given;
    // otherwise a non-empty number is kept with the bank code.
    if (a.iban.isEmpty() && IBANGueltig(k))
        a.iban = k;
    else if (!k.isEmpty()) {
        a.blz = bankleitzahl.trimmed();
        a.konto = k;
    }
    // A German IBAN is split into bank code and account number, so it can match a side given only
    // in that form.
    if (a.konto.isEmpty() && a.iban.startsWith(QLatin1String("DE")))
        std::tie(a.blz, a.konto) = Mt940Konto(a.iban);
    return a;
}

bool passt(const Bankangabe& a, const Bankangabe& b)
{
    if (!a.iban.isEmpty() && a.iban == b.iban)
        return true;
    return !a.konto.isEmpty() && !b.konto.isEmpty() && !a.blz.isEmpty() && BankverbindungGleich(a.blz, a.konto, b.blz, b.konto);
}

} // namespace

int KontoZurBankverbindung(const QList<std::pair<int, tBankzeile>>& zeilen, const QString& bankleitzahl, const QString& kontonummer)
{
    const Bankangabe gesucht = angabe(bankleitzahl, kontonummer, QString());
    if (gesucht.iban.isEmpty() && gesucht.konto.isEmpty())
        return 0;
    int gefunden = 0;
    for (const auto& [konto, zeile] : zeilen) {
        if (!passt(gesucht, angabe(zeile.Bankleitzahl, zeile.Kontonummer, zeile.IBAN)))
            continue;
        // Example: rows of accounts 1000 and 2000 both fit, so reaching 2000 returns 0; several
        // rows of account 1000 alone give 1000.
        if (gefunden != 0 && gefunden != konto)
            return 0;
        gefunden = konto;
    }
    return gefunden;
}

int GegenKontoAusBankverbindungHolen(storage::Datenbank& daten, storage::Datenbank& archiv, const QString& mnr, int bereichID, int monat,
                                     int jahr, bool kontonameAlsText)
{
    KontenSpeicher konten(archiv);
    const QList<std::pair<int, tBankzeile>> bankzeilen = konten.bankzeilenDesBetriebs(mnr);
    if (bankzeilen.isEmpty())
        return 0;
    ImportSpeicher pool(daten);
    // Names are cached per account, so each is fetched once.
    QHash<int, QString> namen;
    int zugeordnet = 0;
    for (const ImportSpeicher::OffeneBankzeile& z : pool.zeilenOhneGegenkonto(bereichID, monat, jahr)) {
        const int konto = KontoZurBankverbindung(bankzeilen, z.bankleitzahl, z.kontonummer);
        if (konto == 0)
            continue;
        if (kontonameAlsText && !namen.contains(konto))
            namen.insert(konto, konten.personenkontoName(konto));
        const QString name = namen.value(konto);
        // The name is passed only when asked for and not empty.
        pool.gegenkontoAusBankverbindung(z.ID, konto, kontonameAlsText && !name.isEmpty() ? &name : nullptr);
        ++zugeordnet;
    }
    return zugeordnet;
}

} // namespace kivo
