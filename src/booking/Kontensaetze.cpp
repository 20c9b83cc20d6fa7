/*
 * Derives values from the account records: the display name an account form composes, whether a
 * form needs a bank connection, and a by-name column lookup for list rows.
 */
#include "booking/Kontensaetze.h"

#include "common/Kontenarten.h"

namespace kivo {

QString tKontoFormular::zusammengesetzteBezeichnung() const
{
    // Companies keep the name line unchanged; only persons have their name composed from parts.
    if (!Person)
        return Bezeichnung;
    // Each part is trimmed and added only when it is not blank. For example, Nachname " Weber ", a
    // blank Titel and Vorname "Anna" give "Weber, Anna".
    QString name = Nachname.trimmed();
    if (!Titel.trimmed().isEmpty())
        name += QLatin1Char(' ') + Titel.trimmed();
    if (!Vorname.trimmed().isEmpty())
        name += QStringLiteral(", ") + Vorname.trimmed();
    return name;
}

bool tKontoFormular::bankverbindungNoetig() const
{
    // Customers need one exactly when direct debit is set; every other account kind needs one
    // exactly when it is not set.
    return KontoArt == KontoArt::Kunde ? Bankeinzug : !Bankeinzug;
}

// Names are compared exactly and case-sensitively. ID, Nachname, Vorname, Titel and AngelegtVonMNr
// are not served here and, like any unknown name, yield an invalid QVariant.
QVariant PersonenkontoZeile::wert(const QString& feld) const
{
    if (feld == QStringLiteral("Konto")) return Konto;
    if (feld == QStringLiteral("Bezeichnung")) return Bezeichnung;
    if (feld == QStringLiteral("Strasse")) return Strasse;
    if (feld == QStringLiteral("PLZ")) return PLZ;
    if (feld == QStringLiteral("Ort")) return Ort;
    if (feld == QStringLiteral("Postfach")) return Postfach;
    if (feld == QStringLiteral("Telefonnummer")) return Telefonnummer;
    if (feld == QStringLiteral("Faxnummer")) return Faxnummer;
    if (feld == QStringLiteral("eMailAdresse")) return eMailAdresse;
    if (feld == QStringLiteral("Oeffentlich")) return Oeffentlich;
    if (feld == QStringLiteral("nOPOS")) return nOPOS;
    if (feld == QStringLiteral("nBankeinzug")) return nBankeinzug;
    if (feld == QStringLiteral("SkontoTage")) return SkontoTage;
    if (feld == QStringLiteral("SkontoSatz")) return SkontoSatz;
    if (feld == QStringLiteral("NettoTage")) return NettoTage;
    if (feld == QStringLiteral("Kundennummer")) return Kundennummer;
    if (feld == QStringLiteral("Kontonummer")) return Kontonummer;
    if (feld == QStringLiteral("Bankleitzahl")) return Bankleitzahl;
    if (feld == QStringLiteral("IBAN")) return IBAN;
    if (feld == QStringLiteral("BIC")) return BIC;
    if (feld == QStringLiteral("Verwendet")) return Verwendet;
    if (feld == QStringLiteral("geprueft")) return geprueft;
    return QVariant();
}

} // namespace kivo
