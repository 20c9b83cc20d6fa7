/*
 * Looks up general-ledger and personal accounts in the archive, cooperation membership in the
 * company data file and place names by postcode in the reference file. Both readers with an output
 * record reset it first, so a miss leaves its defaults.
 */
#include "accounts/Konten.h"
#include "booking/OffenePostenSpeicher.h"
#include "storage/StammSpeicher.h"
#include "common/Kontenarten.h"
#include "storage/Abfrage.h"
#include "storage/Sichtbarkeit.h"

namespace kivo {

using storage::Abfrage;

bool SachkontoLesen(storage::Datenbank& archiv, const QString& kontoText, tSachkonto& konto)
{
    konto = tSachkonto();
    bool ok = false;
    // Text that is not a whole number returns false at once, before the "kb" default below is
    // applied.
    const int nummer = kontoText.trimmed().toInt(&ok);
    if (!ok)
        return false;
    const bool gefunden = KontenSpeicher(archiv).sachkontoLesen(nummer, konto);
    // The "kb" default is set even when the account was not found.
    if (konto.Steuerbereich.isEmpty())
        konto.Steuerbereich = QStringLiteral("kb");
    return gefunden;
}

bool PersonenkontoLesen(storage::Datenbank& archiv, const QString& mnr, int konto, tPersonenkonto& e)
{
    e = tPersonenkonto();
    return KontenSpeicher(archiv).personenkontoLesen(mnr, konto, e);
}

QString KontoBezeichnungLesen(storage::Datenbank& archiv, const QString& mnr, int konto)
{
    tSachkonto s;
    // A general-ledger account with an empty name falls through to the personal account of the
    // same number.
    if (SachkontoLesen(archiv, QString::number(konto), s) && !s.Bezeichnung.isEmpty())
        return s.Bezeichnung;
    tPersonenkonto p;
    if (PersonenkontoLesen(archiv, mnr, konto, p))
        return p.Bezeichnung;
    return QString();
}

bool KontoVorhanden(storage::Datenbank& archiv, const QString& mnr, int konto)
{
    tSachkonto s;
    tPersonenkonto p;
    // The general-ledger lookup runs first; the personal account is only read when it fails.
    return SachkontoLesen(archiv, QString::number(konto), s) || PersonenkontoLesen(archiv, mnr, konto, p);
}

bool KontoInKooperation(storage::Datenbank& daten, int konto)
{
    return OffenePostenSpeicher(daten).inKooperation(konto);
}

tKontoZVDaten KontoZVDatenLesen(storage::Datenbank& archiv, const QString& mnr, int konto)
{
    return KontenSpeicher(archiv).zvDatenLesen(mnr, konto);
}

QString OrtZurPLZ(storage::Datenbank& stamm, const QString& plz)
{
    // A blank postcode returns empty without a lookup; otherwise the trimmed code is looked up.
    if (plz.trimmed().isEmpty())
        return QString();
    return storage::StammSpeicher(stamm).ortZurPLZ(plz.trimmed());
}

} // namespace kivo
