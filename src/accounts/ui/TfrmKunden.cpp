/*
 * Customer variant of the person-account list: it builds the base with kunden true, creates new
 * accounts as customers, and edits every account with the customer kind.
 */
#include "accounts/ui/TfrmKunden.h"
#include "common/Kontenarten.h"
#include "accounts/ui/TformKonto.h"

namespace kivo {

TfrmKunden::TfrmKunden(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : TfrmPersonenkonten(true, status, dm, dialoge, eltern)
{
}

void TfrmKunden::neu()
{
    TformKonto form(m_status, m_dm, m_dialoge, this);
    // On success the list reloads with the saved account selected and any active search dropped.
    if (form.NeuesKonto(0, KontoArt::Kunde, QString()))
        aktualisieren(form.gespeichertesKonto(), false);
}

int TfrmKunden::bearbeitungsArt(int) const
{
    return KontoArt::Kunde;
}

} // namespace kivo
