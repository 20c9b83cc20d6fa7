/*
 * Builds and keeps the split list of a booking line. AufteilungskontenLaden reads the line's
 * amount, puts the replaced account with the full amount into row 0 and looks up the clearing
 * account. It then hands the list to AufteilungskontenErgaenzen, which appends the area's and the
 * text key's split accounts without duplicates and pads the list to two rows.
 * AufteilungDurchRechnen keeps row 0 as the remainder of the other rows.
 * AufteilungskontenBestuecken gives areas without split accounts the chart's template inside one
 * transaction.
 */
#include "booking/Aufteilung.h"
#include "booking/BereicheSpeicher.h"
#include "storage/StammSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "booking/Eingabe.h"
#include "booking/Textschluessel.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

namespace kivo {


namespace {

// Result of an account lookup. For a personal account, sachkonto stays false and steuer stays
// empty.
struct KontoInfo {
    bool sachkonto = false;
    QString name;
    QString steuer;   // fixed tax key of a general-ledger account
};

// The general-ledger table is asked first. Only when it has no such account is the number read as
// a personal account, so a number found in both gets the ledger's name and tax key.
KontoInfo kontoInfo(storage::TDataModule1& dm, int konto)
{
    KontoInfo info;
    KontenSpeicher konten(dm.Archiv());
    if (tSachkonto s; konten.sachkontoLesen(konto, s)) {
        info.sachkonto = true;
        info.name = s.Bezeichnung;
        info.steuer = s.Steuer;
        return info;
    }
    info.name = konten.personenkontoName(konto);
    return info;
}

// A missing name gives a fixed placeholder. In invoice areas the counter account is added: name
// "Miete" with gkonto 1200 gives "Miete (1200)".
QString zeilenText(const KontoInfo& info, int bereichsart, int gkonto)
{
    if (info.name.isEmpty())
        return QStringLiteral("< Aufteilung ohne Konto >");
    if (IstRechnungsbereich(bereichsart))
        return QStringLiteral("%1 (%2)").arg(info.name).arg(gkonto);
    return info.name;
}

// Rows are compared on Konto only, so an account offered by both the area and the key appears
// once. A new row takes the text of a default Betrag as its amount and the account's fixed tax
// key.
void anfuegen(storage::TDataModule1& dm, int bereichsart, int gkonto, int konto, QList<AufteilungsZeile>& zeilen)
{
    for (const auto& z : zeilen)
        if (z.Konto == konto)
            return;
    const KontoInfo info = kontoInfo(dm, konto);
    zeilen << AufteilungsZeile{konto, Betrag().text(), info.steuer, zeilenText(info, bereichsart, gkonto)};
}

} // namespace

AufteilungsStart AufteilungskontenLaden(storage::TDataModule1& dm, const ProgrammStatus& status, const tBuchungsbereich& bereich, int konto,
                                   int gkonto, const QString& betrag, const QString& steuer, const tTextschluessel* ts)
{
    AufteilungsStart start;
    Betrag wert;
    // An unreadable or zero amount returns the default start: gestartet false, no rows and no
    // clearing account.
    if (!BetragAusText(betrag, wert) || wert.istNull())
        return start;
    start.gestartet = true;
    start.nichtAufteilungskonto = konto;
    start.kontoErsetzt = IstRechnungsbereich(bereich.Bereichsart);
    // Invoice areas replace the account column, all others the counter account. The replaced
    // number is what row 0 describes.
    const int ersetzt = start.kontoErsetzt ? konto : gkonto;
    const KontoInfo info = kontoInfo(dm, ersetzt);
    // Row 0 keeps the number only for a general-ledger account; for a personal account Konto is 0
    // while the text still names it.
    start.zeilen << AufteilungsZeile{info.sachkonto ? ersetzt : 0, wert.text(), steuer, zeilenText(info, bereich.Bereichsart, gkonto)};
    // The clearing account depends on the chart of accounts and the area's kind.
    start.verrechnungskonto = storage::StammSpeicher(dm.Stamm()).verrechnungskonto(status.Kontenplan, bereich.Bereichsart);
    AufteilungskontenErgaenzen(dm, bereich, gkonto, ts, start.zeilen);
    return start;
}

void AufteilungskontenErgaenzen(storage::TDataModule1& dm, const tBuchungsbereich& bereich, int gkonto, const tTextschluessel* ts,
                                QList<AufteilungsZeile>& zeilen)
{
    // The area's accounts go in before the key's, so with both present the area's order comes
    // first.
    if (!ts || !ts->ArchivAufteilungsKontenAusblenden) {
        for (int konto : BereicheSpeicher(dm.Daten()).aufteilungskonten(bereich.BereichID))
            anfuegen(dm, bereich.Bereichsart, gkonto, konto, zeilen);
    }
    if (ts)
        for (int konto : ts->Aufteilungskonten)
            anfuegen(dm, bereich.Bereichsart, gkonto, konto, zeilen);
    // Pads with empty rows, so even with no accounts from either source the mask has a row 0 and
    // one row to fill.
    while (zeilen.size() < 2)
        zeilen << AufteilungsZeile{};
}

Betrag AufteilungDurchRechnen(const QString& betrag, QList<AufteilungsZeile>& zeilen)
{
    Betrag rest;
    // The line's amount is the start value; each readable amount of rows 1 onward is subtracted.
    // Amount 100 with rows of 30 and 50 leaves 20; rows of 80 and 50 leave -30.
    BetragAusText(betrag, rest);
    for (int i = 1; i < zeilen.size(); ++i) {
        Betrag wert;
        if (BetragAusText(zeilen[i].Betrag, wert))
            rest -= wert;
    }
    // An empty list gets a row, so row 0 exists to take the remainder.
    if (zeilen.isEmpty())
        zeilen << AufteilungsZeile{};
    zeilen[0].Betrag = rest.text();
    return rest;
}

void AufteilungskontenBestuecken(storage::TDataModule1& dm, const ProgrammStatus& status, int bereichID)
{
    BereicheSpeicher speicher(dm.Daten());
    // All areas' template rows are written under one transaction, which is confirmed only after
    // the loop by bestaetigen.
    storage::Transaktion t(dm.Daten());
    for (const BereichsZeile& b : speicher.bereiche(BereicheSpeicher::Auswahl::AktivUndAktiviert)) {
        // A negative bereichID selects every active and activated area. Areas that already have
        // split accounts are skipped, so a second run adds nothing to them.
        if ((bereichID >= 0 && b.BereichID != bereichID) || !speicher.aufteilungskonten(b.BereichID).isEmpty())
            continue;
        speicher.aufteilungskontenAnlegen(b.BereichID, storage::StammSpeicher(dm.Stamm()).aufteilungskontenVorlage(status.Kontenplan, b.Bereichsart));
    }
    t.bestaetigen();
}

} // namespace kivo
