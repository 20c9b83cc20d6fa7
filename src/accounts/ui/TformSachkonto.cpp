/*
 * Shows read-only facts on one general-ledger account: its number, its name, its tax code with
 * today's description, and the text keys tied to it. vorbereiten looks the account up and fills
 * the widgets, or reports an error and returns false if the account is missing. Execute opens the
 * dialog only after that succeeds.
 */
#include "accounts/ui/TformSachkonto.h"
#include "booking/Textschluessel.h"
#include "accounts/Konten.h"
#include "booking/Steuerbezeichnung.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformSachkonto::TformSachkonto(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    laKonto = new QLabel(this);
    laBezeichnung = new QLabel(this);
    laSteuer = new QLabel(this);
    lbTextschluessel = new QListWidget(this);
    l->addWidget(laKonto);
    l->addWidget(laBezeichnung);
    l->addWidget(laSteuer);
    l->addWidget(new QLabel(QStringLiteral("Textschlüssel:"), this));
    l->addWidget(lbTextschluessel);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    knoepfe->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(knoepfe);
    resize(420, 360);
}

bool TformSachkonto::vorbereiten(int konto)
{
    tSachkonto s;
    // The account number is passed to SachkontoLesen as a decimal string.
    if (!SachkontoLesen(m_dm.Archiv(), QString::number(konto), s)) {
        m_dialoge.fehler(QStringLiteral("Das Konto \"%1\" konnte nicht gefunden werden!").arg(konto));
        return false;
    }
    setWindowTitle(s.Bezeichnung);
    laKonto->setText(QStringLiteral("Konto: %1").arg(s.Konto));
    laBezeichnung->setText(s.Bezeichnung);
    // An empty tax code is shown as 0 and is also looked up as 0.
    const QString steuer = s.Steuer.isEmpty() ? QStringLiteral("0") : s.Steuer;
    laSteuer->setText(steuer + QLatin1Char(' ') + SteuerBezeichnungLesen(m_dm.Stamm(), m_status.Kontenplan, steuer, QDate::currentDate()));
    // Cleared first so that filling the same dialog again does not append a second set of keys.
    lbTextschluessel->clear();
    lbTextschluessel->addItems(TextschluesselZumKonto(m_dm, konto));
    return true;
}

void TformSachkonto::Execute(int konto)
{
    if (vorbereiten(konto))
        exec();
}

} // namespace kivo
