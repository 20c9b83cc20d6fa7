/*
 * A modal dialog that wraps a TfrmAufteilungskontenAuswahl frame to edit the split accounts stored
 * for one booking area. execute first calls vorbereiten, which remembers the area ID, sets the
 * title from the area list in ProgrammStatus and loads the accounts. Only if that load succeeds
 * does the dialog run. okClick writes the frame's accounts back for the same area. Database errors
 * in either step are shown through Dialoge and turn into a false result.
 */
#include "booking/ui/TformAufteilungskontenAuswahl.h"

#include "booking/TextschluesselPflege.h"
#include "booking/ui/TfrmAufteilungskontenAuswahl.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

#include "common/ui/Knopfleiste.h"

#include <QDialogButtonBox>

#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformAufteilungskontenAuswahl::TformAufteilungskontenAuswahl(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_dm(dm), m_dialoge(dialoge), m_status(status)
{
    auto* l = new QVBoxLayout(this);
    frmAuswahl = new TfrmAufteilungskontenAuswahl(status, dm, dialoge, false, this);
    l->addWidget(frmAuswahl);
    l->addWidget(OkAbbrechenKnoepfe(this, QStringLiteral("OK"),
                                    [](QDialog* d) { return static_cast<TformAufteilungskontenAuswahl*>(d)->okClick(); }));
    resize(480, 360);
}

bool TformAufteilungskontenAuswahl::vorbereiten(int bereichID)
{
    m_bereichID = bereichID;
    QString name;
    // The loop does not stop on a match, so with duplicate IDs the last one's name wins; with no
    // match the title shows empty brackets.
    for (const auto& b : m_status.Buchungsbereiche)
        if (b.BereichID == bereichID)
            name = b.Bezeichnung;
    setWindowTitle(QStringLiteral("Aufteilungskonten [%1]").arg(name));
    try {
        frmAuswahl->kontenSetzen(AufteilungskontenBereichLesen(m_dm, bereichID));
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        // A failed load makes execute return false without ever showing the dialog.
        return false;
    }
    return true;
}

bool TformAufteilungskontenAuswahl::okClick()
{
    try {
        // m_bereichID comes from the last vorbereiten call, so okClick must run after it.
        AufteilungskontenBereichSpeichern(m_dm, m_bereichID, frmAuswahl->konten());
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        return false;
    }
    return true;
}

bool TformAufteilungskontenAuswahl::execute(int bereichID)
{
    // The && short-circuits, so exec runs only after a successful load.
    return vorbereiten(bereichID) && exec() == QDialog::Accepted;
}

} // namespace kivo
