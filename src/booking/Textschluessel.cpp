/*
 * Reads text keys and applies them to a booking line: TSKontoEingabe resolves a typed entry to a
 * key or an account, and TextschluesselAnwenden copies a key's fields into the mask, placing the
 * first split account where ErstesAufteilungskontoAlsKonto allows it.
 */
#include "booking/Textschluessel.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Betrag.h"
#include "booking/MaskenPruefung.h"
#include "booking/Pruefungen.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;

bool TextschluesselLesen(storage::TDataModule1& dm, const QString& name, tTextschluessel& ts)
{
    // Resets the key first so that a failed read leaves a default key rather than stale fields.
    ts = tTextschluessel();
    return TextschluesselSpeicher(dm.Archiv()).lesen(name, ts);
}

bool ErstesAufteilungskontoAlsKonto(const tTextschluessel& ts, int bereichsart)
{
    if (ts.Aufteilungskonten.isEmpty())
        return false;
    return bereichsart == 5 || bereichsart == -1 || ((bereichsart == 3 || bereichsart == 4) && ts.ErstesAufteilungskontoHauptkonto);
}

bool TSKontoEingabe(storage::TDataModule1& dm, const QString& mnr, const QString& eingabe, TSKontoErgebnis& ergebnis)
{
    ergebnis = TSKontoErgebnis();
    const QString text = eingabe.trimmed();
    if (text.isEmpty())
        return false;
    tTextschluessel ts;
    // A name match wins over a number, so a key named "1200" yields its own account, not account
    // 1200.
    if (TextschluesselLesen(dm, text, ts)) {
        ergebnis.TSName = ts.TSName;
        ergebnis.Konto = ts.Konto;
        return true;
    }
    bool ok = false;
    const int konto = text.toInt(&ok);
    // Zero, negative and non-numeric entries are no account.
    if (!ok || konto <= 0)
        return false;
    const bool vorhanden = SachOderPersonenkontoVorhanden(dm, mnr, konto);
    if (vorhanden)
        ergebnis.Konto = konto;
    return vorhanden;
}

void TextschluesselAnwenden(const tTextschluessel& ts, int bereichsart, bool neueBuchung, const QDate& belegdatum, MaskenInhalt& m,
                            const ManuelleEingabe& eingabe, const QDateTime& jetzt)
{
    m.TSName = ts.TSName;
    // A key without account clears the counter account; the account column is left as it is unless
    // the first split account goes there.
    m.GKonto = ts.Konto != 0 ? QString::number(ts.Konto) : QString();
    if (ErstesAufteilungskontoAlsKonto(ts, bereichsart))
        m.Konto = QString::number(ts.Aufteilungskonten.first());
    if (neueBuchung)
        m.Betrag = ts.Betrag.text();
    m.Seite = ts.Buchungsseite;
    m.Steuer = ts.Steuer;
    m.Buchungstext = BuchungstextMitPlatzhaltern(ts.Buchungstext, belegdatum, jetzt, eingabe);
}

QStringList TextschluesselZumKonto(storage::TDataModule1& dm, int konto)
{
    return TextschluesselSpeicher(dm.Archiv()).zumKonto(konto);
}

} // namespace kivo
