/*
 * Lists and edits central settlements on top of the open-item store. The list functions turn
 * stored account numbers into KooperationsKonto rows, naming each row from its personal account
 * record. The actions check the account, ask or report through Dialoge, and then write through a
 * fresh OffenePostenSpeicher built on dm.Daten() for each call. Both adding actions first go
 * through lieferantName, which shows its own error, so callers only see false. Removing asks a
 * yes/no question that defaults to No and returns false unless the answer is yes.
 */
#include "accounts/Kooperationen.h"

#include "accounts/Konten.h"
#include "booking/OffenePostenSpeicher.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

namespace kivo {

namespace {

// Reads the personal account under the client number from status. On failure the row keeps its
// number, gefunden stays false and the placeholder becomes the name, so a deleted account still
// appears in the lists.
KooperationsKonto eintrag(storage::TDataModule1& dm, const ProgrammStatus& status, int konto)
{
    KooperationsKonto k;
    k.konto = konto;
    tPersonenkonto p;
    k.gefunden = PersonenkontoLesen(dm.Archiv(), status.MNr, konto, p);
    k.bezeichnung = k.gefunden ? p.Bezeichnung : QStringLiteral("< Konto nicht gefunden >");
    return k;
}

QList<KooperationsKonto> eintraege(storage::TDataModule1& dm, const ProgrammStatus& status, const QList<int>& konten)
{
    QList<KooperationsKonto> liste;
    for (int konto : konten)
        liste << eintrag(dm, status, konto);
    return liste;
}

// The name for the messages; the number when the account cannot be read.
QString lieferantName(storage::TDataModule1& dm, const ProgrammStatus& status, Dialoge& dialoge, int konto, bool& ok)
{
    const KooperationsKonto k = eintrag(dm, status, konto);
    // Cost suppliers count as suppliers here. A missing account fails even when its number lies in
    // a supplier range.
    ok = k.gefunden && (IstLieferantenkonto(konto) || IstKostenLieferantenkonto(konto));
    if (!ok)
        dialoge.fehler(QStringLiteral("Das Konto %1 ist kein Lieferant!").arg(konto));
    return k.bezeichnung;
}

} // namespace

QList<KooperationsKonto> KooperationenEintragen(storage::TDataModule1& dm, const ProgrammStatus& status)
{
    return eintraege(dm, status, OffenePostenSpeicher(dm.Daten()).zentralregulierer());
}

QList<KooperationsKonto> KooperationsPartnerEintragen(storage::TDataModule1& dm, const ProgrammStatus& status, int haupt)
{
    return eintraege(dm, status, OffenePostenSpeicher(dm.Daten()).partnerVon(haupt));
}

bool ZentralreguliererAnlegen(storage::TDataModule1& dm, const ProgrammStatus& status, Dialoge& dialoge, int konto)
{
    bool ok = false;
    const QString name = lieferantName(dm, status, dialoge, konto, ok);
    if (!ok)
        return false;
    // Any false from the store is reported as an already existing settlement with this supplier.
    if (OffenePostenSpeicher(dm.Daten()).zentralreguliererAnlegen(konto))
        return true;
    dialoge.fehler(QStringLiteral("Eine Zentralregulierung mit dem Lieferanten \"%1\" besteht bereits!").arg(name));
    return false;
}

bool ZentralreguliererEntfernen(storage::TDataModule1& dm, Dialoge& dialoge, int konto)
{
    if (dialoge.frageJaNein(QStringLiteral("Möchten Sie die Zentralregulierung für das Konto %1 wirklich löschen?").arg(konto),
                            MeldungsArt::Warnung, Antwort::Nein)
        != Antwort::Ja)
        return false;
    // The store's result is not checked, so true only means the user confirmed.
    OffenePostenSpeicher(dm.Daten()).zentralreguliererLoeschen(konto);
    return true;
}

bool KooperationsPartnerHinzufuegen(storage::TDataModule1& dm, const ProgrammStatus& status, Dialoge& dialoge, int haupt,
                                    int konto)
{
    bool ok = false;
    const QString name = lieferantName(dm, status, dialoge, konto, ok);
    if (!ok)
        return false;
    OffenePostenSpeicher op(dm.Daten());
    // The main account must already be a regulator. This check runs after the supplier check, so a
    // konto that is not a supplier is reported first.
    if (!op.zentralregulierer().contains(haupt)) {
        dialoge.fehler(QStringLiteral("Das Konto %1 ist kein Zentralregulierer!").arg(haupt));
        return false;
    }
    // A regulator settling for itself would collect its own items twice.
    if (konto != haupt && op.partnerAnlegen(haupt, konto))
        return true;
    // Reached both when konto equals haupt and when the store refuses the partner, so both cases
    // show the same message.
    dialoge.fehler(QStringLiteral("Der Lieferant \"%1\" befindet sich bereits in einer Zentralregulierung!").arg(name));
    return false;
}

bool KooperationsPartnerEntfernen(storage::TDataModule1& dm, Dialoge& dialoge, int konto)
{
    if (dialoge.frageJaNein(
            QStringLiteral("Möchten Sie den Partner %1 wirklich aus der Zentralregulierung entfernen?").arg(konto),
            MeldungsArt::Warnung, Antwort::Nein)
        != Antwort::Ja)
        return false;
    OffenePostenSpeicher(dm.Daten()).partnerLoeschen(konto);
    return true;
}

} // namespace kivo
