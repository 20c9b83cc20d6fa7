/*
 * Supplier variant of the person-account list. Two flags set by setzeArten decide which account
 * range is listed and which supplier kind a new account gets. Editing picks the kind from the
 * account number itself.
 */
#include "accounts/ui/TfrmLieferanten.h"
#include "common/Kontenarten.h"
#include "accounts/ui/TformKonto.h"

#include <QMenu>
#include <QPushButton>

namespace kivo {

TfrmLieferanten::TfrmLieferanten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : TfrmPersonenkonten(false, status, dm, dialoge, eltern)
{
}

void TfrmLieferanten::setzeArten(bool ware, bool kosten)
{
    m_ware = ware;
    m_kosten = kosten;
}

// Both kinds give 80000 to 99999. Neither kind gives {0, 0}, which aktualisieren treats as an
// empty list without querying.
std::pair<int, int> TfrmLieferanten::bereich() const
{
    if (m_ware && m_kosten)
        return {80000, 99999};
    if (m_kosten)
        return {80000, 89999};
    if (m_ware)
        return {90000, 99999};
    return {0, 0};
}

void TfrmLieferanten::neuMitArt(int art)
{
    TformKonto form(m_status, m_dm, m_dialoge, this);
    if (form.NeuesKonto(0, art, QString()))
        aktualisieren(form.gespeichertesKonto(), false);
}

void TfrmLieferanten::neu()
{
    if (m_ware && m_kosten) {
        QMenu menue(this);
        QAction* lieferant = menue.addAction(QStringLiteral("Lieferant"));
        QAction* kosten = menue.addAction(QStringLiteral("Lieferant (Kosten)"));
        // The menu opens just below the button. Dismissing it returns null, and then nothing is
        // created.
        QAction* gewaehlt = menue.exec(btnNeu->mapToGlobal(QPoint(0, btnNeu->height())));
        if (gewaehlt == lieferant)
            neuMitArt(KontoArt::Lieferant);
        else if (gewaehlt == kosten)
            neuMitArt(KontoArt::LieferantKosten);
        return;
    }
    // With only one kind active, the account is created directly with that kind.
    neuMitArt(m_kosten ? KontoArt::LieferantKosten : KontoArt::Lieferant);
}

int TfrmLieferanten::bearbeitungsArt(int konto) const
{
    // The dialog shows goods and cost suppliers alike.
    return IstKostenLieferantenkonto(konto) ? KontoArt::LieferantKosten : KontoArt::Lieferant;
}

} // namespace kivo
