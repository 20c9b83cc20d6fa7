#include "payments/Sammler.h"

#include "storage/DataModule.h"


namespace kivo {

QList<SammlerZeile> SammlerLesen(storage::TDataModule1& dm, bool nurUnverbucht)
{
    return ZahlungslaufSpeicher(dm.Daten()).sammler(nurUnverbucht);
}

void SammlerEntfernen(storage::TDataModule1& dm, int id)
{
    ZahlungslaufSpeicher(dm.Daten()).sammlerBuchungSetzen(id, -1);
}

QString SammlerWahlPruefen(const SammlerZeile* sammler, bool mitBetrag, Betrag betrag)
{
    if (!sammler)
        return QStringLiteral("Wählen Sie bitte deb zu verbuchenden Sammler aus!");
    if (mitBetrag && sammler->SummevonZahlBetrag != -betrag)
        return QStringLiteral("Wählen Sie bitte den entsprechenden Sammler über \"%1\" aus!").arg((-betrag).textOhneTausender());
    return QString();
}

} // namespace kivo
